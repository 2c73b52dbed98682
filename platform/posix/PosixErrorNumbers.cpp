// What the classic runtime's error numbers are for the errno values of POSIX calls.

#include "platform/posix/PosixErrorNumbers.h"

#include <cerrno>

namespace parvex {

int NumberForErrno(int error) {
  switch (error) {
    case ENOENT:
      return errors::kFileNotFound;
    case ENOTDIR:
      return errors::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return errors::kPermissionDenied;
    case EEXIST:
      return errors::kFileAlreadyExists;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return errors::kDiskFull;
    case EIO:
      return errors::kDeviceIo;
#ifdef ENOMEDIUM
    case ENOMEDIUM:
      return errors::kDiskNotReady;
#endif
    default:
      return errors::kPathFileAccess;
  }
}

FileError ErrorForDescriptor(int error) {
  return MakeFileError(NumberForErrno(error));
}

}  // namespace parvex
