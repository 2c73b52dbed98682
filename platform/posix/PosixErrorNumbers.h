#pragma once

// The file table's error numbers for the errno values of POSIX calls, shared by the parts of the
// POSIX file table.

#include "split/FileError.h"

namespace parvex {

// The classic runtime's error number for an errno value, 75 where no other fits.
int NumberForErrno(int error);

// The failure for an errno value from a call on an open descriptor, by that number.
FileError ErrorForDescriptor(int error);

}  // namespace parvex
