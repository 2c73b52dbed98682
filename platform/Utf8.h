#pragma once

#include <string>
#include <string_view>

namespace parvex {

// Text boxes edit by character, not by byte; these convert at their edge.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace parvex
