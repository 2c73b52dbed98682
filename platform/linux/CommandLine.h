#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace parvex {

// What the desktop program's arguments ask for. Only the first argument can be an option: the
// rest are words of the one file name, which a shell may have split at its spaces.
struct ProgramArguments {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  // For Run: the words of the file to split (none for the wizard alone).
  std::vector<std::string> file;
  // For Refuse: what to tell the person, one or more lines.
  std::string refusal;
};

ProgramArguments ReadProgramArguments(std::vector<std::string> arguments);

// The short usage, read from the manual page (its NAME, SYNOPSIS and OPTIONS), so that the two
// never differ. Knows the few requests and escapes that page uses.
std::string UsageFromManualPage(std::string_view page);

}  // namespace parvex
