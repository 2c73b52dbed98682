#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"
#include "platform/headless/HeadlessToolkit.h"

namespace parvex::headless {

// Simulated drives: a drive is a folder whose free-space figures the test chooses. Its disks are
// mounted at that folder until a test moves them. The first drive added is the current one.
class HeadlessDrives final : public Drives {
 public:
  void addDrive(std::string name, DiskFreeSpace figures, bool readable = true);
  void setDisk(const std::string& name, DiskFreeSpace figures, bool readable = true);
  // The disk now in the drive whose disk was at `name` is mounted at `newName`, as a desktop
  // mounts each disk under its own label; empty `newName` leaves the drive without a mounted disk.
  void mountNextDisk(const std::string& name, std::string newName, DiskFreeSpace figures);
  // The roots of the disks released so far, in order.
  const std::vector<std::string>& releasedDisks() const { return released_; }

  std::vector<std::string> drives() const override;
  std::string currentDrive() const override { return currentDrive_; }
  bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) override;
  ReleasedDisk releaseDisk(const std::string& root) override;
  std::string findDisk(const ReleasedDisk& released) override;

 private:
  struct Drive {
    std::string name;
    DiskFreeSpace figures;
    bool readable;
    std::string device;
  };
  std::vector<Drive> drives_;
  std::vector<std::string> released_;
  std::string currentDrive_;
};

// Settings in memory, keyed by "app/section/key".
class HeadlessSettings final : public Settings {
 public:
  std::map<std::string, std::string>& values() { return values_; }

  std::string readSetting(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& fallback) override;
  void writeSetting(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) override;

 private:
  std::map<std::string, std::string> values_;
};

// The program as a test says it was started; no command line and a version 2 of its own.
class HeadlessProgramInfo final : public ProgramInfo {
 public:
  HeadlessProgramInfo();

  void setCommandLine(std::string line) { commandLine_ = std::move(line); }
  void setProgramFile(std::string path) { programFile_ = std::move(path); }
  void setVersion(VersionInfo info) { version_ = std::move(info); }

  std::string commandLine() const override { return commandLine_; }
  std::string programFile() const override { return programFile_; }
  VersionInfo version() const override { return version_; }

 private:
  std::string commandLine_;
  std::string programFile_;
  VersionInfo version_;
};

// Dates and times in UTC, as "2024-01-31" and "13:05", the same on every machine.
class UtcDateFormats final : public DateFormats {
 public:
  std::string shortDate(std::time_t when) const override;
  std::string shortTime(std::time_t when) const override;
};

// Keeps the desktop notifications instead of posting them.
class RecordedNotices final : public Notices {
 public:
  // Summary, then body, in the order posted.
  const std::vector<std::pair<std::string, std::string>>& notifications() const {
    return notifications_;
  }
  void notify(const std::string& summary, const std::string& body) override {
    notifications_.emplace_back(summary, body);
  }

 private:
  std::vector<std::pair<std::string, std::string>> notifications_;
};

// One of each headless service besides the windows, as most tests want them. A test that wants
// another service of its own builds the Services itself.
struct HeadlessDesktop {
  HeadlessDrives drives;
  HeadlessSettings settings;
  HeadlessProgramInfo program;
  UtcDateFormats dates;
  RecordedNotices notices;

  Services services(Toolkit& ui) { return {ui, drives, settings, program, dates, notices}; }
};

}  // namespace parvex::headless
