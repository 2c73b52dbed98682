/*
 * Turns a moment into short date or time text: both functions share one conversion to local time,
 * then let Windows format the result.
 */
#include "platform/win32/DateFormats.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace parvex {

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;

SYSTEMTIME LocalTimeOf(std::time_t when) {
  // FILETIME counts 100-nanosecond ticks from 1601, so one second after the 1970 epoch becomes
  // 116444736010000000.
  const auto ticks = static_cast<std::uint64_t>(static_cast<std::int64_t>(when) * kTicksPerSecond +
                                                kTicksFrom1601To1970);
  FILETIME utc{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME universal{};
  SYSTEMTIME local{};
  FileTimeToSystemTime(&utc, &universal);
  SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
  return local;
}

}  // namespace

std::string ShortDate(std::time_t when) {
  const SYSTEMTIME local = LocalTimeOf(when);
  wchar_t text[80] = {};
  GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, text, 80, nullptr);
  return FromWide(text);
}

std::string ShortTime(std::time_t when) {
  const SYSTEMTIME local = LocalTimeOf(when);
  wchar_t text[40] = {};
  // The explicit picture overrides the person's own time format, and the quotes keep the colon
  // literal.
  GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &local, L"HH':'mm", text, 40);
  return FromWide(text);
}

}  // namespace parvex
