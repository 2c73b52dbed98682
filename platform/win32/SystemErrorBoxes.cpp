/*
 * Adds two flags to the process's error mode, keeping those already set.
 */
#include "platform/win32/SystemErrorBoxes.h"

#include <windows.h>

namespace parvex {

void SuppressSystemErrorBoxes() {
  const UINT mode = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
  SetErrorMode(GetErrorMode() | mode);
}

}  // namespace parvex
