#pragma once

#include <string>
#include <vector>

#include "platform/Services.h"

namespace parvex::qt {

// The Linux desktop program as it was started: its arguments, its file and the version it was
// built as.
class QtProgramInfo final : public ProgramInfo {
 public:
  // `arguments` are the program's arguments after its own name, as the shell passed them.
  explicit QtProgramInfo(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

  std::string commandLine() const override;
  std::string programFile() const override;
  VersionInfo version() const override;

 private:
  std::vector<std::string> arguments_;
};

// Dates and times as the person's locale writes them short.
class QtDateFormats final : public DateFormats {
 public:
  std::string shortDate(std::time_t when) const override;
  std::string shortTime(std::time_t when) const override;
};

}  // namespace parvex::qt
