#pragma once

#include <string>

namespace parvex::win32 {

// How a drive list shows a drive named "c:": with its volume label in brackets, as desktops
// show it, except for removable drives, which are not touched (a floppy drive would spin up or
// wait for a disk).
std::wstring DriveDisplayName(const std::string& drive);

}  // namespace parvex::win32
