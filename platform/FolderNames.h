#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parvex {

// What follows the prefix when a name begins with it as the system compares names: ignoring case
// on Windows, byte for byte on POSIX. Nothing when it does not begin so.
std::optional<std::string> RestAfterPrefix(std::string_view name, std::string_view prefix);

}  // namespace parvex
