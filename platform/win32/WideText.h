#pragma once

#include <string>
#include <string_view>

namespace parvex {

// The program keeps its texts in UTF-8; Windows takes names as UTF-16. A name that is not valid
// UTF-16 (a lone surrogate) and a text that is not valid UTF-8 (a byte escaped as U+DC80..U+DCFF,
// see platform/Utf8.h) both come through: the escape travels as that lone surrogate.
std::wstring ToWide(std::string_view utf8);
std::string FromWide(std::wstring_view utf16);

}  // namespace parvex
