#pragma once

#include <ctime>
#include <string>

namespace parvex {

// A moment in local time in the person's short date format (GetDateFormatEx, DATE_SHORTDATE).
std::string ShortDate(std::time_t when);
// A moment in local time as hours and minutes on the 24-hour clock ("HH:mm").
std::string ShortTime(std::time_t when);

}  // namespace parvex
