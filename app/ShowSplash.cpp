#include "app/ShowSplash.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace parvex {

namespace {

constexpr const char* kSection = "Current Version";
constexpr const char* kKey = "ShowSplash";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  return std::ranges::equal(text, word, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// For a decimal number (sign, digits with an optional point, optional exponent): whether it is
// not zero. Nothing for any other text. Only the digits before the exponent decide.
std::optional<bool> NonZeroNumber(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    ++at;
  bool digits = false;
  bool nonZero = false;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (IsDigit(c)) {
      digits = true;
      nonZero = nonZero || c != '0';
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits)
    return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
      ++at;
    const std::size_t exponentStart = at;
    while (at < text.size() && IsDigit(text[at]))
      ++at;
    if (at == exponentStart)
      return std::nullopt;
  }
  if (at != text.size())
    return std::nullopt;
  return nonZero;
}

bool ShowSplashValue(std::string_view text) {
  const std::string_view value = TrimBlanks(text);
  if (EqualsIgnoringCase(value, "True"))
    return true;
  if (EqualsIgnoringCase(value, "False"))
    return false;
  // Text that is neither keeps the about box: a damaged setting should not hide it for good.
  return NonZeroNumber(value).value_or(true);
}

}  // namespace

bool ShowSplashAtStart(Settings& settings, const ProgramInfo& program) {
  return ShowSplashValue(
      settings.readSetting(program.version().productName, kSection, kKey, "True"));
}

void SaveShowSplash(Settings& settings, const ProgramInfo& program, bool show) {
  settings.writeSetting(program.version().productName, kSection, kKey, show ? "True" : "False");
}

}  // namespace parvex
