#pragma once

#include "split/FileError.h"

namespace parvex::testing {

// The number of the FileError that `action` throws, or 0 when it throws none.
template <typename Action>
int ErrorNumberOf(Action&& action) {
  try {
    action();
  } catch (const FileError& failure) {
    return failure.number();
  }
  return 0;
}

}  // namespace parvex::testing
