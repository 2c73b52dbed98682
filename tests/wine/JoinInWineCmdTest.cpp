// The batch file where it runs: real files are split through the program on the headless backend,
// the source is removed, the batch file is run in wine's cmd with no input, and the rebuilt file
// must be the source byte for byte.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/frmMain.h"
#include "fuzz/Properties.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/Person.h"
#include "platform/posix/PosixFileTable.h"
#include "split/BatchText.h"
#include "split/Naming.h"
#include "support/TempFolder.h"

namespace parvex::testing {
namespace {

namespace fs = std::filesystem;

// wine takes the console's OEM code page from the locale: 437 for the US, 850 for Germany.
constexpr char kUs437[] = "en_US.UTF-8";
constexpr char kGerman850[] = "de_DE.UTF-8";

constexpr BatchForm kWin95 = BatchForm::Windows95;
constexpr BatchForm kDos = BatchForm::MsDos;

// The prefix CI shares through $WINEPREFIX, else one of the build's own.
std::string WinePrefix() {
  if (const char* shared = std::getenv("WINEPREFIX"); shared != nullptr && *shared != '\0')
    return shared;
  const std::string prefix = std::string(PARVEX_BINARY_DIR) + "/wine-prefix";
  if (!fs::exists(prefix + "/system.reg")) {
    const std::string prepare =
        "bash '" + std::string(PARVEX_SOURCE_DIR) + "/scripts/wine-prefix.sh' '" + prefix + "'";
    EXPECT_EQ(std::system((prepare + " >/dev/null").c_str()), 0) << prepare;
  }
  return prefix;
}

bool LocaleInstalled(const char* name) {
  locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
  if (locale == nullptr)
    return false;
  freelocale(locale);
  return true;
}

// Runs `cmd /c batch` in the folder under the locale, stdin from /dev/null so that PAUSE returns;
// gives what cmd printed.
std::string RunInWineCmd(const std::string& folder, const std::string& batch,
                         const std::string& locale) {
  const std::string prefix = WinePrefix();
  const std::string output = folder + "/../cmd-output.txt";
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || chdir(folder.c_str()) != 0)
      _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    setenv("LANG", locale.c_str(), 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    execlp("timeout", "timeout", "120", "wine", "cmd", "/c", batch.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 124) << "wine cmd ended with " << status;
  std::string printed = ReadFile(output);
  fs::remove(output);
  return printed;
}

std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// One split of a fresh file in a fresh folder, through the whole wizard as a person does it.
class Split {
 public:
  Split(const std::string& sourceName, std::int32_t pieceCount, BatchForm form,
        const std::string& outputName)
      : folder_(scratch_ / "files"), source_(folder_ + "/" + sourceName) {
    fs::create_directory(folder_);
    // Two bytes a piece and a last one of one byte, so that a lost or doubled byte shows.
    bytes_ = PatternBytes(2 * std::int64_t{pieceCount} - 1, static_cast<std::uint32_t>(pieceCount));
    WriteFile(source_, bytes_);
    desktop_.settings.values()["Parvex/Current Version/ShowSplash"] = "False";
    desktop_.drives.addDrive(scratch_.path(), {});
    if (pieceCount == 1) {
      WriteOnePiece(form, outputName);
      return;
    }
    program_ = std::make_unique<Program>(desktop_.services(toolkit_), files_);
    program_->Start();
    frmMain& main = program_->main();
    Next();
    person::Type(main.txtFTSName, source_);
    Next();
    person::Click(main.optExact);
    person::SelectAll(main.txtExact);
    person::Type(main.txtExact, "2");
    Next();
    if (!outputName.empty()) {
      person::SelectAll(main.txtFTSScript);
      person::Type(main.txtFTSScript, folder_ + "/" + outputName);
    }
    Next();
    basePath_ = main.job().BasePath;
    EXPECT_EQ(main.job().PieceCount, pieceCount);
    if (form == kDos) {
      EXPECT_TRUE(main.optDOS.enabled()) << "MS-DOS not offered";
      person::Click(main.optDOS);
    }
    Next();
    Next();
    EXPECT_EQ(main.lblDone.caption(), "Done!");
    EXPECT_EQ(toolkit_.shownMessages().size(), 0u);
  }

  bool DosOffered() const { return program_->main().optDOS.enabled(); }
  std::string batch() const { return ReadFile(BatchName(basePath_)); }

