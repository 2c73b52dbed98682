#include "platform/win32/Win32ErrorNumbers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "split/FileError.h"

namespace parvex {
namespace {

// An empty floppy drive and a write-protected disk cannot be made under wine, so their codes are
// checked here; the rest also show in the file table's tests against the real system.
TEST(Win32ErrorNumbersTest, SystemErrorsBecomeTheClassicNumbers) {
  const struct {
    DWORD error;
    int number;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, errors::kFileNotFound},
      {ERROR_PATH_NOT_FOUND, errors::kPathNotFound},
      {ERROR_INVALID_DRIVE, errors::kPathNotFound},
      {ERROR_BAD_NETPATH, errors::kPathNotFound},
      {ERROR_NOT_READY, errors::kDiskNotReady},
      {ERROR_NO_MEDIA_IN_DRIVE, errors::kDiskNotReady},
      {ERROR_WRITE_PROTECT, errors::kPermissionDenied},
      {ERROR_ACCESS_DENIED, errors::kPermissionDenied},
      {ERROR_SHARING_VIOLATION, errors::kPermissionDenied},
      {ERROR_LOCK_VIOLATION, errors::kPermissionDenied},
      {ERROR_DISK_FULL, errors::kDiskFull},
      {ERROR_HANDLE_DISK_FULL, errors::kDiskFull},
      {ERROR_CRC, errors::kDeviceIo},
      {ERROR_SECTOR_NOT_FOUND, errors::kDeviceIo},
      {ERROR_GEN_FAILURE, errors::kDeviceIo},
      {ERROR_INVALID_NAME, errors::kBadFileName},
      {ERROR_FILENAME_EXCED_RANGE, errors::kPathFileAccess},
      {ERROR_INVALID_PARAMETER, errors::kPathFileAccess},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileErrorNumber(c.error), c.number) << "Win32 error " << c.error;
  }
}

}  // namespace
}  // namespace parvex
