#pragma once

#include <ctime>
#include <string>

#include "platform/Services.h"

namespace parvex {

// A moment in local time in the person's short date format (GetDateFormatEx, DATE_SHORTDATE).
std::string ShortDate(std::time_t when);
// A moment in local time as hours and minutes on the 24-hour clock ("HH:mm").
std::string ShortTime(std::time_t when);

// The person's short formats, as above.
class Win32DateFormats final : public DateFormats {
 public:
  std::string shortDate(std::time_t when) const override { return ShortDate(when); }
  std::string shortTime(std::time_t when) const override { return ShortTime(when); }
};

}  // namespace parvex
