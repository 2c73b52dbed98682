#pragma once

#include <ctime>
#include <string>

namespace parvex::testing {

// The null device as this system names it: a name that exists but is no file.
#ifdef _WIN32
inline const std::string kNullDevice = "NUL";
#else
inline const std::string kNullDevice = "/dev/null";
#endif

// What names on a drive are joined with.
#ifdef _WIN32
inline const std::string kDriveSeparator = "\\";
#else
inline const std::string kDriveSeparator = "/";
#endif

// Whether the program runs on wine, which differs from Windows in places the tests say.
bool RunningUnderWine();

// Sets a file's last-modified time.
void SetLastModified(const std::string& path, std::time_t when);

}  // namespace parvex::testing
