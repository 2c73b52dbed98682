#include "fuzz/Properties.h"
#include "split/BatchText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "split/FileError.h"

namespace parvex {
namespace {

constexpr BatchForm kWin95 = BatchForm::Windows95;
constexpr BatchForm kDos = BatchForm::MsDos;

std::vector<std::string> SplitOnPlus(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end = text.find(" + "); end != std::string::npos;
       end = text.find(" + ", start)) {
    parts.push_back(text.substr(start, end - start));
    start = end + 3;
  }
  parts.push_back(text.substr(start));
  return parts;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Number(std::int32_t k) {
  std::string digits = std::to_string(k);
  return digits.size() < 3 ? std::string(3 - digits.size(), '0') + digits : digits;
}

// The copy lines of a batch text, after checking the fixed lines around them.
std::vector<std::string> CopyLinesOf(const std::string& text, const std::string& echoedSource) {
  const std::vector<std::string> lines = properties::BatchLines(text);
  if (lines.size() < 8) {
    ADD_FAILURE() << "only " << lines.size() << " lines";
    return {};
  }
  EXPECT_EQ(lines[0], "@Echo off");
  EXPECT_EQ(lines[1], "Echo Created with Parvex.");
  EXPECT_EQ(lines[2], "Echo.");
  EXPECT_EQ(lines[3], "Echo Reading source files...");
  EXPECT_EQ(lines[lines.size() - 3], "Echo.");
  EXPECT_EQ(lines[lines.size() - 2], "Echo Finished writing " + echoedSource);
  EXPECT_EQ(lines.back(), "PAUSE");
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), kMaxBatchLineBytes) << line;
  }
  return {lines.begin() + 4, lines.end() - 3};
}

// Checks that the copy lines join pieces 1..n of writtenBase, in order and each once, into the
// target, and that every line but the last is as full as the limit allows.
void ExpectCopyLayout(const std::vector<std::string>& copyLines, const std::string& quote,
                      const std::string& writtenBase, const std::string& writtenSource,
                      std::int32_t n) {
  ASSERT_FALSE(copyLines.empty());
  const std::string target = quote + writtenSource + quote;
  std::vector<std::string> listed;
  std::vector<std::size_t> firstOfLine;
  for (std::size_t i = 0; i < copyLines.size(); ++i) {
    const std::string& line = copyLines[i];
    SCOPED_TRACE(line);
    std::string pieces;
    if (i == 0) {
      ASSERT_TRUE(StartsWith(line, "copy /b "));
      ASSERT_TRUE(EndsWith(line, " " + target));
      pieces = line.substr(8, line.size() - 8 - 1 - target.size());
    } else {
      const std::string lead = "copy /b " + target + " + ";
      ASSERT_TRUE(StartsWith(line, lead));
      pieces = line.substr(lead.size());
    }
    firstOfLine.push_back(listed.size());
    for (const std::string& piece : SplitOnPlus(pieces)) {
      listed.push_back(piece);
    }
  }
  std::vector<std::string> expected;
  for (std::int32_t k = 1; k <= n; ++k) {
    expected.push_back(quote + writtenBase + Number(k) + quote);
  }
  EXPECT_EQ(listed, expected);
  for (std::size_t i = 0; i + 1 < copyLines.size(); ++i) {
    const std::string& nextPiece = listed[firstOfLine[i + 1]];
    EXPECT_GT(copyLines[i].size() + 3 + nextPiece.size(), kMaxBatchLineBytes)
        << "line " << i << " had room for " << nextPiece;
  }
}

TEST(BatchTextTest, WorkedExamplesByteForByte) {
  const std::string head =
      "@Echo off\r\nEcho Created with Parvex.\r\nEcho.\r\nEcho Reading source files...\r\n";
  const std::string tail = "\r\nEcho.\r\nEcho Finished writing msie301.zip\r\nPAUSE";
  const struct {
    BatchForm form;
    std::string expected;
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
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[4], c.copyLine);
    EXPECT_EQ(lines[6], c.echoLine);
  }
}

TEST(BatchTextTest, PiecesFrom1000OnHaveFourDigits) {
  const std::vector<std::string> copyLines =
      CopyLinesOf(RecombineBatchText(kDos, "msie301.", "msie301.zip", 1001), "msie301.zip");
  ASSERT_FALSE(copyLines.empty());
  EXPECT_TRUE(EndsWith(copyLines.back(), " + msie301.1000 + msie301.1001")) << copyLines.back();
}

