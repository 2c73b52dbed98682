// The POSIX folder listing: each wanted name in a folder looked at once, relative to it, for what
// replacing it would meet.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "platform/posix/PosixErrorNumbers.h"
#include "platform/posix/PosixFileTable.h"
#include "split/FileError.h"

namespace parvex {

namespace {

// File systems whose permission bits and flags are the whole answer: no server or daemon of
// their own decides (NFS, SMB and FUSE may refuse what the bits allow).
bool BitsDecide(const struct statfs& system) {
  switch (static_cast<unsigned long>(system.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x01021994:  // tmpfs
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
      return true;
    default:
      return false;
  }
}

// One look at a listed name, relative to its folder, for what CreateOrReplace will meet: a file
// the system keeps from being emptied or removed (immutable, append-only) is not replaceable,
// whoever asks; a file of other names is unlinked, which only the folder decides (and the probe
// proves it); one of this name alone is emptied, which its write right decides. Where the owner
// and the mode bits cannot tell that right, the system is asked.
FolderEntry LookAt(int folder, const char* name, bool bitsDecide, uid_t user) {
  FolderEntry entry;
  entry.name = name;
  struct statx info {};
  if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_MODE | STATX_UID | STATX_NLINK | STATX_INO, &info) != 0)
    return entry;
  switch (info.stx_mode & S_IFMT) {
    case S_IFREG:
      entry.kind = EntryKind::File;
      break;
    case S_IFDIR:
      entry.kind = EntryKind::Folder;
      return entry;
    case S_IFLNK:
      // Its target may be anything, the file to split too.
      entry.kind = EntryKind::Link;
      return entry;
    default:
      return entry;
  }
  entry.identity =
      FileIdentity{static_cast<std::uint64_t>(makedev(info.stx_dev_major, info.stx_dev_minor)),
                   static_cast<std::uint64_t>(info.stx_ino)};
  constexpr std::uint64_t kKept = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
  if ((info.stx_attributes_mask & kKept) != kKept || (info.stx_attributes & kKept) != 0)
    return entry;
  entry.replaceable = info.stx_nlink > 1 ||
                      (bitsDecide && info.stx_uid == user && (info.stx_mode & S_IWUSR) != 0) ||
                      ::faccessat(folder, name, W_OK, AT_EACCESS) == 0;
  return entry;
}

struct CloseListing {
  void operator()(DIR* listing) const { ::closedir(listing); }
};

}  // namespace

void PosixFileTable::ListFolder(const std::string& folder, const FolderVisitor& visitor) {
  const std::string name = folder.empty() ? "." : folder;
  if (name.find('\0') != std::string::npos)
    throw MakeFileError(errors::kBadFileName);
  int descriptor = -1;
  do {
    descriptor = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  // A folder that is not there holds nothing to lose.
  if (descriptor < 0 && (errno == ENOENT || errno == ENOTDIR))
    return;
  if (descriptor < 0)
    throw ErrorForDescriptor(errno);
  const std::unique_ptr<DIR, CloseListing> listing(::fdopendir(descriptor));
  if (!listing) {
    const int error = errno;
    ::close(descriptor);
    throw ErrorForDescriptor(error);
  }
  struct statfs system {};
  const bool bitsDecide = ::fstatfs(descriptor, &system) == 0 && BitsDecide(system);
  const uid_t user = ::geteuid();
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing.get());
    if (entry == nullptr) {
      if (errno != 0)
        throw ErrorForDescriptor(errno);
      return;
    }
    const std::string_view listed = entry->d_name;
    if (listed == "." || listed == ".." || !visitor.wants(listed))
      continue;
    visitor.take(LookAt(descriptor, entry->d_name, bitsDecide, user));
  }
}

}  // namespace parvex
