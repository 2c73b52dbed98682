#include "platform/win32/CommandLine.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace parvex {

namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

// Where the program's own name ends, read as Windows reads it: a quoted name runs to the next
// quote, a bare one to the first blank.
std::size_t ProgramNameEnd(std::wstring_view line) {
  if (!line.empty() && line.front() == L'"') {
    const std::size_t close = line.find(L'"', 1);
    return close == std::wstring_view::npos ? line.size() : close + 1;
  }
  std::size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) {
    ++end;
  }
  return end;
}

bool IsOneQuotedPath(std::wstring_view text) {
  return text.size() >= 2 && text.front() == L'"' && text.back() == L'"' &&
         text.find(L'"', 1) == text.size() - 1;
}

}  // namespace

std::string ArgumentsOf(std::wstring_view commandLine) {
  std::size_t start = ProgramNameEnd(commandLine);
  while (start < commandLine.size() && IsBlank(commandLine[start])) {
    ++start;
  }
  std::wstring_view rest = commandLine.substr(start);
  if (IsOneQuotedPath(rest)) {
    rest = rest.substr(1, rest.size() - 2);
  }
  return FromWide(rest);
}

std::string ProgramArguments() {
  return ArgumentsOf(GetCommandLineW());
}

}  // namespace parvex
