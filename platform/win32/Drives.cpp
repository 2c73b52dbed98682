#include "platform/win32/Drives.h"

#include <windows.h>

#include "platform/win32/SystemErrorBoxes.h"
#include "platform/win32/WideText.h"

namespace parvex {

namespace {

constexpr int kLetters = 26;

std::wstring RootOf(const std::string& drive) {
  std::wstring root = ToWide(drive);
  if (root.empty() || root.back() != L'\\') {
    root += L'\\';
  }
  return root;
}

}  // namespace

std::vector<std::string> LogicalDrives() {
  const DWORD present = GetLogicalDrives();
  std::vector<std::string> drives;
  for (int letter = 0; letter < kLetters; ++letter) {
    if ((present & (DWORD{1} << letter)) != 0) {
      drives.push_back({static_cast<char>('a' + letter), ':'});
    }
  }
  return drives;
}

bool IsRemovableDrive(const std::string& drive) {
  return GetDriveTypeW(RootOf(drive).c_str()) == DRIVE_REMOVABLE;
}

std::string WorkingDrive() {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(length, L'\0');
  if (length == 0 || GetCurrentDirectoryW(length, folder.data()) == 0) {
    return {};
  }
  const wchar_t letter = folder[0];
  const bool lettered = folder.size() >= 2 && folder[1] == L':' &&
                        ((letter >= L'a' && letter <= L'z') || (letter >= L'A' && letter <= L'Z'));
  if (!lettered) {
    return {};
  }
  const char lower = static_cast<char>(letter >= L'a' ? letter : letter - L'A' + L'a');
  return {lower, ':'};
}

bool DriveFreeSpace(const std::string& root, DiskFreeSpace& figures) {
  SuppressSystemErrorBoxes();
  DWORD sectorsPerCluster = 0;
  DWORD bytesPerSector = 0;
  DWORD freeClusters = 0;
  DWORD totalClusters = 0;
  if (!GetDiskFreeSpaceW(ToWide(root).c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                         &totalClusters)) {
    return false;
  }
  figures = {sectorsPerCluster, bytesPerSector, freeClusters, totalClusters};
  return true;
}

}  // namespace parvex
