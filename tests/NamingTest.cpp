#include "split/Naming.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace parvex {
namespace {

constexpr PathStyle kWin = PathStyle::Windows;
constexpr PathStyle kPosix = PathStyle::Posix;

struct PathCase {
  const char* path;
  PathStyle style;
  const char* expected;
};

TEST(NamingTest, FinalComponentIsTextAfterTheLastSeparatorOfTheStyle) {
  const PathCase cases[] = {
      {R"(c:\data\report.zip)", kWin, "report.zip"},
      {"c:report.zip", kWin, "report.zip"},
      {"c:/data/report.zip", kWin, "report.zip"},
      {R"(c:\data/sub\report.zip)", kWin, "report.zip"},
      {"report.zip", kWin, "report.zip"},
      {R"(c:\data\)", kWin, ""},
      {"c:", kWin, ""},
      {"", kWin, ""},
      {"/home/ann/report.zip", kPosix, "report.zip"},
      {R"(c:\data\report.zip)", kPosix, R"(c:\data\report.zip)"},
      {"a:b.zip", kPosix, "a:b.zip"},
      {"/home/ann/", kPosix, ""},
      {"report.zip", kPosix, "report.zip"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FinalComponent(c.path, c.style), c.expected);
  }
}

// Without a style the system's own applies: Windows paths on Windows, POSIX paths elsewhere.
TEST(NamingTest, TheHostStyleIsTheSystemsOwn) {
#ifdef _WIN32
  EXPECT_EQ(DeriveBasePath(R"(c:\data.v2\report)"), R"(c:\data.v2\report.)");
  EXPECT_EQ(FinalComponent(R"(c:\data\report.zip)"), "report.zip");
  EXPECT_EQ(FinalComponent("a:msie301.zip"), "msie301.zip");
  EXPECT_TRUE(MsDosFormAllowed(R"(c:\data\report.)", R"(c:\data\report.zip)", 3));
#else
  EXPECT_EQ(DeriveBasePath("/srv/data.v2/report"), "/srv/data.v2/report.");
  EXPECT_EQ(FinalComponent(R"(c:\data\report.zip)"), R"(c:\data\report.zip)");
  EXPECT_EQ(FinalComponent("/srv/data/report.zip"), "report.zip");
#endif
}

TEST(NamingTest, DeriveBasePathCutsAtTheFirstPointOfTheFinalComponent) {
  const PathCase cases[] = {
      {R"(c:\data\report.zip)", kWin, R"(c:\data\report.)"},
      {R"(c:\data\report)", kWin, R"(c:\data\report.)"},
      {R"(c:\data\archive.tar.gz)", kWin, R"(c:\data\archive.)"},
      // A point in a folder name stays part of the folder.
      {R"(c:\old.dir\report.zip)", kWin, R"(c:\old.dir\report.)"},
      {R"(c:\old.dir\report)", kWin, R"(c:\old.dir\report.)"},
      {"c:/old.dir/report", kWin, "c:/old.dir/report."},
      {"d:old.zip", kWin, "d:old."},
      {"report.zip", kWin, "report."},
      {"longfilename.zip", kWin, "longfilename."},
      {R"(c:\data\)", kWin, R"(c:\data\.)"},
      // Leading points belong to the name; names without one are cut as before.
      {R"(c:\data\.hidden)", kWin, R"(c:\data\.hidden.)"},
      {R"(c:\data\.backup.tar)", kWin, R"(c:\data\.backup.)"},
      {"/home/ann/.bashrc", kPosix, "/home/ann/.bashrc."},
      {"/home/ann/.backup.tar.gz", kPosix, "/home/ann/.backup."},
      {"/home/ann/..x.y", kPosix, "/home/ann/..x."},
      {"/srv/.cache/report.zip", kPosix, "/srv/.cache/report."},
      // Only points: nothing to cut at, so a point is appended (and page 5 refuses the name).
      {"/home/ann/...", kPosix, "/home/ann/...."},
      {"/home/ann/.", kPosix, "/home/ann/.."},
      {R"(c:\data\report.)", kWin, R"(c:\data\report.)"},
      {"", kWin, "."},
      {"/home/ann/report.zip", kPosix, "/home/ann/report."},
      {"/home/ann/archive.tar.gz", kPosix, "/home/ann/archive."},
      {"/srv/old.dir/report", kPosix, "/srv/old.dir/report."},
      {"/tmp/", kPosix, "/tmp/."},
      {"a:b.c.d", kPosix, "a:b."},
      // Backslashes are ordinary characters on POSIX, so the folder's point counts there.
      {R"(c:\old.dir\report.zip)", kPosix, R"(c:\old.)"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DeriveBasePath(c.path, c.style), c.expected);
  }
}

TEST(NamingTest, FilesOfASplitAreNamedFromTheBasePath) {
  const struct {
    std::int64_t n;
    const char* number;
  } numbers[] = {{0, "000"},
                 {1, "001"},
                 {42, "042"},
                 {999, "999"},
                 {1000, "1000"},
                 {20001, "20001"},
                 {2147483647, "2147483647"}};
  for (const auto& c : numbers) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(PieceNumber(c.n), c.number);
  }

