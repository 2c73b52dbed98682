#pragma once

// The file table of the system the tests run on, for tests that meet the real disk.
#ifdef _WIN32
#include "platform/win32/Win32FileTable.h"
#else
#include "platform/posix/PosixFileTable.h"
#endif

namespace parvex {

#ifdef _WIN32
using HostFileTable = Win32FileTable;
#else
using HostFileTable = PosixFileTable;
#endif

}  // namespace parvex
