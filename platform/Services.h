#pragma once

#include <ctime>
#include <string>

#include "platform/Drives.h"
#include "platform/Toolkit.h"

namespace parvex {

// Where the program keeps what a person chose, from one run to the next.
class Settings {
 public:
  virtual ~Settings() = default;
  virtual std::string readSetting(const std::string& app, const std::string& section,
                                  const std::string& key, const std::string& fallback) = 0;
  virtual void writeSetting(const std::string& app, const std::string& section,
                            const std::string& key, const std::string& value) = 0;
};

// The program's version metadata.
struct VersionInfo {
  std::string productName;
  std::string fileDescription;
  std::string title;
  std::string legalCopyright;
  std::string legalTrademarks;
  int major = 0;
  int minor = 0;
  int revision = 0;
};

// What the program knows of itself: how it was started, its file and its version.
class ProgramInfo {
 public:
  virtual ~ProgramInfo() = default;
  virtual std::string commandLine() const = 0;
  // The program's own executable file.
  virtual std::string programFile() const = 0;
  virtual VersionInfo version() const = 0;
};

// Dates and times in the desktop's short formats.
class DateFormats {
 public:
  virtual ~DateFormats() = default;
  virtual std::string shortDate(std::time_t when) const = 0;
  virtual std::string shortTime(std::time_t when) const = 0;
};

// Tells the person, outside the program's windows, that work they left to it has ended: a
// desktop notification where the desktop shows them; nothing where it cannot. Waits for no
// service longer than a moment.
class Notices {
 public:
  virtual ~Notices() = default;
  virtual void notify(const std::string& summary, const std::string& body) = 0;
};

// The desktop that tells nobody anything outside the windows.
class NoNotices final : public Notices {
 public:
  void notify(const std::string& /*summary*/, const std::string& /*body*/) override {}
};

// Everything the program asks of the system it runs on, one seam each, wired together where the
// program or a test starts.
struct Services {
  Toolkit& ui;
  Drives& drives;
  Settings& settings;
  ProgramInfo& program;
  DateFormats& dates;
  Notices& notices;
};

}  // namespace parvex
