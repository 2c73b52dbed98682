#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>

#include "split/FileTable.h"

namespace parvex {

// The file table over Win32 handles: one handle per slot, positioned reads and writes, every name
// passed as UTF-16 to the W functions. Opening the table stops Windows from raising its own
// "no disk" box for an empty drive: the program reports 71 "Disk not ready" itself.
class Win32FileTable final : public FileTable {
 public:
  Win32FileTable();
  // Closes whatever is still open; errors are dropped, there is nobody left to tell.
  ~Win32FileTable() override;
  Win32FileTable(const Win32FileTable&) = delete;
  Win32FileTable& operator=(const Win32FileTable&) = delete;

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
  void CloseFolder() override;
  bool CreateInFolder(FileNumber file, const std::string& name,
                      const std::optional<FileIdentity>& keep) override;
  std::optional<FileStamp> StampInFolder(const std::string& name) override;
  void Read(FileNumber file, std::int64_t position, std::span<char> buffer) override;
  void Write(FileNumber file, std::int64_t position, std::span<const char> data) override;
  void Sync(FileNumber file) override;
  void Flush(FileNumber file) override;
  void Close(FileNumber file) override;
  bool IsOpen(FileNumber file) const override;
  void Delete(const std::string& path) override;
  bool Exists(const std::string& path) override;
  std::optional<FileIdentity> Identity(const std::string& path) override;
  std::optional<FileStamp> Stamp(const std::string& path) override;

 private:
  // A HANDLE; void* keeps <windows.h> out of the header.
  using Handle = void*;

  Handle& Slot(FileNumber file);
  Handle OpenHandle(FileNumber file) const;
  void Open(FileNumber file, const std::string& path, std::uint32_t access,
            std::uint32_t disposition, std::uint32_t flags);

  std::array<Handle, 2> handles_{nullptr, nullptr};
  // The held folder, ready for a name to follow it; the W functions take names whole.
  std::optional<std::string> folder_;
};

}  // namespace parvex
