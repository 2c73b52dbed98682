#pragma once

#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/win32/Drives.h"
#include "platform/win32/window/WindowToolkit.h"

namespace parvex::win32 {

// The drives a window test lists; it changes them as a person plugs a disk in.
class TestDrives final : public Drives {
 public:
  std::vector<std::string> drives() const override { return driveNames; }
  std::vector<std::string> captions(const std::vector<std::string>& names) override {
    return driveService != nullptr ? driveService->captions(names) : names;
  }
  std::string currentDrive() const override { return "c:"; }
  bool diskFreeSpace(const std::string&, DiskFreeSpace&) override { return false; }

  std::vector<std::string> driveNames{"a:", "c:"};
  // Where the drive lists take their labels from; names alone without one.
  Win32Drives* driveService = nullptr;
};

class TestProgramInfo final : public ProgramInfo {
 public:
  std::string commandLine() const override { return {}; }
  std::string programFile() const override { return {}; }
  VersionInfo version() const override {
    VersionInfo info;
    info.title = "Parvex test";
    return info;
  }
};

// Nothing stored: every setting reads as its fallback.
class TestSettings final : public Settings {
 public:
  std::string readSetting(const std::string&, const std::string&, const std::string&,
                          const std::string& fallback) override {
    return fallback;
  }
  void writeSetting(const std::string&, const std::string&, const std::string&,
                    const std::string&) override {}
};

class TestDateFormats final : public DateFormats {
 public:
  std::string shortDate(std::time_t) const override { return {}; }
  std::string shortTime(std::time_t) const override { return {}; }
};

// What a window test's toolkit shows besides its windows; built before the toolkit that uses it.
struct TestDesktop {
  TestDrives testDrives;
  TestProgramInfo testProgram;
  TestSettings testSettings;
  TestDateFormats testDates;
  NoNotices testNotices;
};

// The window backend with fixed desktop services, so that a test sees only the windows.
class TestToolkit final : public TestDesktop, public WindowToolkit {
 public:
  TestToolkit() : WindowToolkit(GetModuleHandleW(nullptr), testDrives, testProgram) {}

  Services services() {
    return {*this, testDrives, testSettings, testProgram, testDates, testNotices};
  }

  std::optional<std::string> openFileDialog(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> saveFileDialog(const FileDialogRequest&) override { return {}; }
};

}  // namespace parvex::win32
