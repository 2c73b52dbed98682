#include "platform/Utf8.h"

namespace parvex {

namespace {

// A byte that is not part of valid UTF-8 stands for itself as one of these, so that a file name
// in another encoding comes out of a text box as the same bytes it went in as.
constexpr char32_t kEscapedByte = 0xDC00;
constexpr char32_t kEscapedFirst = 0xDC80;
constexpr char32_t kEscapedLast = 0xDCFF;

// Number of continuation bytes after a lead byte, or -1 for a byte that cannot lead.
int ContinuationCount(unsigned char lead) {
  if (lead < 0x80)
    return 0;
  if ((lead & 0xE0) == 0xC0)
    return 1;
  if ((lead & 0xF0) == 0xE0)
    return 2;
  if ((lead & 0xF8) == 0xF0)
    return 3;
  return -1;
}

// Overlong forms, surrogates and code points past Unicode would not encode back to their bytes.
bool EncodesAs(char32_t code, int extra) {
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  return code >= kLeast[extra] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = ContinuationCount(lead);
    bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    char32_t code = 0;
    if (valid) {
      code = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
      for (int k = 1; k <= extra && valid; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        valid = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
      }
      valid = valid && EncodesAs(code, extra);
    }
    if (!valid) {
      out.push_back(kEscapedByte + lead);
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t code : text) {
    if (code >= kEscapedFirst && code <= kEscapedLast) {
      out.push_back(static_cast<char>(code - kEscapedByte));
    } else if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

}  // namespace parvex
