#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parvex {

// The OEM code pages in which cmd.exe and COMMAND.COM read batch files in the US and in Western
// Europe.
enum class OemCodePage { Us = 437, WesternEurope = 850 };

// The bytes of UTF-8 text in the code page; nothing when the text is not valid UTF-8 or holds a
// character that the code page lacks.
std::optional<std::string> ToOemCodePage(std::string_view utf8, OemCodePage page);

}  // namespace parvex
