/*
 * Folds the many Win32 error codes into the few numbers the program reports. The Win32 file table
 * passes its failed calls through here, by name or by handle, so a changed case changes what its
 * callers see.
 */
#include "platform/win32/Win32ErrorNumbers.h"

#include <windows.h>

#include "split/FileError.h"

namespace parvex {

int FileErrorNumber(unsigned long win32Error) {
  switch (win32Error) {
    case ERROR_FILE_NOT_FOUND:
      return errors::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DEV_NOT_EXIST:
      return errors::kPathNotFound;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return errors::kBadFileName;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return errors::kPermissionDenied;
    // Win32FileTable::CreateInFolder relies on this number: it takes it as the sign that the name
    // is in use and goes on to replace the file, while any other number is thrown on.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return errors::kFileAlreadyExists;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return errors::kDiskFull;
    case ERROR_NOT_READY:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return errors::kDiskNotReady;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      return errors::kDeviceIo;
    default:
      return errors::kPathFileAccess;
  }
}

FileError ErrorForHandle(unsigned long error) {
  return MakeFileError(FileErrorNumber(error));
}

}  // namespace parvex
