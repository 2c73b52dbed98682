// The POSIX file table: names looked up, opened, created, replaced, renamed and removed, and the
// folder the pieces are made in, held open.

#include "platform/posix/PosixFileTable.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/posix/PosixErrorNumbers.h"
#include "split/FileError.h"

namespace parvex {

namespace {

// An empty name, or one with a NUL that the system call would silently cut short.
bool IsUsableName(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

void RequireUsableName(const std::string& path) {
  if (!IsUsableName(path)) {
    throw MakeFileError(errors::kBadFileName);
  }
}

// The folder a name lives in, as the system would look it up.
std::string ContainingFolder(const std::string& path) {
  std::string::size_type end = path.find_last_not_of('/');
  if (end == std::string::npos) {
    return "/";
  }
  std::string::size_type slash = path.rfind('/', end);
  if (slash == std::string::npos) {
    return ".";
  }
  std::string::size_type folderEnd = path.find_last_not_of('/', slash);
  return folderEnd == std::string::npos ? "/" : path.substr(0, folderEnd + 1);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing name is "path not found" when it is its folder that is missing.
FileError ErrorForName(int error, const std::string& path) {
  if (error == ENOENT && !IsFolder(ContainingFolder(path))) {
    return MakeFileError(errors::kPathNotFound);
  }
  return MakeFileError(NumberForErrno(error));
}

struct stat StatName(const std::string& path) {
  RequireUsableName(path);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    throw ErrorForName(errno, path);
  }
  return info;
}

FileIdentity IdentityOf(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

FileStamp StampOf(const struct stat& info) {
  return FileStamp{static_cast<std::int64_t>(info.st_size), IdentityOf(info),
                   std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// What an opened name is; only a regular file is taken, anything else is closed again.
struct stat RegularFileBehind(int descriptor) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    int error = errno;
    ::close(descriptor);
    throw ErrorForDescriptor(error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(descriptor);
    throw MakeFileError(errors::kPathFileAccess);
  }
  return info;
}

// Whether the regular file at `path` is immutable or append-only. A file that cannot be opened
// to read, or a file system without such flags, says nothing here; the other checks still apply.
bool IsKeptAsItIs(const std::string& path) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0)
    return false;
  int flags = 0;
  const bool known = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  ::close(descriptor);
  return known && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

}  // namespace

PosixFileTable::~PosixFileTable() {
  CloseFolder();
  for (int& descriptor : descriptors_) {
    if (descriptor >= 0) {
      ::close(std::exchange(descriptor, -1));
    }
  }
}

int& PosixFileTable::Slot(FileNumber file) {
  int index = static_cast<int>(file) - 1;
  if (index < 0 || index >= static_cast<int>(descriptors_.size())) {
    throw MakeFileError(errors::kBadFileName);
  }
  return descriptors_[static_cast<std::size_t>(index)];
}

int PosixFileTable::OpenDescriptor(FileNumber file) const {
  int index = static_cast<int>(file) - 1;
  if (index < 0 || index >= static_cast<int>(descriptors_.size()) ||
      descriptors_[static_cast<std::size_t>(index)] < 0) {
    throw MakeFileError(errors::kBadFileName);
  }
  return descriptors_[static_cast<std::size_t>(index)];
}

std::int64_t PosixFileTable::Length(const std::string& path) {
  struct stat info = StatName(path);
  if (!S_ISREG(info.st_mode)) {
    throw MakeFileError(errors::kPathFileAccess);
  }
  return static_cast<std::int64_t>(info.st_size);
}

std::time_t PosixFileTable::LastModified(const std::string& path) {
  return StatName(path).st_mtime;
}

// Opens without blocking, so that a FIFO cannot hang the program waiting for its other end, and
// only then checks that the name is a regular file.
void PosixFileTable::Open(FileNumber file, const std::string& path, int flags) {
  RequireUsableName(path);
  Close(file);
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    throw ErrorForName(errno, path);
  }
  // O_NONBLOCK stays set: it changes nothing for a regular file.
  RegularFileBehind(descriptor);
  Slot(file) = descriptor;
}

void PosixFileTable::OpenBinary(FileNumber file, const std::string& path) {
  Open(file, path, O_RDWR | O_CREAT | O_NOFOLLOW);
}

void PosixFileTable::OpenForReading(FileNumber file, const std::string& path) {
  Open(file, path, O_RDONLY);
}

// Only a regular file is ever emptied; FIFOs and devices are refused once open. A link, or a file
// that goes by other names too, is not written through but removed from this name, which then
// gets a new file.
void PosixFileTable::CreateOrReplace(FileNumber file, const std::string& path) {
  CreateOrReplaceUnless(file, path, std::nullopt);
}

// The name is opened for writing before it is emptied, so that one look at the open file tells
// whether it is `keep` or has other names. A link (which O_NOFOLLOW refuses) or a file with other
// names is unlinked and the name opened once more; should a link appear in between, O_NOFOLLOW
// refuses it.
bool PosixFileTable::CreateOrReplaceUnless(FileNumber file, const std::string& path,
                                           const std::optional<FileIdentity>& keep) {
  RequireUsableName(path);
  Close(file);
  return ReplaceAt(file, AT_FDCWD, path.c_str(), path, keep);
}

// `name` in `folder`, or the path itself for AT_FDCWD; `path` names it in failures.
bool PosixFileTable::ReplaceAt(FileNumber file, int folder, const char* name,
                               const std::string& path, const std::optional<FileIdentity>& keep) {
  const auto failure = [&](int error) {
    // A held folder that lost its name holds no new names.
    if (folder == AT_FDCWD)
      return ErrorForName(error, path);
    return error == ENOENT ? MakeFileError(errors::kPathNotFound) : ErrorForDescriptor(error);
  };
  for (bool first = true;; first = false) {
    int descriptor = -1;
    do {
      descriptor = ::openat(
          folder, name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
      if (errno != ELOOP || !first) {
        throw failure(errno);
      }
      struct stat target {};
      if (keep && ::fstatat(folder, name, &target, 0) == 0 && IdentityOf(target) == *keep) {
        return false;
      }
      if (::unlinkat(folder, name, 0) != 0 && errno != ENOENT) {
        throw failure(errno);
      }
      continue;
    }
    const struct stat info = RegularFileBehind(descriptor);
    if (keep && IdentityOf(info) == *keep) {
      ::close(descriptor);
      return false;
    }
    if (info.st_nlink > 1 && first) {
      ::close(descriptor);
      if (::unlinkat(folder, name, 0) != 0 && errno != ENOENT) {
        throw failure(errno);
      }
      continue;
    }
    if (info.st_size > 0 && ::ftruncate(descriptor, 0) != 0) {
      int error = errno;
      ::close(descriptor);
      throw ErrorForDescriptor(error);
    }
    Slot(file) = descriptor;
    return true;
  }
}

void PosixFileTable::OpenFolder(const std::string& folder) {
  const std::string name = folder.empty() ? "." : folder;
  if (name.find('\0') != std::string::npos)
    throw MakeFileError(errors::kBadFileName);
  CloseFolder();
  int descriptor = -1;
  do {
    descriptor = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    throw MakeFileError(errno == ENOENT || errno == ENOTDIR ? errors::kPathNotFound
                                                            : NumberForErrno(errno));
  }
  folder_ = descriptor;
  folderPath_ = folder;
}

void PosixFileTable::CloseFolder() {
  if (folder_ >= 0)
    ::close(std::exchange(folder_, -1));
}

// A name nothing bears is made by this call: a regular file, empty, of no other name and not
// `keep`, so nothing more is asked of it.
bool PosixFileTable::CreateInFolder(FileNumber file, const std::string& name,
                                    const std::optional<FileIdentity>& keep) {
  RequireUsableName(name);
  if (folder_ < 0 || name.find('/') != std::string::npos)
    throw MakeFileError(errors::kBadFileName);
  Close(file);
  for (bool again = false;; again = true) {
    int descriptor = -1;
    do {
      descriptor = ::openat(folder_, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0) {
      Slot(file) = descriptor;
      return true;
    }
    if (errno == EEXIST)
      return ReplaceAt(file, folder_, name.c_str(), name, keep);
    if (errno != ENOENT || again)
      throw errno == ENOENT ? MakeFileError(errors::kPathNotFound) : ErrorForDescriptor(errno);
    // The held folder was removed: the name goes where the folder's name leads now, as a whole
    // name would.
    OpenFolder(std::string(folderPath_));
  }
}

std::optional<FileStamp> PosixFileTable::StampInFolder(const std::string& name) {
  struct stat info {};
  if (folder_ < 0 || !IsUsableName(name) || ::fstatat(folder_, name.c_str(), &info, 0) != 0) {
    return std::nullopt;
  }
  return StampOf(info);
}

void PosixFileTable::CreateNew(FileNumber file, const std::string& path) {
  Open(file, path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
}

void PosixFileTable::Rename(const std::string& from, const std::string& to) {
  RequireUsableName(from);
  RequireUsableName(to);
  if (::rename(from.c_str(), to.c_str()) != 0) {
    throw ErrorForName(errno, to);
  }
}

// A link or a file with other names is unlinked rather than written, which needs only the folder,
// and the probe proves the folder. A file the system keeps as it is (immutable) or lets only grow
// (append-only) can be neither emptied nor unlinked, whoever asks; write permission does not show
// it, its flags do.
void PosixFileTable::CheckReplaceable(const std::string& path) {
  RequireUsableName(path);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT && IsFolder(ContainingFolder(path)))
      return;
    throw ErrorForName(errno, path);
  }
  if (S_ISLNK(info.st_mode))
    return;
  if (!S_ISREG(info.st_mode))
    throw MakeFileError(errors::kPathFileAccess);
  if (IsKeptAsItIs(path))
    throw MakeFileError(errors::kPermissionDenied);
  if (info.st_nlink > 1)
    return;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    throw ErrorForName(errno, path);
}

// Linux releases the descriptor even when close fails, so the slot is free in any case; EINTR is
// no failure there.
void PosixFileTable::Close(FileNumber file) {
  int& descriptor = Slot(file);
  if (descriptor < 0) {
    return;
  }
  if (::close(std::exchange(descriptor, -1)) != 0 && errno != EINTR) {
    throw ErrorForDescriptor(errno);
  }
}

bool PosixFileTable::IsOpen(FileNumber file) const {
  int index = static_cast<int>(file) - 1;
  return index >= 0 && index < static_cast<int>(descriptors_.size()) &&
         descriptors_[static_cast<std::size_t>(index)] >= 0;
}

void PosixFileTable::Delete(const std::string& path) {
  RequireUsableName(path);
  if (::unlink(path.c_str()) != 0) {
    throw ErrorForName(errno, path);
  }
}

bool PosixFileTable::Exists(const std::string& path) {
  struct stat info {};
  return IsUsableName(path) && ::lstat(path.c_str(), &info) == 0;
}

std::optional<FileIdentity> PosixFileTable::Identity(const std::string& path) {
  struct stat info {};
  if (!IsUsableName(path) || ::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return IdentityOf(info);
}

std::optional<FileStamp> PosixFileTable::Stamp(const std::string& path) {
  struct stat info {};
  if (!IsUsableName(path) || ::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return StampOf(info);
}

}  // namespace parvex
