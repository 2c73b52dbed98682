#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/win32/Drives.h"
#include "platform/win32/window/WindowToolkit.h"

namespace parvex::win32 {

// The window backend with fixed desktop services, so that a test sees only the windows.
class TestToolkit final : public WindowToolkit {
 public:
  TestToolkit() : WindowToolkit(GetModuleHandleW(nullptr)) {}

  std::string commandLine() const override { return {}; }
  std::string programFile() const override { return {}; }
  VersionInfo version() const override {
    VersionInfo info;
    info.title = "Parvex test";
    return info;
  }
  std::string readSetting(const std::string&, const std::string&, const std::string&,
                          const std::string& fallback) override {
    return fallback;
  }
  void writeSetting(const std::string&, const std::string&, const std::string&,
                    const std::string&) override {}
  std::optional<std::string> openFileDialog(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> saveFileDialog(const FileDialogRequest&) override { return {}; }
  std::vector<std::string> drives() const override { return driveNames; }
  std::string currentDrive() const override { return "c:"; }
  bool diskFreeSpace(const std::string&, DiskFreeSpace&) override { return false; }
  std::string shortDate(std::time_t) const override { return {}; }
  std::string shortTime(std::time_t) const override { return {}; }
  std::vector<std::wstring> driveDisplayNames(const std::vector<std::string>& names) override {
    return driveService != nullptr ? driveService->displayNames(names)
                                   : WindowToolkit::driveDisplayNames(names);
  }

  // The drives there are; a test changes them as a person plugs a disk in.
  std::vector<std::string> driveNames{"a:", "c:"};
  // Where the drive lists take their labels from; names alone without one.
  Win32Drives* driveService = nullptr;
};

}  // namespace parvex::win32
