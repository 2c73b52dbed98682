#include "platform/OemCodePage.h"

#include <iconv.h>

namespace parvex {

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

}  // namespace parvex
