#pragma once

#include <string>
#include <string_view>

namespace parvex {

// The command line as the program received it, less the program's own name and the blanks after
// it, otherwise unchanged: several names stay one text. The one change: a whole remainder that is
// a single quoted path (Explorer quotes a dropped path that holds spaces) loses its two quotes.
std::string ArgumentsOf(std::wstring_view commandLine);

// ArgumentsOf(GetCommandLineW()).
std::string ProgramArguments();

}  // namespace parvex
