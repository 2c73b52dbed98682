/*
 * Exercises the batch text that joins numbered pieces back into one file with "copy /b", in a
 * Windows 95 and an MS-DOS form. The layout tests take text from RecombineBatchText, let
 * CopyLinesOf check and strip the fixed lines, and hand the rest to ExpectCopyLayout, which
 * rebuilds the list of pieces and measures how full the lines are. Expected names come from case
 * tables in their already escaped or encoded form, so the escaping and encoding rules are not
 * recomputed here. The remaining tests compare whole texts or single lines, match the line
 * generator against the full text, and check which names CheckBatchNames accepts and how it words
 * a refusal.
 */
#include "fuzz/Properties.h"
#include "split/BatchText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "split/FileError.h"

namespace parvex {
namespace {

constexpr BatchForm kWin95 = BatchForm::Windows95;
constexpr BatchForm kDos = BatchForm::MsDos;

// Cuts at each " + " with its spaces, so a bare '+' inside a name does not split it. Text without
// a separator comes back as one part, even when empty, so the result always has at least one
// element; ExpectCopyLayout relies on that when it indexes by line.
std::vector<std::string> SplitOnPlus(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end = text.find(" + "); end != std::string::npos;
       end = text.find(" + ", start)) {
    parts.push_back(text.substr(start, end - start));
    // The separator is three bytes long, so the next part starts three bytes after the match. When
    // the loop ends, start is at the last part, which has no separator behind it.
    start = end + 3;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// A text shorter than the prefix simply compares unequal, since compare clamps the count to the
// text's length.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The size test has to come first: with a longer suffix the unsigned subtraction would wrap and
// compare would throw std::out_of_range.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Pads to at least three digits and never cuts: 7 gives "007", 999 stays "999" and 1000 gives
// "1000".
std::string Number(std::int32_t k) {
  std::string digits = std::to_string(k);
  return digits.size() < 3 ? std::string(3 - digits.size(), '0') + digits : digits;
}

// The copy lines of a batch text, after checking the fixed lines around them.
std::vector<std::string> CopyLinesOf(const std::string& text, const std::string& echoedSource,
                                     bool utf8 = false) {
  std::vector<std::string> lines = properties::BatchLines(text);
  // The shortest valid text has eight lines: four opening lines, one copy line and three closing
  // ones. Stopping here keeps the fixed indexes below within bounds. ASSERT macros can't be used
  // because the function returns a value, so the failure is recorded by hand and callers get an
  // empty vector.
  if (lines.size() < 8) {
    ADD_FAILURE() << "only " << lines.size() << " lines";
    return {};
  }
  EXPECT_EQ(lines[0], "@Echo off");
  if (utf8) {
    EXPECT_EQ(lines[1], "chcp 65001 >nul");
    // With the code page line removed, both kinds of text have the same four opening lines and the
    // indexes below serve for both.
    lines.erase(lines.begin() + 1);
  }
  EXPECT_EQ(lines[1], "Echo Created with Parvex.");
  EXPECT_EQ(lines[2], "Echo.");
  EXPECT_EQ(lines[3], "Echo Reading source files...");
  EXPECT_EQ(lines[lines.size() - 3], "Echo.");
  EXPECT_EQ(lines[lines.size() - 2], "Echo Finished writing " + echoedSource);
  EXPECT_EQ(lines.back(), "PAUSE");
  // If a UTF-8 text had only eight lines, seven remain here and both iterators meet at index 4.
  // The result is then empty, which ExpectCopyLayout reports.
  return {lines.begin() + 4, lines.end() - 3};
}

// Checks that the copy lines join pieces 1..n of writtenBase, in order and each once, into the
// target; that a line is longer than the limit only when it holds a single piece; and that every
// line but the last is as full as the limit allows.
void ExpectCopyLayout(const std::vector<std::string>& copyLines, const std::string& quote,
                      const std::string& writtenBase, const std::string& writtenSource,
                      std::int32_t n) {
  // A failed ASSERT leaves only this helper, so the caller goes on with its next case.
  ASSERT_FALSE(copyLines.empty());
  const std::string target = quote + writtenSource + quote;
  std::vector<std::string> listed;
  // For each copy line, the index in listed of its first piece; the fullness check at the end uses
  // it to find the piece that was pushed to the next line.
  std::vector<std::size_t> firstOfLine;
  for (std::size_t i = 0; i < copyLines.size(); ++i) {
    const std::string& line = copyLines[i];
    SCOPED_TRACE(line);
    std::string pieces;
    // The first line creates the target from its pieces, so the target comes last. Later lines
    // name the target first and no destination, which makes copy append the pieces to the file
    // already begun.
    if (i == 0) {
      ASSERT_TRUE(StartsWith(line, "copy /b "));
      ASSERT_TRUE(EndsWith(line, " " + target));
      // Drops the 8 bytes of "copy /b " in front, and the space and target at the end.
      pieces = line.substr(8, line.size() - 8 - 1 - target.size());
    } else {
      const std::string lead = "copy /b " + target + " + ";
      ASSERT_TRUE(StartsWith(line, lead));
      pieces = line.substr(lead.size());
    }
    firstOfLine.push_back(listed.size());
    const std::vector<std::string> onLine = SplitOnPlus(pieces);
    // Only a line that could not be made shorter may pass the limit, and that is one with a single
    // piece.
    if (line.size() > kMaxBatchLineBytes) {
      EXPECT_EQ(onLine.size(), 1U) << "a line past the limit holds more than one piece";
    }
    listed.insert(listed.end(), onLine.begin(), onLine.end());
  }
  // Comparing the whole list catches a missing, repeated or misplaced piece, including one lost
  // where two lines meet.
  std::vector<std::string> expected;
  for (std::int32_t k = 1; k <= n; ++k) {
    expected.push_back(quote + writtenBase + Number(k) + quote);
  }
  EXPECT_EQ(listed, expected);
  // One more piece costs its own length plus 3 for " + ", on the first line as on the later ones.
  // With eight unquoted msie301 pieces, the first line holds seven in 115 bytes, and 115 + 3 + 11
  // = 129 is past 127. The last line is left out because it holds whatever remains.
  for (std::size_t i = 0; i + 1 < copyLines.size(); ++i) {
    const std::string& nextPiece = listed[firstOfLine[i + 1]];
    EXPECT_GT(copyLines[i].size() + 3 + nextPiece.size(), kMaxBatchLineBytes)
        << "line " << i << " had room for " << nextPiece;
  }
}

TEST(BatchTextTest, WorkedExamplesByteForByte) {
  // Lines end in CR LF, except that nothing follows the closing PAUSE.
  const std::string head =
      "@Echo off\r\nEcho Created with Parvex.\r\nEcho.\r\nEcho Reading source files...\r\n";
  const std::string tail = "\r\nEcho.\r\nEcho Finished writing msie301.zip\r\nPAUSE";
  const struct {
    BatchForm form;
    std::string expected;
    // Counted apart from the expected text. For Windows 95: 75 bytes of head, 67 of copy line and
    // 49 of tail make 191. The MS-DOS copy line lacks eight quotes, giving 183.
    std::size_t bytes;
  } cases[] = {
      {kWin95,
       head + R"(copy /b "msie301.001" + "msie301.002" + "msie301.003" "msie301.zip")" + tail, 191},
      {kDos, head + "copy /b msie301.001 + msie301.002 + msie301.003 msie301.zip" + tail, 183},
  };
  for (const auto& c : cases) {
    const std::string text = RecombineBatchText(c.form, "msie301.", "msie301.zip", 3);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(text.size(), c.bytes);
  }
}

// A '%' is doubled on both lines, even inside quotes, because the batch interpreter expands
// percent signs there too and reads "%%" as one.
TEST(BatchTextTest, NamesAreEscapedSoTheyStayNames) {
  const struct {
    BatchForm form;
    const char* base;
    const char* source;
    const char* copyLine;
    const char* echoLine;
  } cases[] = {
      {kWin95, "msie301.", "msie301.zip", R"(copy /b "msie301.001" + "msie301.002" "msie301.zip")",
       "Echo Finished writing msie301.zip"},
      {kDos, "msie301.", "msie301.zip", "copy /b msie301.001 + msie301.002 msie301.zip",
       "Echo Finished writing msie301.zip"},
      {kWin95, "100%.", "100%.zip", R"(copy /b "100%%.001" + "100%%.002" "100%%.zip")",
       "Echo Finished writing 100%%.zip"},
      {kDos, "100%.", "100%.zip", "copy /b 100%%.001 + 100%%.002 100%%.zip",
       "Echo Finished writing 100%%.zip"},
      // Quotes protect '&' and '^' on the copy line; the echo line needs carets.
      {kWin95, "a&b^c.", "a&b^c.zip", R"(copy /b "a&b^c.001" + "a&b^c.002" "a&b^c.zip")",
       "Echo Finished writing a^&b^^c.zip"},
      {kWin95, "my file.", "x%&^.zip", R"(copy /b "my file.001" + "my file.002" "x%%&^.zip")",
       "Echo Finished writing x%%^&^^.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const std::vector<std::string> lines =
        properties::BatchLines(RecombineBatchText(c.form, c.base, c.source, 2));
    // Two pieces fit on one copy line, so there are exactly eight lines: index 4 is the copy line
    // and index 6 the line echoing the source name.
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[4], c.copyLine);
    EXPECT_EQ(lines[6], c.echoLine);
  }
}

// RecombineBatchText is expected to write 1001 pieces in the MS-DOS form as well; the limit of 999
// is enforced by CheckBatchNames, which is not called here.
TEST(BatchTextTest, PiecesFrom1000OnHaveFourDigits) {
  const std::vector<std::string> copyLines =
      CopyLinesOf(RecombineBatchText(kDos, "msie301.", "msie301.zip", 1001), "msie301.zip");
  // CopyLinesOf returns an empty vector for a text that is too short, and back() must not be
  // called on that.
  ASSERT_FALSE(copyLines.empty());
  EXPECT_TRUE(EndsWith(copyLines.back(), " + msie301.1000 + msie301.1001")) << copyLines.back();
}

TEST(BatchTextTest, LongCopyCommandsAreSpreadOverLinesWithinTheLimitWhereverTheNamesAllow) {
  // 104 bytes with the point, so a quoted piece takes 109. A continuation to "s.zip" is then 8 + 7
  // + 3 + 109 = 127 bytes.
  const std::string longBase = std::string(103, 'b') + ".";
  // One byte more: the first line still fits with 8 + 110 + 1 + 7 = 126, but a continuation needs
  // 128.
  const std::string tooLongBase = std::string(104, 'b') + ".";
  // The quoted target alone takes 112 bytes, so even a first line with one 13-byte piece comes to
  // 8 + 13 + 1 + 112 = 134.
  const std::string longSource = std::string(106, 's') + ".zip";
  // With a four-digit number the piece name is 255 bytes long, as is longestSource.
  const std::string longestBase = std::string(250, 'b') + ".";
  const std::string longestSource = std::string(251, 's') + ".zip";
  const struct {
    BatchForm form;
    std::string base;
    std::string source;
    std::int32_t n;
    // Pins the point where a second line begins. Quoted msie301 names give 115 bytes for 6 pieces
    // and 131 for 7; unquoted ones give 115 for 7 and 129 for 8.
    bool oneCopyLine;
    // The base as it must stand in the file, with '%' doubled but without quotes. Doubling counts
    // towards the line length: 120 percent signs take 240 bytes.
    std::string writtenBase;
    std::string writtenSource;
  } cases[] = {
      {kWin95, "msie301.", "msie301.zip", 6, true, "msie301.", "msie301.zip"},
      {kWin95, "msie301.", "msie301.zip", 7, false, "msie301.", "msie301.zip"},
      {kWin95, "msie301.", "msie301.zip", 50, false, "msie301.", "msie301.zip"},
      {kWin95, "msie301.", "msie301.zip", 1200, false, "msie301.", "msie301.zip"},
      {kDos, "msie301.", "msie301.zip", 6, true, "msie301.", "msie301.zip"},
      {kDos, "msie301.", "msie301.zip", 7, true, "msie301.", "msie301.zip"},
      {kDos, "msie301.", "msie301.zip", 8, false, "msie301.", "msie301.zip"},
      {kDos, "msie301.", "msie301.zip", 50, false, "msie301.", "msie301.zip"},
      {kDos, "msie301.", "msie301.zip", 1200, false, "msie301.", "msie301.zip"},
      {kWin95, "50%.", "50%.zip", 50, false, "50%%.", "50%%.zip"},
      {kDos, "50%.", "50%.zip", 50, false, "50%%.", "50%%.zip"},
      // Lines filled to exactly 127 bytes: continuations here, the first copy line below.
      {kWin95, "msie301.", "s.zip", 50, false, "msie301.", "s.zip"},
      {kWin95, "msie301.", "abc.zip", 50, false, "msie301.", "abc.zip"},
      // The longest base that still fits: one piece per line, continuations of 127 bytes.
      {kWin95, longBase, "s.zip", 3, false, longBase, "s.zip"},
      // Past it, each line that cannot stay within the limit holds one piece.
      {kWin95, tooLongBase, "s.zip", 3, false, tooLongBase, "s.zip"},
      {kWin95, "msie301.", longSource, 50, false, "msie301.", longSource},
      {kWin95, longestBase, longestSource, 1001, false, longestBase, longestSource},
      {kWin95, std::string(120, '%') + ".", "s.zip", 2, false, std::string(240, '%') + ".",
       "s.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form == kWin95 ? "Windows95 " : "MsDos ") + c.base + " " +
                 std::to_string(c.n));
    const std::string quote = c.form == kWin95 ? "\"" : "";
    const std::vector<std::string> copyLines =
        CopyLinesOf(RecombineBatchText(c.form, c.base, c.source, c.n), c.writtenSource);
    EXPECT_EQ(copyLines.size() == 1, c.oneCopyLine);
    ExpectCopyLayout(copyLines, quote, c.writtenBase, c.writtenSource, c.n);
  }
}

TEST(BatchTextTest, NamesBeyondAsciiAreWrittenInBytesTheDestinationReads) {
  const std::string utf8Nihon = "\xe6\x97\xa5\xe6\x9c\xac";  // two CJK characters
  const struct {
    BatchForm form;
    std::string base;
    std::string source;
    // True when the text must switch to code page 65001 and keep its names in UTF-8; false when
    // the names are written in single-byte OEM codes.
    bool utf8;
    std::string writtenBase;
    std::string writtenSource;
  } cases[] = {
      // The same bytes in code pages 437 and 850: no code page line.
      {kWin95, "caf\xc3\xa9.", "caf\xc3\xa9.zip", false, "caf\x82.", "caf\x82.zip"},
      {kDos, "caf\xc3\xa9.", "caf\xc3\xa9.zip", false, "caf\x82.", "caf\x82.zip"},
      {kWin95, "\xc3\x9f\xc3\xb1\xc3\x86.", "na\xc3\xafve.zip", false, "\xe1\xa4\x92.",
       "na\x8bve.zip"},
      // In 437 at one byte and in 850 at another: UTF-8 for Windows, 437 for MS-DOS.
      {kWin95, "\xc2\xa2.", "x.zip", true, "\xc2\xa2.", "x.zip"},
      {kDos, "\xc2\xa2.", "x.zip", false, "\x9b.", "x.zip"},
      // Not in 437.
      {kWin95, "x.", "\xc3\xb8.zip", true, "x.", "\xc3\xb8.zip"},
      {kWin95, utf8Nihon + ".", utf8Nihon + ".zip", true, utf8Nihon + ".", utf8Nihon + ".zip"},
      // One file, one code page: a name that fits the OEM pages goes in UTF-8 beside one that
      // does not.
      {kWin95, "caf\xc3\xa9.", utf8Nihon + ".zip", true, "caf\xc3\xa9.", utf8Nihon + ".zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form == kWin95 ? "Windows95 " : "MsDos ") + c.base + " " + c.source);
    const std::string quote = c.form == kWin95 ? "\"" : "";
    const std::string text = RecombineBatchText(c.form, c.base, c.source, 3);
    const std::vector<std::string> copyLines = CopyLinesOf(text, c.writtenSource, c.utf8);
    ExpectCopyLayout(copyLines, quote, c.writtenBase, c.writtenSource, 3);
    // Three of these short names fit on one copy line, so the code page line is the only thing
    // that can change the count.
    EXPECT_EQ(properties::BatchLines(text).size(), c.utf8 ? 9U : 8U);
  }
}

TEST(BatchTextTest, TheLineGeneratorGivesTheLinesOfTheText) {
  // One and two pieces give a single copy line, 50 need several, and 1001 reach four-digit
  // numbers.
  for (const std::int32_t n : {1, 2, 50, 1001}) {
    SCOPED_TRACE(n);
    // The base lies outside the OEM pages, so the code page line is part of the comparison too.
    RecombineBatchLines lines(kWin95, "\xe6\x97\xa5.", "msie301.zip", n);
    std::vector<std::string> given;
    // The loop ends at an optional without a value; a line that is merely empty would not stop it.
    while (std::optional<std::string> line = lines.Next()) {
      given.push_back(*line);
    }
    // The loop has already used up the first empty result, so this checks that a finished
    // generator stays finished.
    EXPECT_FALSE(lines.Next());
    EXPECT_EQ(given, properties::BatchLines(
                         RecombineBatchText(kWin95, "\xe6\x97\xa5.", "msie301.zip", n)));
  }
}

TEST(BatchTextTest, CheckBatchNamesRefusesWhatTheDestinationCannotReadAndSaysWhy) {
  // The same length as tooLongBase above, whose continuations pass 127 bytes; such names must
  // still be accepted in the Windows 95 form.
  const std::string b105 = std::string(104, 'b') + ".";
  const std::string s255 = std::string(251, 's') + ".zip";
  // The advice depends on which name is at fault: an output name can be chosen anew, while the
  // file to split has to be renamed first.
  const std::string windowsOnly = "choose the Windows 95 form or a different output name.";
  const std::string renameOrWindows =
      "choose the Windows 95 form or rename the file to split before splitting it.";
  const struct {
    BatchForm form;
    std::string base;
    std::string source;
    std::int32_t n;
    std::string refusal;  // the explanation line; empty when accepted
  } cases[] = {
      {kWin95, "msie301.", "msie301.zip", 3, ""},
      {kDos, "msie301.", "msie301.zip", 3, ""},
      {kWin95, "my file.", "a&b^c%.zip", 3, ""},
      {kDos, "100%.", "100%.zip", 3, ""},
      {kDos, "abcdefg.", "x.zip", 999, ""},
      // Names too long for 127-byte lines are written in longer lines.
      {kWin95, b105, "s.zip", 3, ""},
      {kWin95, b105, "s.zip", 1000, ""},
      {kWin95, "x.", s255, 3, ""},
      {kWin95, s255.substr(0, 252), s255, 1001, ""},
      // Beyond ASCII: characters count, not bytes.
      {kWin95, "caf\xc3\xa9.", "caf\xc3\xa9.zip", 3, ""},
      {kDos, "caf\xc3\xa9.", "caf\xc3\xa9.zip", 3, ""},
      {kDos, "caf\xc3\xa9xy.", "x.zip", 3, ""},
      {kWin95, "\xe6\x97\xa5.", "\xe6\x97\xa5.zip", 3, ""},
      {kDos, "\xe6\x97\xa5.", "x.zip", 3,
       "The output name holds \"\xe6\x97\xa5\", which MS-DOS cannot write (it reads code page "
       "437); " +
           windowsOnly},
      {kDos, "x.", "\xc3\xb8.zip", 3,
       "The name of the file to split holds \"\xc3\xb8\", which MS-DOS cannot write (it reads code "
       "page 437); " +
           renameOrWindows},
      // Refused in both forms, naming the character.
      {kWin95, "a\x01.", "x.zip", 3,
       "The output name holds the control character 1, which Windows and MS-DOS do not allow in "
       "file names; choose a different output name."},
      {kWin95, "x.", "a\tb.zip", 3,
       "The name of the file to split holds a tab, which Windows and MS-DOS do not allow in file "
       "names; rename the file to split before splitting it."},
      {kDos, "x.", "two\nlines.zip", 3,
       "The name of the file to split holds a line break, which Windows and MS-DOS do not allow in "
       "file names; rename the file to split before splitting it."},
      {kWin95, "x.", "a\x7f.zip", 3,
       "The name of the file to split holds the control character 127, which a batch file cannot "
       "hold; rename the file to split before splitting it."},
      {kWin95, "a\"b.", "x.zip", 3,
       "The output name holds a quotation mark (\"), which Windows and MS-DOS do not allow in file "
       "names; choose a different output name."},
      {kDos, "x.", "a\"b.zip", 3,
       "The name of the file to split holds a quotation mark (\"), which Windows and MS-DOS do not "
       "allow in file names; rename the file to split before splitting it."},
      {kWin95, "a<b.", "x.zip", 3,
       "The output name holds \"<\", which Windows and MS-DOS do not allow in file names; choose a "
       "different output name."},
      {kWin95, "x.", "a>b.zip", 3,
       "The name of the file to split holds \">\", which Windows and MS-DOS do not allow in file "
       "names; rename the file to split before splitting it."},
      {kDos, "a|b.", "x.zip", 3,
       "The output name holds \"|\", which Windows and MS-DOS do not allow in file names; choose a "
       "different output name."},
      {kWin95, "x.", "a:b.zip", 3,
       "The name of the file to split holds \":\", which Windows and MS-DOS do not allow in file "
       "names; rename the file to split before splitting it."},
      {kWin95, "x.", "caf\xe9.zip", 3,
       "The name of the file to split is not UTF-8 text (it holds the byte 0xE9), so the batch "
       "file cannot name it on the destination; rename the file to split before splitting it."},
      {kDos, "\xff.", "x.zip", 3,
       "The output name is not UTF-8 text (it holds the byte 0xFF), so the batch file cannot name "
       "it on the destination; choose a different output name."},
      // The MS-DOS form alone.
      {kDos, "my file.", "x.zip", 3,
       "The output name holds a space, which names in an MS-DOS batch file cannot hold; " +
           windowsOnly},
      {kDos, "x.", "a&b.zip", 3,
       "The name of the file to split holds \"&\", which names in an MS-DOS batch file cannot "
       "hold; " +
           renameOrWindows},
      {kDos, "a^b.", "x.zip", 3,
       "The output name holds \"^\", which names in an MS-DOS batch file cannot hold; " +
           windowsOnly},
      {kDos, "abcdefgh.", "x.zip", 3,
       "The name is too long for an MS-DOS batch file; choose the Windows 95 form or a shorter "
       "output name."},
      {kDos, "x.", "x.zip", 1000,
       "An MS-DOS batch file can join at most 999 pieces; choose the Windows 95 form or larger "
       "pieces."},
      // DOS's 8.3 names only; the longest of them, all doubled '%', still fit every line.
      {kDos, "%%%%%%%.", "%%%%%%%%.%%%", 999, ""},
      {kDos, "x.", "abcdefghi.zip", 3,
       "The name of the file to split is not one MS-DOS can hold (one to eight characters, then at "
       "most a point and three more); " +
           renameOrWindows},
      {kDos, "x.", "report.zipx", 3,
       "The name of the file to split is not one MS-DOS can hold (one to eight characters, then at "
       "most a point and three more); " +
           renameOrWindows},
      {kDos, ".bashrc.", "x.zip", 3,
       "The output name is not one MS-DOS can hold (one to seven characters before its point, and "
       "no point before them); " +
           windowsOnly},
      {kDos, "x.", "a[1].zip", 3,
       "The name of the file to split holds \"[\", which names in an MS-DOS batch file cannot "
       "hold; " +
           renameOrWindows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form == kWin95 ? "Windows95 " : "MsDos ") + c.base + " | " +
                 c.source + " | " + std::to_string(c.n));
    if (!c.refusal.empty()) {
      // Written as try and catch because the wording is checked as well as the type; reaching the
      // line after the call means the names were wrongly accepted.
      try {
        CheckBatchNames(c.form, c.base, c.source, c.n);
        ADD_FAILURE() << "accepted";
      } catch (const FileError& error) {
        // The message is a heading, a carriage return and the explanation. The advice passed as
        // second argument must not show up, since the expected text ends with the refusal's own.
        EXPECT_EQ(FailureMessage(error, "Please choose a different file."),
                  "Error 64: Bad file name\r" + c.refusal);
      }
      // Refused names are not passed on to RecombineBatchText.
      continue;
    }
    EXPECT_NO_THROW(CheckBatchNames(c.form, c.base, c.source, c.n));
    // Only the MS-DOS form promises that accepted names keep every line within the limit. Its
    // longest names, all '%', double to 18 bytes for a piece and 23 for the target, so a
    // continuation with one piece takes 8 + 23 + 3 + 18 = 52 bytes. Accepted Windows 95 names may
    // give longer lines.
    if (c.form == kDos) {
      for (const std::string& line :
           properties::BatchLines(RecombineBatchText(c.form, c.base, c.source, c.n))) {
        EXPECT_LE(line.size(), kMaxBatchLineBytes) << line;
      }
    }
  }
}

}  // namespace
}  // namespace parvex