  // Removes the source, runs the batch under the locale and checks the rebuilt file and that
  // nothing else appeared.
  void ExpectJoinInWineCmd(const std::string& locale) {
    SCOPED_TRACE(locale);
    fs::remove(source_);
    std::set<std::string> expected = NamesIn(folder_);
    // wine quotes only arguments with blanks, so cmd would read a '&' in the batch file's own name
    // on its command line; a plain name runs the same text.
    fs::rename(BatchName(basePath_), folder_ + "/join.bat");
    const std::string printed = RunInWineCmd(folder_, "join.bat", locale);
    fs::rename(folder_ + "/join.bat", BatchName(basePath_));
    expected.insert(FinalComponent(source_));
    EXPECT_EQ(NamesIn(folder_), expected) << printed;
    ASSERT_TRUE(fs::exists(source_)) << printed;
    EXPECT_TRUE(ReadFile(source_) == bytes_) << "the rebuilt file differs from the source";
  }

 private:
  void Next() { person::Click(program_->main().cmdNext); }

  // The wizard never plans fewer than two pieces; the batch text is still made for one.
  void WriteOnePiece(BatchForm form, const std::string& outputName) {
    basePath_ = DeriveBasePath(outputName.empty() ? source_ : folder_ + "/" + outputName);
    WriteFile(PieceName(basePath_, 1), bytes_);
    CheckBatchNames(form, FinalComponent(basePath_), FinalComponent(source_), 1);
    WriteFile(BatchName(basePath_),
              RecombineBatchText(form, FinalComponent(basePath_), FinalComponent(source_), 1));
  }

  TempFolder scratch_;  // the files' folder and cmd's output beside it
  headless::HeadlessToolkit toolkit_;
  headless::HeadlessDesktop desktop_;
  PosixFileTable files_;
  std::unique_ptr<Program> program_;
  std::string folder_;
  std::string source_;
  std::string bytes_;
  std::string basePath_;
};

const char* FormName(BatchForm form) {
  return form == kWin95 ? "Windows 95" : "MS-DOS";
}

class JoinInWineCmdTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* locale : {kUs437, kGerman850}) {
      ASSERT_TRUE(LocaleInstalled(locale))
          << locale << " is not installed; bash scripts/install-deps.sh generates it";
    }
  }
};

