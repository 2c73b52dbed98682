/*
 * Answers desktop queries with constants and adds no state of its own, so results don't depend on
 * the machine or on earlier calls; window work stays with the base class.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/win32/window/WindowToolkit.h"

namespace parvex::win32 {

// The window backend with fixed desktop services, so that a test sees only the windows.
class TestToolkit final : public WindowToolkit {
 public:
  // A null name yields the module of the running executable, even if this code is linked into a
  // DLL.
  TestToolkit() : WindowToolkit(GetModuleHandleW(nullptr)) {}

  std::string commandLine() const override { return {}; }
  std::string programFile() const override { return {}; }
  VersionInfo version() const override {
    VersionInfo info;
    info.title = "Parvex test";
    return info;
  }
  // Writes are dropped, so after writing "False" a read with fallback "True" still gives "True".
  std::string readSetting(const std::string&, const std::string&, const std::string&,
                          const std::string& fallback) override {
    return fallback;
  }
  void writeSetting(const std::string&, const std::string&, const std::string&,
                    const std::string&) override {}
  // The empty braces make a disengaged optional, not an empty path.
  std::optional<std::string> openFileDialog(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> saveFileDialog(const FileDialogRequest&) override { return {}; }
  std::vector<std::string> drives() const override { return {"a:", "c:"}; }
  std::string currentDrive() const override { return "c:"; }
  // The output argument is left untouched.
  bool diskFreeSpace(const std::string&, DiskFreeSpace&) override { return false; }
  std::string shortDate(std::time_t) const override { return {}; }
  std::string shortTime(std::time_t) const override { return {}; }
};

}  // namespace parvex::win32