  const std::string base = R"(c:\data\report.)";
  EXPECT_EQ(PieceName(base, 1), R"(c:\data\report.001)");
  EXPECT_EQ(PieceName(base, 999), R"(c:\data\report.999)");
  EXPECT_EQ(PieceName(base, 1000), R"(c:\data\report.1000)");
  EXPECT_EQ(ProbeName(base), R"(c:\data\report.000)");
  EXPECT_EQ(ProbeName(base), PieceName(base, 0));
  EXPECT_EQ(BatchName(base), R"(c:\data\report.BAT)");
  EXPECT_EQ(NamePattern(base), R"(c:\data\report.XXX)");
}

TEST(NamingTest, MsDosFormNeedsShortPlainNamesInCodePage437AndFewerThan1000Pieces) {
  const struct {
    std::string basePath;
    std::string sourcePath;
    std::int32_t pieceCount;
    PathStyle style;
    bool allowed;
  } cases[] = {
      {R"(c:\data\report.)", R"(c:\data\report.zip)", 3, kWin, true},
      {R"(c:\data\longfilename.)", R"(c:\data\longfilename.zip)", 3, kWin, false},
      {R"(c:\data\abcdefg.)", "abcdefg.zip", 3, kWin, true},     // 8 with the point
      {R"(c:\data\abcdefgh.)", "abcdefgh.zip", 3, kWin, false},  // 9 with the point
      {"report.", "report.zip", 3, kWin, true},
      {"longfilename.", "longfilename.zip", 3, kWin, false},
      {"d:abcdefg.", "x.zip", 3, kWin, true},
      // Pieces named .001 are no MS-DOS names.
      {R"(c:\data\.)", R"(c:\data\x.zip)", 3, kWin, false},
      // Only the final components count, so long or spaced folders do no harm.
      {R"(c:\long folder name\report.)", R"(c:\my docs\report.zip)", 3, kWin, true},
      {R"(c:\data\report.)", "report.zip", 999, kWin, true},
      {R"(c:\data\report.)", "report.zip", 1000, kWin, false},
      {R"(c:\data\report.)", "report.zip", 20001, kWin, false},
      {R"(c:\data\my rep.)", "report.zip", 3, kWin, false},
      {R"(c:\data\a&b.)", "report.zip", 3, kWin, false},
      {R"(c:\data\a^b.)", "report.zip", 3, kWin, false},
      {R"(c:\data\a[1].)", "report.zip", 3, kWin, false},
      {R"(c:\data\report.)", R"(c:\data\my rep.zip)", 3, kWin, false},
      {R"(c:\data\report.)", R"(c:\data\a&b.zip)", 3, kWin, false},
      {R"(c:\data\report.)", R"(c:\data\a^b.zip)", 3, kWin, false},
      {R"(c:\data\report.)", R"(c:\data\a]b.zip)", 3, kWin, false},
      {"/home/ann/abcdefg.", "/home/ann/abcdefg.zip", 3, kPosix, true},
      {"/home/ann/abcdefgh.", "/home/ann/abcdefgh.zip", 3, kPosix, false},
      {"/home/my docs/report.", "/home/my docs/report.zip", 3, kPosix, true},
      // Counted whole on POSIX: 12 characters.
      {R"(c:\d\report.)", "report.zip", 3, kPosix, false},
      // Characters count, not bytes; they must be in code page 437.
      {"/home/ann/caf\xc3\xa9xyz.", "/home/ann/caf\xc3\xa9.zip", 3, kPosix, true},
      {"/home/ann/\xc2\xa2.", "/home/ann/x.zip", 3, kPosix, true},
      {"/home/ann/\xe6\x97\xa5.", "/home/ann/x.zip", 3, kPosix, false},
      {"/home/ann/x.", "/home/ann/\xc3\xb8.zip", 3, kPosix, false},
      {"/home/ann/caf\xe9.", "/home/ann/x.zip", 3, kPosix, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.basePath + " | " + c.sourcePath + " | " + std::to_string(c.pieceCount));
    EXPECT_EQ(MsDosFormAllowed(c.basePath, c.sourcePath, c.pieceCount, c.style), c.allowed);
  }
}

// The file the batch file rebuilds bears the source's name, so MS-DOS must hold that name as it
// is: 8.3, no leading point. DOS cuts a longer name or extension short without a word, and the
// file would come back under another name, so those are not offered either.
TEST(NamingTest, MsDosFormIsOfferedOnlyWhereDosHoldsTheNameOfTheFileToSplit) {
  const struct {
    const char* source;
    bool allowed;
  } cases[] = {
      {"report.zip", true},
      {"r.z", true},
      {"abcdefgh.zip", true},
      {"abcdefgh", true},
      {"report", true},
      {"report.", true},
      {"report.zi", true},
      {"abcdefghi.zip", false},
      {"abcdefghi", false},
      {"report.zipx", false},
      {"ab.cd.ef", false},
      {".backup.tar", false},
      {".bashrc", false},
      {".zip", false},
      {"...", false},
      {"a..b", false},
      {"caf\xc3\xa9.zip", true},
      {"caf\xc3\xa9xyzwv.zip", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(MsDosFormAllowed("/home/ann/x.", std::string("/home/ann/") + c.source, 3, kPosix),
              c.allowed);
    // The name of the pieces comes from the output name; a leading point is refused there too.
    EXPECT_EQ(MsDosFormAllowed(DeriveBasePath(std::string("/home/ann/") + c.source, kPosix),
                               "/home/ann/x.zip", 3, kPosix),
              c.source[0] != '.' && DeriveBasePath(c.source, kPosix).size() <= 8);
  }
}

}  // namespace
}  // namespace parvex
