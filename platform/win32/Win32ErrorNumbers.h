#pragma once

#include "split/FileError.h"

namespace parvex {

// The classic runtime's error number for a Win32 error code (GetLastError): 53 for a missing
// file, 76 for a missing folder or drive, 70 for a refused access, a write-protected disk or a
// file another program holds, 71 for a drive with no disk in it, 61 for a full disk, 57 for a
// failing device, 52 for a name Windows cannot take, 75 for the rest.
int FileErrorNumber(unsigned long win32Error);

// The failure for a Win32 error code from a call on an open handle, by that number.
FileError ErrorForHandle(unsigned long error);

}  // namespace parvex
