/*
 * Converts between UTF-8 and UTF-16 by way of whole code points, with platform/Utf8.h doing the
 * UTF-8 side and the surrogate arithmetic done here. The two functions mirror each other, so a
 * change to one needs the same change in the other.
 */
#include "platform/win32/WideText.h"

#include "platform/Utf8.h"

namespace parvex {

namespace {

constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;

bool IsHighSurrogate(char32_t unit) {
  return unit >= kFirstSurrogate && unit < kFirstLowSurrogate;
}

bool IsLowSurrogate(char32_t unit) {
  return unit >= kFirstLowSurrogate && unit <= kLastSurrogate;
}

}  // namespace

std::wstring ToWide(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  for (const char32_t code : DecodeUtf8(utf8)) {
    if (code < 0x10000) {
      out.push_back(static_cast<wchar_t>(code));
    } else {
      // U+1F600 leaves the offset 0xF600: its upper bits 0x3D give 0xD83D, its low ten bits 0x200
      // give 0xDE00.
      const char32_t offset = code - 0x10000;
      out.push_back(static_cast<wchar_t>(kFirstSurrogate + (offset >> 10)));
      out.push_back(static_cast<wchar_t>(kFirstLowSurrogate + (offset & 0x3FF)));
    }
  }
  return out;
}

std::string FromWide(std::wstring_view utf16) {
  std::u32string codes;
  codes.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const auto unit = static_cast<char32_t>(utf16[i]);
    // Only a high unit directly followed by a low one is joined; any other surrogate goes on
    // unchanged as its own code.
    if (IsHighSurrogate(unit) && i + 1 < utf16.size() &&
        IsLowSurrogate(static_cast<char32_t>(utf16[i + 1]))) {
      const auto low = static_cast<char32_t>(utf16[++i]);
      codes.push_back(0x10000 + ((unit - kFirstSurrogate) << 10) + (low - kFirstLowSurrogate));
    } else {
      codes.push_back(unit);
    }
  }
  return EncodeUtf8(codes);
}

}  // namespace parvex