// What the rows below rely on: this wine reads a batch file in the OEM code page of the locale.
// The byte 0x9B is a cent sign in code page 437 and an o with a stroke in 850.
TEST_F(JoinInWineCmdTest, WinesCmdReadsBatchFilesInTheOemCodePageOfTheLocale) {
  TempFolder folder;
  WriteFile(folder / "\xc2\xa2.001", "cent");
  WriteFile(folder / "\xc3\xb8.001", "o-stroke");
  WriteFile(folder / "join.bat", "@Echo off\r\ncopy /b \"\x9b.001\" \"out.bin\"\r\nPAUSE");
  const struct {
    const char* locale;
    const char* read;
  } cases[] = {{kUs437, "cent"}, {kGerman850, "o-stroke"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    RunInWineCmd(folder.path(), "join.bat", c.locale);
    ASSERT_TRUE(fs::exists(folder / "out.bin"));
    EXPECT_EQ(ReadFile(folder / "out.bin"), c.read);
    fs::remove(folder / "out.bin");
  }
}

TEST_F(JoinInWineCmdTest, NamesThatCommandInterpretersTreatSpeciallyJoin) {
  const struct {
    std::string source;
    bool dosOffered;
  } cases[] = {
      {"msie301.zip", true},
      {"my file.zip", false},
      {"100%.zip", true},
      {"%PATH%.zip", true},
      {"a&b.zip", false},
      {"a^b.zip", false},
      {"wow!.zip", true},
      {"(draft).zip", true},
      {"a,b.zip", false},
      {"a;b.zip", false},
      {"a=b.zip", false},
      {"a+b.zip", false},
      {"x!%&^(),;=+ y.zip", false},
      // Leading points stay part of the name; MS-DOS holds only 8.3 names.
      {".backup.tar", false},
      {".bashrc", false},
      {"ab.cd.ef", false},
      {"data.zipx", false},
      // Longer than a 127-byte line can hold. cmd, on Windows as in wine, takes no path past 260
      // characters (MAX_PATH), so a name near 255 joins only close to a drive's root.
      {std::string(110, 'n') + ".zip", false},
      {std::string(200, 'n') + ".zip", false},
  };
  for (const auto& c : cases) {
    for (const BatchForm form : {kWin95, kDos}) {
      if (form == kDos && !c.dosOffered)
        continue;
      SCOPED_TRACE(c.source + " in the " + FormName(form) + " form");
      Split split(c.source, 3, form, "");
      EXPECT_EQ(split.DosOffered(), c.dosOffered);
      split.ExpectJoinInWineCmd(kUs437);
    }
  }
}

TEST_F(JoinInWineCmdTest, EveryPieceCountJoins) {
  const std::string longName = std::string(200, 'n') + ".zip";
  const struct {
    std::string source;
    std::int32_t pieces;
    BatchForm form;
    bool dosOffered;
  } cases[] = {
      {"msie301.zip", 1, kWin95, true},
      {"msie301.zip", 1, kDos, true},
      {"msie301.zip", 2, kWin95, true},
      {"msie301.zip", 2, kDos, true},
      {"msie301.zip", 999, kWin95, true},
      {"msie301.zip", 999, kDos, true},
      {"msie301.zip", 1000, kWin95, false},
      {"msie301.zip", 1001, kWin95, false},
      // One piece a line, each line longer than 127 bytes.
      {longName, 40, kWin95, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source.substr(0, 12) + ", " + std::to_string(c.pieces) + " pieces in the " +
                 FormName(c.form) + " form");
    Split split(c.source, c.pieces, c.form, "");
    // One piece is written without the wizard, which never plans it.
    if (c.pieces >= 2) {
      EXPECT_EQ(split.DosOffered(), c.dosOffered);
    }
    split.ExpectJoinInWineCmd(kUs437);
  }
}

TEST_F(JoinInWineCmdTest, AccentedNamesJoinUnderUsAndWesternEuropeanCodePages) {
  const struct {
    std::string source;
    std::string output;
    bool dosOffered;
  } cases[] = {
      {"caf\xc3\xa9.zip", "", true},
      {"Gr\xc3\xb6\xc3\x9f"
       "e.zip",
       "", true},
      {"na\xc3\xafve fa\xc3\xa7"
       "ade.zip",
       "", false},
      {"\xc3\x86r\xc3\xb6.zip", "r\xc3\xa9sum\xc3\xa9.zip", true},
  };
  for (const auto& c : cases) {
    for (const BatchForm form : {kWin95, kDos}) {
      if (form == kDos && !c.dosOffered)
        continue;
      for (const char* locale : {kUs437, kGerman850}) {
        SCOPED_TRACE(c.source + " in the " + FormName(form) + " form");
        Split split(c.source, 3, form, c.output);
        EXPECT_EQ(split.DosOffered(), c.dosOffered);
        EXPECT_EQ(split.batch().find(kUtf8CodePageLine), std::string::npos);
        split.ExpectJoinInWineCmd(locale);
      }
    }
  }
}

// A letter that code page 437 holds at a byte that 850 reads as another: the MS-DOS form writes
// code page 437, which joins on a US system.
TEST_F(JoinInWineCmdTest, CodePage437NamesJoinInTheMsDosFormOnAUsSystem) {
  Split split("\xc2\xa2.zip", 3, kDos, "");
  split.ExpectJoinInWineCmd(kUs437);
}

// Windows 10 and later read the lines after "chcp 65001" in UTF-8. wine's cmd takes the command
// (it even reports code page 65001 on a console) but goes on reading the batch file in the OEM
// code page, so it cannot find these pieces; the bytes are checked instead: the code page line
// comes right after "@Echo off" and the copy lines name, in UTF-8, exactly the pieces that were
// written, in order.
TEST_F(JoinInWineCmdTest, NamesBeyondTheOemCodePagesAreWrittenInUtf8AfterTheCodePageLine) {
  const struct {
    std::string source;
    std::string output;
    bool dosOffered;
  } cases[] = {
      {"\xe6\x97\xa5\xe6\x9c\xac.zip", "", false},
      {"\xc3\xb8.zip", "", false},
      {"\xc2\xa2.zip", "", true},  // in code page 437, at a byte that 850 reads as another letter
      {"caf\xc3\xa9.zip", "\xe2\x82\xac.zip", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Split split(c.source, 3, kWin95, c.output);
    EXPECT_EQ(split.DosOffered(), c.dosOffered);
    const std::string text = split.batch();
    EXPECT_TRUE(text.starts_with("@Echo off\r\nchcp 65001 >nul\r\n"));
    const std::string base = DeriveBasePath(c.output.empty() ? c.source : c.output);
    EXPECT_EQ(properties::CheckBatchText(text, kWin95, base, c.source, 3), std::nullopt);
  }
}

}  // namespace
}  // namespace parvex::testing
