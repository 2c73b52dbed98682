// The naming, the split plan and the batch text over many drawn inputs with a fixed seed. The
// checks are those that fuzz/ runs under libFuzzer.
#include "fuzz/Properties.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace parvex {
namespace {

using properties::Problem;

// The engine's raw numbers, not a distribution, so that every library draws the same inputs.
class Draw {
 public:
  explicit Draw(std::uint32_t seed) : engine_(seed) {}

  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }

  // Up to maxLength characters of the alphabet, each whole; a byte of the alphabet that is not
  // part of UTF-8 is drawn as itself.
  std::string Text(std::string_view alphabet, std::size_t maxLength) {
    const std::u32string characters = DecodeUtf8(alphabet);
    std::u32string text(Below(static_cast<std::uint32_t>(maxLength) + 1), U' ');
    for (char32_t& c : text)
      c = characters[Below(static_cast<std::uint32_t>(characters.size()))];
    return EncodeUtf8(text);
  }

  std::int32_t Size() {
    static constexpr std::int32_t kEdges[] = {0,       1,       2,          32766,      32767,
                                              32768,   65534,   1457663,    1457664,    1457665,
                                              2915328, 3000000, 1073741824, 2147483646, 2147483647};
    if (Below(3) == 0)
      return kEdges[Below(std::size(kEdges))];
    // Small and large alike: a random number of random bits.
    return static_cast<std::int32_t>(engine_() >> (1 + Below(31)));
  }

 private:
  std::mt19937 engine_;
};

// Letters, the separators of both styles, points, everything a batch line treats specially, and
// letters beyond ASCII: in both OEM code pages at one byte (e acute), in both at different bytes
// (cent), in 850 only (o slash), in neither (a CJK character), and a Latin-1 byte.
constexpr std::string_view kNameAlphabet =
    "ab.\\/:  %&^\"+,;=*?|<>()!~\t\n\r\x7f\xc3\xa9\xc2\xa2\xc3\xb8\xe6\x97\xa5\xe9";

// What names in the Windows 95 form can hold: letters, points, the characters that are escaped.
constexpr std::string_view kWritableAlphabet = "abcd.%~()!&^ \xc3\xa9\xc2\xa2\xc3\xb8\xe6\x97\xa5";

std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte >= 127) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

TEST(PropertyTest, BasePathEndsWithAPointAndKeepsTheFolders) {
  Draw draw(20261218);
  for (int i = 0; i < 20000; ++i) {
    const PathStyle style = draw.Below(2) == 0 ? PathStyle::Windows : PathStyle::Posix;
    const std::string path = draw.Text(kNameAlphabet, 40);
    if (const Problem problem = properties::CheckNaming(path, style)) {
      FAIL() << *problem << " for " << Shown(path);
    }
  }
}

TEST(PropertyTest, MsDosIsOfferedOnlyForNamesItsBatchTextTakes) {
  Draw draw(8);
  for (int i = 0; i < 20000; ++i) {
    const std::string outputName = draw.Text(kNameAlphabet, 14);
    const std::string sourcePath = draw.Text(kNameAlphabet, 14);
    const std::int32_t pieceCount =
        draw.Below(4) == 0 ? 990 + std::int32_t(draw.Below(20)) : 1 + std::int32_t(draw.Below(40));
    const std::string basePath = DeriveBasePath(outputName);
    if (const Problem problem = properties::CheckDosRule(basePath, sourcePath, pieceCount)) {
      FAIL() << *problem << " for " << Shown(basePath) << " | " << Shown(sourcePath) << " | "
             << pieceCount;
    }
  }
}

TEST(PropertyTest, PlanFiguresAddUpToTheFileSize) {
  Draw draw(1457664);
  for (int i = 0; i < 200000; ++i) {
    const std::int32_t fileSize = draw.Size();
    std::int32_t requested = draw.Size();
    if (requested == 0)
      requested = 1;
    if (const Problem problem = properties::CheckPlan(fileSize, requested)) {
      FAIL() << *problem << " for " << fileSize << " and " << requested;
    }
    if (const Problem problem = properties::CheckChunks(requested)) {
      FAIL() << *problem << " for " << requested;
    }
  }
}