TEST(BatchTextTest, LongCopyCommandsAreSpreadOverLinesWithinTheLimit) {
  const std::string longBase = std::string(103, 'b') + ".";
  const struct {
    BatchForm form;
    std::string base;
    std::string source;
    std::int32_t n;
    bool oneCopyLine;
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

TEST(BatchTextTest, CheckBatchNamesRefusesNamesThatCannotBeWrittenSafely) {
  const std::string b103 = std::string(102, 'b') + ".";
  const std::string b104 = std::string(103, 'b') + ".";
  const std::string b105 = std::string(104, 'b') + ".";
  const std::string b108 = std::string(107, 'b') + ".";
  const std::string b109 = std::string(108, 'b') + ".";
  const struct {
    BatchForm form;
    std::string base;
    std::string source;
    std::int32_t n;
    bool refused;
  } cases[] = {
      {kWin95, "msie301.", "msie301.zip", 3, false},
      {kDos, "msie301.", "msie301.zip", 3, false},
      {kWin95, "caf\xe9.", "caf\xe9.zip", 3, false},
      {kWin95, "my file.", "a&b^c%.zip", 3, false},
      {kDos, "100%.", "100%.zip", 3, false},
      {kDos, "my file.", "x.zip", 3, true},
      {kDos, "x.", "a&b.zip", 3, true},
      {kDos, "a^b.", "x.zip", 3, true},
      {kWin95, "a\x01.", "x.zip", 3, true},
      {kWin95, "x.", "a\tb.zip", 3, true},
      {kDos, "a\x1f.", "x.zip", 3, true},
      {kWin95, "x.", "a\x7f.zip", 3, true},
      {kWin95, "a\"b.", "x.zip", 3, true},
      {kDos, "x.", "a\"b.zip", 3, true},
      {kWin95, "a<b.", "x.zip", 3, true},
      {kWin95, "x.", "a>b.zip", 3, true},
      {kDos, "a|b.", "x.zip", 3, true},
      {kWin95, "x.", "a|b.zip", 3, true},
      // Continuation line: copy /b "s.zip" + "<base>003" reaches 127 bytes at 104 characters.
      {kWin95, b104, "s.zip", 3, false},
      {kWin95, b105, "s.zip", 3, true},
      {kWin95, b104, "s.zip", 999, false},
      {kWin95, b104, "s.zip", 1000, true},
      {kWin95, b103, "s.zip", 1000, false},
      {kDos, b108, "s.zip", 3, false},
      {kDos, b109, "s.zip", 3, true},
      // Lengths count the bytes as written: a doubled '%' takes two.
      {kWin95, std::string(101, 'b') + "%.", "s.zip", 3, false},
      {kWin95, std::string(102, 'b') + "%.", "s.zip", 3, true},
      // The echo line: "Echo Finished writing " takes 22 of the 127 bytes.
      {kWin95, "x.", std::string(105, 's'), 3, false},
      {kWin95, "x.", std::string(106, 's'), 3, true},
      {kWin95, "x.", std::string(52, '&') + "s", 3, false},
      {kWin95, "x.", std::string(53, '&'), 3, true},
      {kDos, "x.", std::string(52, '%') + "s", 3, false},
      {kDos, "x.", std::string(53, '%'), 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form == kWin95 ? "Windows95 " : "MsDos ") + c.base + " | " +
                 c.source + " | " + std::to_string(c.n));
    if (c.refused) {
      try {
        CheckBatchNames(c.form, c.base, c.source, c.n);
        ADD_FAILURE() << "accepted";
      } catch (const FileError& error) {
        EXPECT_EQ(error.number(), 64);
        EXPECT_EQ(error.description(), "Bad file name");
      }
    } else {
      EXPECT_NO_THROW(CheckBatchNames(c.form, c.base, c.source, c.n));
      for (const std::string& line :
           properties::BatchLines(RecombineBatchText(c.form, c.base, c.source, c.n))) {
        EXPECT_LE(line.size(), kMaxBatchLineBytes) << line;
      }
    }
  }
}

}  // namespace
}  // namespace parvex
