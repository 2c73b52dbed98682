/*
 * Converts UTF-8 to an OEM code page by way of UTF-16, giving the exact text or nothing at all.
 */
#include "platform/OemCodePage.h"

#include <windows.h>

namespace parvex {

std::optional<std::string> ToOemCodePage(std::string_view utf8, OemCodePage page) {
  // Both Windows conversions return 0 for empty input as well as for failure, so empty text is
  // settled first.
  if (utf8.empty())
    return std::string();
  const int inBytes = static_cast<int>(utf8.size());
  // The first call only measures; malformed UTF-8 makes it return 0 instead of putting in
  // replacement characters.
  const int wideCount =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inBytes, nullptr, 0);
  if (wideCount == 0)
    return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(wideCount), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inBytes, wide.data(), wideCount);
  const auto codePage = static_cast<UINT>(page);
  // No best-fit letters: a character the page lacks must fail, not become a look-alike.
  BOOL usedDefault = FALSE;
  const int outCount = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideCount,
                                           nullptr, 0, nullptr, &usedDefault);
  // A character outside the page sets usedDefault already while measuring.
  if (outCount == 0 || usedDefault)
    return std::nullopt;
  std::string out(static_cast<std::size_t>(outCount), '\0');
  WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideCount, out.data(), outCount,
                      nullptr, &usedDefault);
  if (usedDefault)
    return std::nullopt;
  return out;
}

}  // namespace parvex