TEST(PropertyTest, BatchTextOfAcceptedNamesIsSoundAndOthersAreRefused) {
  Draw draw(32767);
  static constexpr std::int32_t kCounts[] = {1, 2, 3, 6, 7, 8, 50, 999, 1000, 1001};
  for (int i = 0; i < 4000; ++i) {
    const BatchForm form = draw.Below(2) == 0 ? BatchForm::Windows95 : BatchForm::MsDos;
    // Every other draw from characters that a batch file can hold, so that most are written.
    const std::string_view alphabet = i % 2 == 0 ? kNameAlphabet : kWritableAlphabet;
    const std::string baseName = FinalComponent(DeriveBasePath(draw.Text(alphabet, 30)));
    std::string sourceName = FinalComponent(draw.Text(alphabet, 30));
    if (sourceName.empty())
      sourceName = "x";
    // Names of plain letters, long enough to fill lines, now and then.
    if (draw.Below(4) == 0) {
      const std::string letters(draw.Below(260), 'n');
      sourceName = letters + ".zip";
    }
    const std::int32_t pieceCount = draw.Below(10) == 0 ? kCounts[draw.Below(std::size(kCounts))]
                                                        : 1 + std::int32_t(draw.Below(30));
    if (const Problem problem = properties::CheckBatch(form, baseName, sourceName, pieceCount)) {
      FAIL() << *problem << " for " << (form == BatchForm::MsDos ? "MS-DOS " : "Windows 95 ")
             << Shown(baseName) << " | " << Shown(sourceName) << " | " << pieceCount;
    }
  }
}

TEST(PropertyTest, TextBoxesGiveBackTheBytesTheyWereGiven) {
  Draw draw(0xDC80);
  for (int i = 0; i < 20000; ++i) {
    std::string bytes(draw.Below(24), '\0');
    for (char& c : bytes) {
      // Mostly the bytes of UTF-8 forms, so that valid, broken and overlong forms all come up.
      static constexpr unsigned char kBytes[] = {'a',  0x80, 0xbf, 0xc0, 0xc3, 0xa9, 0xe0,
                                                 0xed, 0xa0, 0xf0, 0xf4, 0x90, 0xff, 0x00};
      c = static_cast<char>(draw.Below(3) == 0 ? draw.Below(256)
                                               : kBytes[draw.Below(std::size(kBytes))]);
    }
    if (const Problem problem = properties::CheckTextRoundTrip(bytes)) {
      FAIL() << *problem << " for " << Shown(bytes);
    }
  }
  // Valid forms still read as their characters.
  EXPECT_EQ(DecodeUtf8("caf\xc3\xa9"), U"caf\u00e9");
  EXPECT_EQ(DecodeUtf8("\xf0\x9f\x98\x80"), U"\U0001F600");
}

// Names that a command interpreter or a Windows folder would read as something else.
TEST(PropertyTest, NamesThatWouldChangeTheCopyCommandAreRefused) {
  const struct {
    BatchForm form;
    const char* base;
    const char* source;
  } cases[] = {
      {BatchForm::Windows95, "*.", "x.zip"},     // copy expands wildcards, even in quotes
      {BatchForm::Windows95, "x.", "a?.zip"},    //
      {BatchForm::Windows95, "a\\b.", "x.zip"},  // a folder on Windows
      {BatchForm::Windows95, "x.", "c:x.zip"},   // a drive, or a stream of a file
      {BatchForm::MsDos, "a,b.", "x.zip"},       // ',', ';' and '=' end a bare name
      {BatchForm::MsDos, "x.", "a;b.zip"},       //
      {BatchForm::MsDos, "a=b.", "x.zip"},       //
      {BatchForm::MsDos, "a+b.", "x.zip"},       // '+' joins two files
      {BatchForm::MsDos, "x.", "a+b.zip"},       //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " | " + c.source);
    try {
      CheckBatchNames(c.form, c.base, c.source, 3);
      ADD_FAILURE() << "accepted";
    } catch (const FileError& refusal) {
      EXPECT_EQ(refusal.number(), 64);
    }
  }
  // Quotes keep these whole, so the Windows 95 form takes them.
  for (const char* name : {"a,b.", "a;b.", "a=b.", "a+b."}) {
    SCOPED_TRACE(name);
    EXPECT_NO_THROW(CheckBatchNames(BatchForm::Windows95, name, "x.zip", 3));
    EXPECT_FALSE(MsDosFormAllowed(std::string("/data/") + name, "/data/x.zip", 3));
  }
}

