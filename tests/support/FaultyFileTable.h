#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "split/FileTable.h"

namespace parvex {

// The operations of a file table that can be made to fail.
enum class FileOp {
  Length,
  LastModified,
  OpenBinary,
  OpenForReading,
  CreateOrReplace,
  CreateNew,
  Rename,
  Read,
  Write,
  Sync,
  Flush,
  Close,
  CloseAll,
  CheckReplaceable,
  Delete,
  ListFolder,
  OpenFolder,
  CreateInFolder,
  CopyRange
};

// A file table that forwards to a real one and fails where a test tells it to. An injected failure
// is thrown before the call is forwarded, so nothing happens on disk; a short read is the one
// exception, as it stands for a read that the system ended early, the file itself unchanged (a file
// that truly shrank is made by changing the file).
class FaultyFileTable final : public FileTable {
 public:
  explicit FaultyFileTable(FileTable& inner) : inner_(inner) {}

  // The `occurrence`-th call of `op` (counted from 1) and the `times - 1` calls after it throw
  // `errorNumber`.
  void FailOn(FileOp op, int occurrence, int errorNumber, int times = 1);
  // The `occurrence`-th Read fills the first half of its buffer for real, then throws 62.
  void ShortReadOn(int occurrence);
  // The `occurrence`-th Read or Write moves its first `bytes` bytes for real, then throws
  // `errorNumber`, as a transfer that failed part way; logged with " !" and its number.
  void FailPartWayOn(FileOp op, int occurrence, std::size_t bytes, int errorNumber);
  // CopyRange forwards to the real table (logged as "CopyRange 1 @1 2 @1 32767") once this is
  // on; until then the table cannot copy inside the system, so the writer reads and writes.
  void CopyInsideTheSystem(bool on) { copyInside_ = on; }
  // Calls of `op` so far, failed ones included.
  int Calls(FileOp op) const;
  // Every call of the operations above in order, as "CreateOrReplace 2 /path", "Write 2 @1 32767",
  // "Close 2", "CloseAll", "CheckReplaceable /path", "Rename /from /to", "ListFolder /folder/",
  // "OpenFolder /folder/", "CreateInFolder 2 name"; a call that threw ends in " !" and its error
  // number, as "Write 2 @1 5 !61". An injected listing failure comes before the first name.
  std::vector<std::string> Log() const { return log_; }

  std::int64_t Length(const std::string& path) override;
  std::time_t LastModified(const std::string& path) override;
  void OpenBinary(FileNumber file, const std::string& path) override;
  void OpenForReading(FileNumber file, const std::string& path) override;
  void CreateOrReplace(FileNumber file, const std::string& path) override;
  void CreateNew(FileNumber file, const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  void CheckReplaceable(const std::string& path) override;
  void ListFolder(const std::string& folder, const FolderVisitor& visitor) override;
  void OpenFolder(const std::string& folder) override;
  void CloseFolder() override { inner_.CloseFolder(); }
  bool CreateInFolder(FileNumber file, const std::string& name,
                      const std::optional<FileIdentity>& keep) override;
  std::optional<FileStamp> StampInFolder(const std::string& name) override {
    return inner_.StampInFolder(name);
  }
  void Read(FileNumber file, std::int64_t position, std::span<char> buffer) override;
  void Write(FileNumber file, std::int64_t position, std::span<const char> data) override;
  bool CopyRange(FileNumber from, std::int64_t fromPosition, FileNumber to, std::int64_t toPosition,
                 std::int64_t size) override;
  void Sync(FileNumber file) override;
  void Flush(FileNumber file) override;
  void Close(FileNumber file) override;
  void CloseAll() override;
  bool IsOpen(FileNumber file) const override { return inner_.IsOpen(file); }
  void Delete(const std::string& path) override;
  bool Exists(const std::string& path) override { return inner_.Exists(path); }
  std::optional<FileIdentity> Identity(const std::string& path) override {
    return inner_.Identity(path);
  }
  std::optional<FileStamp> Stamp(const std::string& path) override { return inner_.Stamp(path); }

 private:
  struct Fault {
    FileOp op;
    int first;
    int last;
    int number;
  };

  template <typename Forward>
  decltype(auto) Run(FileOp op, std::string entry, Forward&& forward);

  FileTable& inner_;
  std::array<int, static_cast<std::size_t>(FileOp::CopyRange) + 1> calls_{};
  bool copyInside_ = false;
  std::vector<Fault> faults_;
  std::vector<int> shortReads_;
  struct PartWay {
    FileOp op;
    int occurrence;
    std::size_t bytes;
    int number;
  };
  std::vector<PartWay> partWay_;
  const PartWay* PartWayAt(FileOp op, int occurrence) const;
  std::vector<std::string> log_;
};

}  // namespace parvex
