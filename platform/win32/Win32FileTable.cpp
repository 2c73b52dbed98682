// The Win32 file table: names looked up, opened, created, replaced, renamed and removed; folders
// listed, and the one the pieces are made in held.

#include "platform/win32/Win32FileTable.h"

#include <windows.h>

#include <utility>

#include "platform/win32/SystemErrorBoxes.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32ErrorNumbers.h"
#include "split/FileError.h"

namespace parvex {

namespace {

// Others may read a file while the program has it open, but not change it meanwhile. The file
// being read may lose a name meanwhile (another name of it is removed), as on POSIX.
constexpr DWORD kShareWhileWriting = FILE_SHARE_READ;
constexpr DWORD kShareWhileReading = FILE_SHARE_READ | FILE_SHARE_DELETE;
// Looking a name up must not be refused because someone else has the file open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Windows counts file times in 100 ns steps from 1601.
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;

// An empty name, or one with a NUL that the system call would silently cut short.
bool IsUsableName(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

// The longest name of one folder or file that Windows file systems hold, in UTF-16 units.
constexpr std::size_t kMaxComponent = 255;

bool HasOverlongComponent(std::wstring_view path) {
  std::size_t length = 0;
  for (const wchar_t unit : path) {
    length = unit == L'\\' || unit == L'/' || unit == L':' ? 0 : length + 1;
    if (length > kMaxComponent) {
      return true;
    }
  }
  return false;
}

// Windows (and wine) disagree on what an overlong name fails with; it is refused here as the
// POSIX table refuses it, with 75.
std::wstring RequireUsableName(const std::string& path) {
  if (!IsUsableName(path)) {
    throw MakeFileError(errors::kBadFileName);
  }
  std::wstring wide = ToWide(path);
  if (HasOverlongComponent(wide)) {
    throw MakeFileError(errors::kPathFileAccess);
  }
  return wide;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opening a folder as a file is refused as access denied; it is a folder where a file is needed.
FileError ErrorForName(DWORD error, const std::wstring& path) {
  if (error == ERROR_ACCESS_DENIED && IsFolder(path)) {
    return MakeFileError(errors::kPathFileAccess);
  }
  return MakeFileError(FileErrorNumber(error));
}

// A handle that only looks at a file (or a folder), whoever else has it open.
class QueryHandle {
 public:
  explicit QueryHandle(const std::wstring& path)
      : handle_(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
  ~QueryHandle() {
    if (IsOpen()) {
      CloseHandle(handle_);
    }
  }
  QueryHandle(const QueryHandle&) = delete;
  QueryHandle& operator=(const QueryHandle&) = delete;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) {
    return std::nullopt;
  }
  return info;
}

// Only a file on a disk is a file here: no folder, console, pipe or other device.
bool IsDiskFile(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info) {
  return GetFileType(handle) == FILE_TYPE_DISK &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The information of the regular file a name refers to.
BY_HANDLE_FILE_INFORMATION FileInformation(const std::string& path) {
  const std::wstring wide = RequireUsableName(path);
  const QueryHandle query(wide);
  if (!query.IsOpen()) {
    throw ErrorForName(GetLastError(), wide);
  }
  const std::optional<BY_HANDLE_FILE_INFORMATION> info = InformationOf(query.get());
  if (!info) {
    throw ErrorForHandle(GetLastError());
  }
  if (!IsDiskFile(query.get(), *info)) {
    throw MakeFileError(errors::kPathFileAccess);
  }
  return *info;
}

std::uint64_t Join(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

// 100 ns steps since 1601.
std::int64_t TicksOf(const FILETIME& time) {
  return static_cast<std::int64_t>(Join(time.dwHighDateTime, time.dwLowDateTime));
}

bool IsLink(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A file name that is a link (a symbolic link or another reparse point, but no linked folder),
// or a file with other names: CreateOrReplace takes the name off it and makes a new file.
bool IsReplacedByANewFile(const std::wstring& path, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  if (IsLink(attributes)) {
    return true;
  }
  const QueryHandle query(path);
  const std::optional<BY_HANDLE_FILE_INFORMATION> info =
      query.IsOpen() ? InformationOf(query.get()) : std::nullopt;
  return info && IsDiskFile(query.get(), *info) && info->nNumberOfLinks > 1;
}

bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// The folder's own name with a separator after it, as a name in it follows.
std::wstring FolderPrefix(const std::string& folder) {
  std::wstring wide = ToWide(folder);
  if (!wide.empty() && wide.back() != L'\\' && wide.back() != L'/' && wide.back() != L':') {
    wide += L'\\';
  }
  return wide;
}

}  // namespace

// The listing tells kinds, not which file a name is nor whether another program holds it: each
// wanted name is left to the full check.
void Win32FileTable::ListFolder(const std::string& folder, const FolderVisitor& visitor) {
  if (!IsUsableName(folder + "*"))
    throw MakeFileError(errors::kBadFileName);
  const std::wstring pattern = FolderPrefix(folder) + L'*';
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A folder that is not there holds nothing to lose.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_DIRECTORY) {
      return;
    }
    throw ErrorForHandle(error);
  }
  try {
    do {
      if (IsDotOrDotDot(found.cFileName))
        continue;
      const std::string name = FromWide(found.cFileName);
      if (!visitor.wants(name))
        continue;
      FolderEntry entry;
      entry.name = name;
      entry.kind = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder
                   : IsLink(found.dwFileAttributes)                         ? EntryKind::Link
                                                                            : EntryKind::File;
      visitor.take(entry);
    } while (FindNextFileW(search, &found));
  } catch (...) {
    FindClose(search);
    throw;
  }
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES)
    throw ErrorForHandle(error);
}

void Win32FileTable::OpenFolder(const std::string& folder) {
  if (folder.find('\0') != std::string::npos)
    throw MakeFileError(errors::kBadFileName);
  const std::wstring prefix = FolderPrefix(folder);
  if (!prefix.empty() && !IsFolder(prefix))
    throw MakeFileError(errors::kPathNotFound);
  folder_ = FromWide(prefix);
}

void Win32FileTable::CloseFolder() {
  folder_.reset();
}

// CREATE_NEW makes a name nothing bears with no other question; only a name that something
// bears takes the replace path.
bool Win32FileTable::CreateInFolder(FileNumber file, const std::string& name,
                                    const std::optional<FileIdentity>& keep) {
  if (!folder_ || name.find_first_of("\\/:") != std::string::npos)
    throw MakeFileError(errors::kBadFileName);
  const std::string path = *folder_ + name;
  try {
    Open(file, path, GENERIC_WRITE, CREATE_NEW, 0);
    return true;
  } catch (const FileError& failure) {
    if (failure.number() != errors::kFileAlreadyExists)
      throw;
  }
  if (keep && Identity(path) == keep)
    return false;
  CreateOrReplace(file, path);
  return true;
}

std::optional<FileStamp> Win32FileTable::StampInFolder(const std::string& name) {
  if (!folder_)
    return std::nullopt;
  return Stamp(*folder_ + name);
}

Win32FileTable::Win32FileTable() {
  SuppressSystemErrorBoxes();
}

Win32FileTable::~Win32FileTable() {
  for (Handle& handle : handles_) {
    if (handle != nullptr) {
      CloseHandle(std::exchange(handle, nullptr));
    }
  }
}

Win32FileTable::Handle& Win32FileTable::Slot(FileNumber file) {
  const int index = static_cast<int>(file) - 1;
  if (index < 0 || index >= static_cast<int>(handles_.size())) {
    throw MakeFileError(errors::kBadFileName);
  }
  return handles_[static_cast<std::size_t>(index)];
}

Win32FileTable::Handle Win32FileTable::OpenHandle(FileNumber file) const {
  if (!IsOpen(file)) {
    throw MakeFileError(errors::kBadFileName);
  }
  return handles_[static_cast<std::size_t>(static_cast<int>(file) - 1)];
}

std::int64_t Win32FileTable::Length(const std::string& path) {
  const BY_HANDLE_FILE_INFORMATION info = FileInformation(path);
  return static_cast<std::int64_t>(Join(info.nFileSizeHigh, info.nFileSizeLow));
}

std::time_t Win32FileTable::LastModified(const std::string& path) {
  const BY_HANDLE_FILE_INFORMATION info = FileInformation(path);
  return static_cast<std::time_t>((TicksOf(info.ftLastWriteTime) - kTicksFrom1601To1970) /
                                  kTicksPerSecond);
}

void Win32FileTable::Open(FileNumber file, const std::string& path, std::uint32_t access,
                          std::uint32_t disposition, std::uint32_t flags) {
  const std::wstring wide = RequireUsableName(path);
  Close(file);
  const DWORD share = access == GENERIC_READ ? kShareWhileReading : kShareWhileWriting;
  HANDLE handle = CreateFileW(wide.c_str(), access, share, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL | flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    throw ErrorForName(GetLastError(), wide);
  }
  const std::optional<BY_HANDLE_FILE_INFORMATION> info = InformationOf(handle);
  if (!info || !IsDiskFile(handle, *info) || IsLink(info->dwFileAttributes)) {
    const DWORD error = info ? ERROR_SUCCESS : GetLastError();
    CloseHandle(handle);
    throw info ? MakeFileError(errors::kPathFileAccess) : ErrorForHandle(error);
  }
  Slot(file) = handle;
}

// A link is opened as itself, not followed, and refused with 75.
void Win32FileTable::OpenBinary(FileNumber file, const std::string& path) {
  Open(file, path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT);
}

void Win32FileTable::OpenForReading(FileNumber file, const std::string& path) {
  Open(file, path, GENERIC_READ, OPEN_EXISTING, 0);
}

// A link, or a file that goes by other names too, is not written through but removed from this
// name, which then gets a new file.
void Win32FileTable::CreateOrReplace(FileNumber file, const std::string& path) {
  const std::wstring wide = RequireUsableName(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && IsReplacedByANewFile(wide, attributes) &&
      !DeleteFileW(wide.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
    throw ErrorForName(GetLastError(), wide);
  }
  Open(file, path, GENERIC_WRITE, CREATE_ALWAYS, 0);
}

void Win32FileTable::CreateNew(FileNumber file, const std::string& path) {
  Open(file, path, GENERIC_WRITE, CREATE_NEW, 0);
}

void Win32FileTable::Rename(const std::string& from, const std::string& to) {
  const std::wstring wideFrom = RequireUsableName(from);
  const std::wstring wideTo = RequireUsableName(to);
  if (!MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    throw ErrorForName(GetLastError(), wideTo);
  }
}

// Opening for writing, without creating or emptying anything, is the test that the replace would
// pass: it fails for a read-only file, one the user may not write, and one another program holds.
void Win32FileTable::CheckReplaceable(const std::string& path) {
  const std::wstring wide = RequireUsableName(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) {
      return;
    }
    throw ErrorForName(error, wide);
  }
  if (IsReplacedByANewFile(wide, attributes)) {
    return;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw MakeFileError(errors::kPathFileAccess);
  }
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    throw ErrorForName(GetLastError(), wide);
  }
  const std::optional<BY_HANDLE_FILE_INFORMATION> info = InformationOf(handle);
  const bool diskFile = info && IsDiskFile(handle, *info);
  CloseHandle(handle);
  if (!diskFile) {
    throw MakeFileError(errors::kPathFileAccess);
  }
}

// The slot is free afterwards in any case: a handle that failed to close is not valid either.
void Win32FileTable::Close(FileNumber file) {
  Handle& handle = Slot(file);
  if (handle == nullptr) {
    return;
  }
  if (!CloseHandle(std::exchange(handle, nullptr))) {
    throw ErrorForHandle(GetLastError());
  }
}

bool Win32FileTable::IsOpen(FileNumber file) const {
  const int index = static_cast<int>(file) - 1;
  return index >= 0 && index < static_cast<int>(handles_.size()) &&
         handles_[static_cast<std::size_t>(index)] != nullptr;
}

void Win32FileTable::Delete(const std::string& path) {
  const std::wstring wide = RequireUsableName(path);
  if (!DeleteFileW(wide.c_str())) {
    throw ErrorForName(GetLastError(), wide);
  }
}

bool Win32FileTable::Exists(const std::string& path) {
  return IsUsableName(path) && GetFileAttributesW(ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<FileIdentity> Win32FileTable::Identity(const std::string& path) {
  const std::optional<FileStamp> stamp = Stamp(path);
  if (!stamp) {
    return std::nullopt;
  }
  return stamp->identity;
}

std::optional<FileStamp> Win32FileTable::Stamp(const std::string& path) {
  if (!IsUsableName(path)) {
    return std::nullopt;
  }
  const QueryHandle query(ToWide(path));
  const std::optional<BY_HANDLE_FILE_INFORMATION> info =
      query.IsOpen() ? InformationOf(query.get()) : std::nullopt;
  if (!info) {
    return std::nullopt;
  }
  return FileStamp{static_cast<std::int64_t>(Join(info->nFileSizeHigh, info->nFileSizeLow)),
                   {info->dwVolumeSerialNumber, Join(info->nFileIndexHigh, info->nFileIndexLow)},
                   (TicksOf(info->ftLastWriteTime) - kTicksFrom1601To1970) * 100};
}

}  // namespace parvex
