#include "platform/win32/window/DesktopToolkit.h"

#include "platform/win32/CommandLine.h"
#include "platform/win32/DateFormats.h"
#include "platform/win32/FileDialogs.h"
#include "platform/win32/RegistrySettings.h"
#include "platform/win32/VersionResource.h"

namespace parvex::win32 {

DesktopToolkit::DesktopToolkit(HINSTANCE instance)
    : WindowToolkit(instance),
      commandLine_(ProgramArguments()),
      version_(ReadVersionResource(ProgramFilePath()).value_or(VersionInfo{})) {}

std::string DesktopToolkit::programFile() const {
  return ProgramFilePath();
}

std::string DesktopToolkit::readSetting(const std::string& app, const std::string& section,
                                        const std::string& key, const std::string& fallback) {
  return ReadRegistrySetting(app, section, key, fallback);
}

void DesktopToolkit::writeSetting(const std::string& app, const std::string& section,
                                  const std::string& key, const std::string& value) {
  WriteRegistrySetting(app, section, key, value);
}

HWND DesktopToolkit::dialogOwner(const FileDialogRequest& request) const {
  return request.owner != nullptr ? window(*request.owner) : nullptr;
}

std::optional<std::string> DesktopToolkit::openFileDialog(const FileDialogRequest& request) {
  showLatestFigures();
  return ShowOpenDialog(request, dialogOwner(request));
}

std::optional<std::string> DesktopToolkit::saveFileDialog(const FileDialogRequest& request) {
  showLatestFigures();
  return ShowSaveDialog(request, dialogOwner(request));
}

std::vector<std::string> DesktopToolkit::drives() const {
  return LogicalDrives();
}

std::string DesktopToolkit::currentDrive() const {
  const std::string working = WorkingDrive();
  if (!working.empty())
    return working;
  // A working folder on a network path: the first drive stands in.
  const std::vector<std::string> all = LogicalDrives();
  return all.empty() ? std::string("c:") : all.front();
}

bool DesktopToolkit::diskFreeSpace(const std::string& root, DiskFreeSpace& figures) {
  return drives_.freeSpace(root, figures);
}

std::vector<std::wstring> DesktopToolkit::driveDisplayNames(
    const std::vector<std::string>& drives) {
  return drives_.displayNames(drives);
}

std::string DesktopToolkit::shortDate(std::time_t when) const {
  return ShortDate(when);
}

std::string DesktopToolkit::shortTime(std::time_t when) const {
  return ShortTime(when);
}

}  // namespace parvex::win32
