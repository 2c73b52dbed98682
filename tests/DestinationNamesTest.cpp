#include "split/DestinationNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "split/FileError.h"

namespace parvex {
namespace {

// Names as FAT and NTFS compare them: trailing points and blanks dropped, case folded in every
// block the table covers, and nothing else taken for equal.
TEST(DestinationNamesTest, NamesAreComparedAsTheDestinationComparesThem) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"setup.bat", "SETUP.BAT", true},
      {"data.002.", "data.002", true},
      {"data.002 ", "data.002", true},
      {"data.002. .", "DATA.002", true},
      {"data .002", "data.002", false},  // only the end of a name is trimmed
      {" data.002", "data.002", false},
      {"...", "", true},
      // Latin-1 Supplement: É/é, Þ/þ, Ÿ/ÿ; the signs × and ÷ are not letters of a pair.
      {"\xc3\x89t\xc3\xa9", "\xc3\xa9T\xc3\x89", true},
      {"\xc3\x9e", "\xc3\xbe", true},
      {"\xc5\xb8", "\xc3\xbf", true},
      {"\xc3\x97", "\xc3\xb7", false},
      {"\xc3\x9f", "ss", false},  // ß has no single capital
      // Latin Extended-A: Ā/ā, Ł/ł, Ž/ž; the dotless i and the long s fold to I and S.
      {"\xc4\x80", "\xc4\x81", true},
      {"\xc5\x81", "\xc5\x82", true},
      {"\xc5\xbd", "\xc5\xbe", true},
      {"\xc4\xb1", "I", true},
      {"\xc5\xbf", "s", true},
      {"\xc4\xb0", "i", false},
      // Greek: both small sigmas are Σ, accented letters keep their accent.
      {"\xce\xa3\xce\x9f\xce\xa6\xce\x9f\xce\xa3", "\xcf\x83\xce\xbf\xcf\x86\xce\xbf\xcf\x82",
       true},
      {"\xce\x86", "\xce\xac", true},
      {"\xce\x86", "\xce\xb1", false},
      // Cyrillic: Ж/ж, Ё/ё, Ґ/ґ, Ӂ/ӂ.
      {"\xd0\x96", "\xd0\xb6", true},
      {"\xd0\x81", "\xd1\x91", true},
      {"\xd2\x90", "\xd2\x91", true},
      {"\xd3\x81", "\xd3\x82", true},
      {"\xd0\x96", "\xd0\x97", false},
      // Outside the table names compare as they are.
      {"\xe1\xba\x9e", "\xc3\x9f", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(SameNameOnTheDestination(c.a, c.b), c.same);
    EXPECT_EQ(SameNameOnTheDestination(c.b, c.a), c.same);
  }
}

// What RefuseNamesTheDestinationCannotHold says of a file to split and a base name, or nothing.
std::optional<std::string> RefusalOf(const std::string& source, const std::string& base) {
  SplitJob job;
  job.SourcePath = "/home/user/" + source;
  job.BasePath = "/home/user/" + base;
  job.PieceCount = 4;
  try {
    RefuseNamesTheDestinationCannotHold(job);
  } catch (const FileError& refusal) {
    EXPECT_EQ(refusal.number(), errors::kInvalidFileName);
    return refusal.explanation();
  }
  return std::nullopt;
}

// Every device, in a case of its own, is refused as the file to split and as the output; names
// that only look like one are names like any other.
TEST(DestinationNamesTest, EveryDeviceInAnyCaseIsRefusedAndItsLookAlikesAreNot) {
  const std::vector<std::string> devices = {
      "cOn",  "Prn",  "aUx",  "nUl",  "Com1", "cOm2", "coM3", "COM4", "cOM5", "CoM6", "com7",
      "Com8", "COm9", "Lpt1", "lPt2", "lpT3", "LPT4", "lPT5", "LpT6", "lpt7", "Lpt8", "LPt9",
  };
  for (const std::string& device : devices) {
    SCOPED_TRACE(device);
    EXPECT_EQ(RefusalOf(device + ".zip", "report."),
              device + " is a device on Windows and DOS, so no file there can be called " + device +
                  ".zip; rename the file to split before splitting it.");
    EXPECT_EQ(RefusalOf("data.zip", device + ".tar."),
              device + " is a device on Windows and DOS, so no piece there can be called " +
                  device + ".tar.001; choose a different output name.");
  }
  for (const char* lookAlike :
       {"com0", "LPT0", "console", "nullx", "com10", "Lpt10", "co", "AUXX"}) {
    SCOPED_TRACE(lookAlike);
    EXPECT_EQ(RefusalOf(std::string(lookAlike) + ".zip", "report."), std::nullopt);
    EXPECT_EQ(RefusalOf("data.zip", std::string(lookAlike) + "."), std::nullopt);
  }
}

}  // namespace
}  // namespace parvex