// The batch check itself must notice each way a text can go wrong.
TEST(PropertyTest, TheBatchCheckCatchesBrokenTexts) {
  const std::string good = RecombineBatchText(BatchForm::Windows95, "msie301.", "msie301.zip", 3);
  ASSERT_FALSE(
      properties::CheckBatchText(good, BatchForm::Windows95, "msie301.", "msie301.zip", 3));
  const auto replaced = [&good](std::string_view from, std::string_view to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string copy = R"(copy /b "msie301.001" + "msie301.002" + "msie301.003" "msie301.zip")";
  const struct {
    const char* name;
    std::string text;
    BatchForm form;
  } broken[] = {
      {"a lone percent", replaced("msie301.002", "msie%301.002"), BatchForm::Windows95},
      {"an unquoted ampersand", replaced("writing msie301", "writing ms&ie301"),
       BatchForm::Windows95},
      {"a caret in the bare form", replaced(copy, "copy /b m^sie301.001"), BatchForm::MsDos},
      {"a line too long", replaced(copy, copy + std::string(127 - copy.size() + 1, ' ')),
       BatchForm::Windows95},
      {"a piece left out", replaced(R"( + "msie301.002")", ""), BatchForm::Windows95},
      {"pieces out of order",
       replaced(R"("msie301.001" + "msie301.002")", R"("msie301.002" + "msie301.001")"),
       BatchForm::Windows95},
      {"a wildcard", replaced("msie301.003", "msie301.00?"), BatchForm::Windows95},
      {"a name cut by a comma",
       replaced(copy,
                "copy /b msie,301.001 + msie301.002 + msie301.003 "
                "msie301.zip"),
       BatchForm::MsDos},
      {"a target left out", replaced(R"( "msie301.zip")", ""), BatchForm::Windows95},
      {"a line end after PAUSE", good + "\r\n", BatchForm::Windows95},
      {"a continuation that starts afresh",
       replaced(copy, R"(copy /b "msie301.001" + "msie301.002" "msie301.zip")"
                      "\r\n" +
                          std::string(R"(copy /b "msie301.003")")),
       BatchForm::Windows95},
  };
  for (const auto& c : broken) {
    EXPECT_TRUE(properties::CheckBatchText(c.text, c.form, "msie301.", "msie301.zip", 3)) << c.name;
  }
  EXPECT_TRUE(properties::CheckBatchText(replaced("@Echo off", "@Echo off\r\nchcp 65001 >nul"),
                                         BatchForm::Windows95, "msie301.", "msie301.zip", 3))
      << "a code page line for ASCII names";

  // Names beyond ASCII in the bytes of the wrong code page.
  const std::string cafe = "caf\xc3\xa9.";
  const std::string oemText = RecombineBatchText(BatchForm::Windows95, cafe, "x.zip", 3);
  ASSERT_FALSE(properties::CheckBatchText(oemText, BatchForm::Windows95, cafe, "x.zip", 3));
  const auto utf8Text = [&](std::string text) {
    for (std::size_t at = text.find('\x82'); at != std::string::npos; at = text.find('\x82'))
      text.replace(at, 1, "\xc3\xa9");
    return text;
  };
  EXPECT_TRUE(properties::CheckBatchText(utf8Text(oemText), BatchForm::Windows95, cafe, "x.zip", 3))
      << "UTF-8 names without the code page line";
  const std::string cent = "\xc2\xa2.";
  const std::string centText = RecombineBatchText(BatchForm::Windows95, cent, "x.zip", 3);
  ASSERT_FALSE(properties::CheckBatchText(centText, BatchForm::Windows95, cent, "x.zip", 3));
  EXPECT_TRUE(properties::CheckBatchText(RecombineBatchText(BatchForm::MsDos, cent, "x.zip", 3),
                                         BatchForm::Windows95, cent, "x.zip", 3))
      << "code page 437 bytes that 850 reads as another letter";
}

}  // namespace
}  // namespace parvex
