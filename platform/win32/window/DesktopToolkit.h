#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/Drives.h"
#include "platform/win32/window/WindowToolkit.h"

namespace parvex::win32 {

// The Windows program's toolkit: the window backend with this machine's services (the command
// line, the version resource, the registry, the common dialogs, the drives).
class DesktopToolkit final : public WindowToolkit {
 public:
  explicit DesktopToolkit(HINSTANCE instance);

  std::string commandLine() const override { return commandLine_; }
  std::string programFile() const override;
  VersionInfo version() const override { return version_; }
  std::string readSetting(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& fallback) override;
  void writeSetting(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) override;
  std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;
  std::vector<std::string> drives() const override;
  std::string currentDrive() const override;
  bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) override;
  std::vector<std::wstring> driveDisplayNames(const std::vector<std::string>& drives) override;
  std::string shortDate(std::time_t when) const override;
  std::string shortTime(std::time_t when) const override;

 private:
  HWND dialogOwner(const FileDialogRequest& request) const;

  std::string commandLine_;
  VersionInfo version_;
  Win32Drives drives_;
};

}  // namespace parvex::win32
