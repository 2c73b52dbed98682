#pragma once

#include <string>
#include <string_view>

namespace parvex {

// Text boxes edit by character, not by byte; these convert at their edge. A byte that is not
// part of valid UTF-8 decodes to U+DC80..U+DCFF and encodes back to itself, so any bytes, such as
// a file name in another encoding, come out as they went in.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace parvex
