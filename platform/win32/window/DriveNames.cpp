/*
 * Gives a drive its shown name: "c:" labelled DATA becomes "c: [DATA]", and a drive without a
 * readable label keeps its bare name.
 */
#include "platform/win32/window/DriveNames.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace parvex::win32 {

std::wstring DriveDisplayName(const std::string& drive) {
  const std::wstring name = ToWide(drive);
  const std::wstring root = name + L"\\";
  const UINT type = GetDriveTypeW(root.c_str());
  // Tested before the label is read; a CD drive keeps its bare name too.
  if (type != DRIVE_FIXED && type != DRIVE_RAMDISK && type != DRIVE_REMOTE)
    return name;
  wchar_t label[MAX_PATH + 1] = {};
  if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr,
                             0) ||
      label[0] == L'\0') {
    return name;
  }
  return name + L" [" + label + L"]";
}

}  // namespace parvex::win32
