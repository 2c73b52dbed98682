#include "split/OemCodePage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace parvex {

#ifdef _WIN32

std::optional<std::string> ToOemCodePage(std::string_view utf8, OemCodePage page) {
  if (utf8.empty())
    return std::string();
  const int inBytes = static_cast<int>(utf8.size());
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
  if (outCount == 0 || usedDefault)
    return std::nullopt;
  std::string out(static_cast<std::size_t>(outCount), '\0');
  WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideCount, out.data(), outCount,
                      nullptr, &usedDefault);
  if (usedDefault)
    return std::nullopt;
  return out;
}

#else

std::optional<std::string> ToOemCodePage(std::string_view utf8, OemCodePage page) {
  const std::string target = "IBM" + std::to_string(static_cast<int>(page));
  // Without //TRANSLIT, glibc fails on a character the page lacks instead of replacing it.
  const iconv_t converter = iconv_open(target.c_str(), "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1))
    return std::nullopt;
  std::string in(utf8);
  // The code pages take one byte a character, so the output is never longer than the input.
  std::string out(in.size(), '\0');
  char* inNext = in.data();
  std::size_t inLeft = in.size();
  char* outNext = out.data();
  std::size_t outLeft = out.size();
  const std::size_t converted = iconv(converter, &inNext, &inLeft, &outNext, &outLeft);
  iconv_close(converter);
  // A count above 0 would mean characters were converted to something else.
  if (converted != 0 || inLeft != 0)
    return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

#endif

}  // namespace parvex
