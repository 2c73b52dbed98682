#include "platform/OemCodePage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace parvex {
namespace {

constexpr OemCodePage kUs = OemCodePage::Us;
constexpr OemCodePage kWest = OemCodePage::WesternEurope;

TEST(OemCodePageTest, CharactersBecomeTheirBytesOrNothingWhereThePageLacksThem) {
  const struct {
    const char* utf8;
    OemCodePage page;
    std::optional<std::string> bytes;
  } cases[] = {
      {"", kUs, ""},
      {"msie301.zip", kUs, "msie301.zip"},
      {"msie301.zip", kWest, "msie301.zip"},
      // The same byte in both pages.
      {"caf\xc3\xa9.zip", kUs, "caf\x82.zip"},
      {"caf\xc3\xa9.zip", kWest, "caf\x82.zip"},
      {"\xc3\x9f\xc3\xb1\xc3\x86", kUs, "\xe1\xa4\x92"},
      {"\xc3\x9f\xc3\xb1\xc3\x86", kWest, "\xe1\xa4\x92"},
      // In both, at different bytes.
      {"\xc2\xa2", kUs, "\x9b"},
      {"\xc2\xa2", kWest, "\xbd"},
      // In one page only.
      {"\xc3\xb8", kUs, std::nullopt},
      {"\xc3\xb8", kWest, "\x9b"},
      // In neither; no look-alike letter stands in.
      {"\xe6\x97\xa5\xe6\x9c\xac.zip", kUs, std::nullopt},
      {"\xe2\x82\xac", kWest, std::nullopt},
      {"\xc4\x81", kUs, std::nullopt},  // a with macron, not a
      // Not UTF-8.
      {"caf\xe9.zip", kUs, std::nullopt},
      {"\xed\xa0\x80", kWest, std::nullopt},  // a surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.utf8) + " in " + std::to_string(static_cast<int>(c.page)));
    EXPECT_EQ(ToOemCodePage(c.utf8, c.page), c.bytes);
  }
}

}  // namespace
}  // namespace parvex
