#pragma once

// The file table of the system the program runs on.
#ifdef _WIN32
#include "split/Win32FileTable.h"
#else
#include "split/PosixFileTable.h"
#endif

namespace parvex {

#ifdef _WIN32
using HostFileTable = Win32FileTable;
#else
using HostFileTable = PosixFileTable;
#endif

}  // namespace parvex
