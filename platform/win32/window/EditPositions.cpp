/*
 * Converts positions between UTF-16 units and characters; a surrogate pair counts as one
 * character, and so does an unpaired surrogate.
 */
#include "platform/win32/window/EditPositions.h"

#include <algorithm>

namespace parvex::win32 {

namespace {

bool IsHigh(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(wchar_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

int CharacterIndex(std::wstring_view text, int utf16Index) {
  const auto end =
      static_cast<std::size_t>(std::clamp(utf16Index, 0, static_cast<int>(text.size())));
  int count = 0;
  for (std::size_t i = 0; i < end; ++i) {
    // With "A", a pair and "B", index 3 gives 2; index 2, inside the pair, gives 2 as well.
    if (!IsLow(text[i]) || i == 0 || !IsHigh(text[i - 1]))
      ++count;
  }
  return count;
}

int Utf16Index(std::wstring_view text, int characterIndex) {
  std::size_t i = 0;
  for (int seen = 0; i < text.size() && seen < characterIndex; ++seen)
    i += IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1]) ? 2u : 1u;
  return static_cast<int>(i);
}

}  // namespace parvex::win32
