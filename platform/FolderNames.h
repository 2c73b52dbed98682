#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parvex {

// The folder listing of the Windows build (platform/win32). The POSIX build reads the inode
// numbers and kinds of its listings itself.

// The names in a folder ("" is the working folder), without "." and "..". A folder that does not
// exist holds no names; nothing when it exists but cannot be read. The folder is opened by its
// UTF-16 name.
std::optional<std::vector<std::string>> NamesInFolder(const std::string& folder);

// What follows the prefix when a name begins with it as Windows compares names, ignoring case.
// Nothing when it does not begin so.
std::optional<std::string> RestAfterPrefix(std::string_view name, std::string_view prefix);

}  // namespace parvex
