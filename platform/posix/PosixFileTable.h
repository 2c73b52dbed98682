/*
 * Declares a file table that keeps its open files in numbered slots and, apart from them, one held
 * folder. Opening or creating into a slot first closes what it held, and the slot is filled only
 * once the new descriptor is accepted, so a failure leaves it free. Failures are thrown as
 * FileError, while lookups such as Identity and Stamp answer with nothing instead.
 */
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>

#include "split/FileTable.h"

namespace parvex {

// The file table over POSIX descriptors: one descriptor per slot, positioned reads and writes.
class PosixFileTable final : public FileTable {
 public:
  PosixFileTable() = default;
  // Closes whatever is still open; errors are dropped, there is nobody left to tell.
  ~PosixFileTable() override;
  // A copy would own the same descriptors, and both destructors would close them.
  PosixFileTable(const PosixFileTable&) = delete;
  PosixFileTable& operator=(const PosixFileTable&) = delete;

  std::int64_t Length(const std::string& path) override;
  std::time_t LastModified(const std::string& path) override;
  void OpenBinary(FileNumber file, const std::string& path) override;
  void OpenForReading(FileNumber file, const std::string& path) override;
  void CreateOrReplace(FileNumber file, const std::string& path) override;
  bool CreateOrReplaceUnless(FileNumber file, const std::string& path,
                             const std::optional<FileIdentity>& keep) override;
  void CreateNew(FileNumber file, const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  void CheckReplaceable(const std::string& path) override;
  void ListFolder(const std::string& folder, const FolderVisitor& visitor) override;
  void OpenFolder(const std::string& folder) override;
  void CloseFolder() override;
  // Needs a folder held by OpenFolder and a name without a slash, else it throws. False means the
  // name is `keep`, which is left untouched.
  bool CreateInFolder(FileNumber file, const std::string& name,
                      const std::optional<FileIdentity>& keep) override;
  std::optional<FileStamp> StampInFolder(const std::string& name) override;
  void Read(FileNumber file, std::int64_t position, std::span<char> buffer) override;
  void Write(FileNumber file, std::int64_t position, std::span<const char> data) override;
  bool CopyRange(FileNumber from, std::int64_t fromPosition, FileNumber to, std::int64_t toPosition,
                 std::int64_t size) override;
  void Sync(FileNumber file) override;
  void Flush(FileNumber file) override;
  void Close(FileNumber file) override;
  bool IsOpen(FileNumber file) const override;
  void Delete(const std::string& path) override;
  bool Exists(const std::string& path) override;
  std::optional<FileIdentity> Identity(const std::string& path) override;
  std::optional<FileStamp> Stamp(const std::string& path) override;

 private:
  // A reference, so that callers can fill or clear the slot; unlike OpenDescriptor, it accepts a
  // free one.
  int& Slot(FileNumber file);
  int OpenDescriptor(FileNumber file) const;
  void Open(FileNumber file, const std::string& path, int flags);
  bool ReplaceAt(FileNumber file, int folder, const char* name, const std::string& path,
                 const std::optional<FileIdentity>& keep);

  // File number 1 is index 0 and 2 is index 1; -1 marks a free slot.
  std::array<int, 2> descriptors_{-1, -1};
  int folder_ = -1;  // the held folder
  // The name as given to OpenFolder, by which CreateInFolder opens the folder once more if the
  // held one was removed.
  std::string folderPath_;
};

}  // namespace parvex
