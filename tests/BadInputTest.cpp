// Bad inputs tried through the whole wizard: what the person is told, where they stand then, and
// that every file they had is as it was. tests/README.md lists the rows.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/frmMain.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/Person.h"
#include "split/BatchText.h"
#include "split/Naming.h"
#include "support/FaultyFileTable.h"
#include "support/HostFileTable.h"
#include "support/HostNames.h"
#include "support/TempFolder.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

namespace fs = std::filesystem;

// With kPieceSize this gives three full pieces, 196602 bytes together, and a fourth of 3398.
// RunNamed and BatchOfFour count on exactly four, so changing either number means changing them
// too.
constexpr std::int64_t kFileSize = 200000;  // four pieces of at most 65534 bytes
constexpr std::int32_t kPieceSize = 65534;
// The buttons and icon expected of the refusals, passed along with the text to expectMessage.
constexpr int kPageBox = msgbox::kOkOnly | msgbox::kExclamation;

std::string Refused(const std::string& failure) {
  // The carriage return parts the failure from the advice; the expected text has to match it too.
  return failure + "\rPlease choose a different file.";
}

// The page-5 refusal of an output name that something else bears and the split cannot replace.
std::string CannotReplace(const std::string& failure, const std::string& name) {
  return failure + "\r" + name +
         " is there already and cannot be replaced (a folder, or a file you may not change); move "
         "it away or choose a different output name.";
}

// The page-5 refusal of an output name that is the file to split itself.
std::string SameFile(const std::string& name) {
  return "Error 58: File already exists\r" + name +
         " would be written over the file to split, which is the same file; choose a different "
         "output name or folder.";
}

#ifndef _WIN32
// A name the batch file cannot hold; the refusal says why and what to do.
std::string BadName(const std::string& explanation) {
  return "Error 64: Bad file name\r" + explanation;
}
#endif

// What a folder holds: the bytes of each regular file, the kind of anything else. Files too large
// to read are known by their size.
using Holdings = std::map<std::string, std::string>;

// Gives a snapshot that two calls can compare with ==. The listing does not go into subfolders: a
// folder is one entry that records its kind, so changes inside it are not seen.
Holdings HoldingsOf(const std::string& folder) {
  Holdings all;
  for (const auto& entry : fs::directory_iterator(PathOf(folder))) {
    const std::string name = Utf8Of(entry.path().filename());
    // symlink_status does not follow links, so a link is recorded as a link and not as the file it
    // leads to.
    const fs::file_status status = fs::symlink_status(entry.path());
    // Anything that is not a regular file is noted by its kind and never opened. Opening a FIFO
    // for reading could wait forever for a writer.
    if (!fs::is_regular_file(status)) {
      all[name] = "kind " + std::to_string(static_cast<int>(status.type()));
    } else if (fs::file_size(entry.path()) > (1u << 24)) {
      all[name] = "size " + std::to_string(fs::file_size(entry.path()));
    } else {
      all[name] = ReadFile(Utf8Of(entry.path()));
    }
  }
  return all;
}

// One program run in a fresh folder.
class Desk {
 public:
  Desk() {
    // Set in the constructor so that it is in place before Start builds the program from this
    // desktop.
    desktop.settings.values()[kShowSplashKey] = "False";
    desktop.drives.addDrive(folder.path(), {});
  }
  // Writes a file of the given size and returns its full path. The bytes depend on the size alone,
  // which lets RunNamed compare the joined pieces with a fresh PatternBytes(kFileSize) rather than
  // with the source.
  std::string Make(const std::string& name, std::int64_t size = kFileSize) {
    const std::string path = folder / name;
    WriteFile(path, PatternBytes(size));
    return path;
  }
  void Start() {
    // The program gets the fault layer, not the disk itself, so failures set on files reach it
    // just as errors of the system would.
    program = std::make_unique<Program>(desktop.services(toolkit), files);
    program->Start();
  }
  frmMain& main() { return program->main(); }
  int page() { return main().job().PageIndex; }
  void Next() { person::Click(main().cmdNext); }

  headless::HeadlessToolkit toolkit;
  headless::HeadlessDesktop desktop;
  HostFileTable disk;
  // Built around disk, which must be declared before it. What the fault layer lets through ends up
  // in disk, and tests can ask disk directly which file numbers are open.
  FaultyFileTable files{disk};
  TempFolder folder;
  // Declared last so that it is destroyed first, while the toolkit, the desktop and the file table
  // it was given still exist. It is null until Start.
  std::unique_ptr<Program> program;
};

enum class Chosen { Typed, Browsed };

// Page 1 with the name given as a person would: typed into the box, or picked in the Open dialog.
void ChooseFile(Desk& desk, const std::string& path, Chosen how) {
  desk.Next();
  if (how == Chosen::Typed) {
    person::Type(desk.main().txtFTSName, path);
  } else {
    // The answer is queued before the click, because the dialog asks for it while the click is
    // being handled.
    desk.toolkit.answerFileDialog(path);
    person::Click(desk.main().cmdFTSBrowse);
  }
}

// Every file that was there is there still, byte for byte, but those the split may replace.
void ExpectNothingLost(const Holdings& before, const Holdings& after,
                       const std::set<std::string>& replaced = {}) {
  for (const auto& [name, held] : before) {
    if (replaced.count(name))
      continue;
    // ASSERT and not EXPECT: at() on the next line would throw for a missing name. The failure
    // ends this helper, so later names are not compared.
    ASSERT_TRUE(after.count(name)) << name << " is gone";
    // The maps hold whole files, so the comparison is wrapped in EXPECT_TRUE; EXPECT_EQ would
    // print both contents on failure.
    EXPECT_TRUE(after.at(name) == held) << name << " changed";
  }
}

// The checks happen on the Next that would lead to the piece sizes. A refused path must leave the
// person on the same page with the text intact, ready to be corrected, and must not leave the file
// open or the folder altered.
TEST(BadInputTest, FilesThatCannotBeSplitAreRefusedOnEnteringPageTwo) {
  const struct {
    const char* name;
    std::function<std::string(Desk&)> arrange;  // gives the path to choose
    std::string message;
    // Empty by default. A row sets it when the disk cannot easily be made to fail by itself, as
    // for the file that exists but cannot be opened.
    std::function<void(FaultyFileTable&)> inject = {};
  } cases[] = {
      {"a missing file", [](Desk& d) { return d.folder / "missing.zip"; },
       Refused("Error 53: File not found")},
      {"a missing folder", [](Desk& d) { return d.folder / "gone/report.zip"; },
       Refused("Error 76: Path not found")},
      {"a directory",
       [](Desk& d) {
         // Made for real, so the path exists and the refusal must be 75 and not the 53 of a
         // missing file.
         fs::create_directory(d.folder / "folder.zip");
         return d.folder / "folder.zip";
       },
       Refused("Error 75: Path/File access error")},
#ifndef _WIN32
      // Windows has no FIFOs in its file system.
      {"a FIFO",
       [](Desk& d) {
         // The FIFO has no writer, so an ordinary blocking open for reading would hang the test.
         // The wizard has to notice what it is and refuse it.
         EXPECT_EQ(::mkfifo((d.folder / "pipe.zip").c_str(), 0600), 0);
         return d.folder / "pipe.zip";
       },
       Refused("Error 75: Path/File access error")},
#endif
      {"a device", [](Desk&) { return kNullDevice; }, Refused("Error 75: Path/File access error")},
      {"an unreadable file", [](Desk& d) { return d.Make("locked.zip"); },
       Refused("Error 70: Permission denied"),
       [](FaultyFileTable& f) { f.FailOn(FileOp::OpenForReading, 1, 70); }},
      {"a file over 2 GiB, sparse",
       [](Desk& d) {
         const std::string path = d.Make("huge.iso", 0);
         // One byte more than a signed 32-bit number can hold, which is where the row's Overflow
         // comes from. FilesTooSmallToCutOfferNoPlan takes the size just below and expects it to
         // be accepted.
         fs::resize_file(path, 2147483648ull);
         return path;
       },
       "Error 6: Overflow\rThe largest file that can be split has 2147483647 bytes; this one is "
       "larger."},
      {"a name of 256 characters", [](Desk& d) { return d.folder / std::string(256, 'n'); },
       Refused("Error 75: Path/File access error")},
#ifdef _WIN32
      // Characters no Windows name holds: the system refuses the name (ERROR_INVALID_NAME).
      {"a wildcard, typed", [](Desk& d) { return d.folder / "a*b.zip"; },
       Refused("Error 52: Bad file name or number")},
      {"quotes, typed", [](Desk& d) { return d.folder / "say \"hi\".zip"; },
       Refused("Error 52: Bad file name or number")},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Desk desk;
    const std::string path = c.arrange(desk);
    // The fault is set before Start, so it is in place for whatever the program opens first.
    if (c.inject)
      c.inject(desk.files);
    const Holdings before = HoldingsOf(desk.folder.path());
    desk.Start();
    ChooseFile(desk, path, Chosen::Typed);
    // Has to come before the click on Next: the message box is shown and answered within that
    // click.
    desk.toolkit.expectMessage(c.message, kPageBox);

    desk.Next();

    // Zero means the expected message was really shown; a wizard that stayed put in silence would
    // fail here.
    EXPECT_EQ(desk.toolkit.pendingMessages(), 0u);
    ExpectState(desk.main(), WizardState::FileToSplit);
    EXPECT_EQ(desk.main().txtFTSName.text(), path);
    EXPECT_TRUE(HoldingsOf(desk.folder.path()) == before);
    // The program must close number one even when it turns the file down, or a second attempt
    // would find the number in use.
    EXPECT_FALSE(desk.disk.IsOpen(FileNumber::One));
  }
}

// Covers both ends of the accepted sizes. Files of 0 and 1 bytes are let in but offer no plan,
// since a split needs at least two pieces; the largest size must show a count. No message may
// appear in any of the rows.
TEST(BadInputTest, FilesTooSmallToCutOfferNoPlan) {
  const struct {
    std::int64_t size;
    const char* shownSize;
    // The count is rounded up: 2147483647 divided by 1457664 is a little over 1473, so the last,
    // shorter piece makes it 1474.
    const char* piecesAt1457664;
  } cases[] = {
      {0, "0", "No"},
      {1, "1", "No"},
      {2147483647, "2147483647", "1474"},  // the largest: a plan, nothing else to fear
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Desk desk;
    const std::string path = desk.Make("small.zip", 0);
    // The file is made empty and then brought to size, so the row of 2147483647 bytes needs no
    // buffer that large.
    fs::resize_file(path, static_cast<std::uintmax_t>(c.size));
    const Holdings before = HoldingsOf(desk.folder.path());
    desk.Start();
    ChooseFile(desk, path, Chosen::Typed);
    desk.Next();

    // The last argument is false for 0 and 1 bytes and true for the largest file, in step with
    // whether a plan exists.
    ExpectState(desk.main(), WizardState::PieceSize, c.size > 1);
    EXPECT_EQ(desk.main().lblFilesize.caption(), c.shownSize);
    EXPECT_EQ(desk.main().lblNumber.caption(), c.piecesAt1457664);
    if (c.size <= 1) {
      // No size the box takes makes two pieces of one byte or none.
      person::Click(desk.main().optExact);
      // Selecting first makes the typed 1 replace what the box holds instead of joining it.
      person::SelectAll(desk.main().txtExact);
      person::Type(desk.main().txtExact, "1");
      EXPECT_EQ(desk.main().lblNumber.caption(), "No");
      EXPECT_FALSE(desk.main().cmdNext.enabled());
    }
    EXPECT_TRUE(HoldingsOf(desk.folder.path()) == before);
    EXPECT_EQ(desk.toolkit.shownMessages().size(), 0u);
  }
}

// The names of the file to split and of the output, through to Finish or to the page-5 refusal.
struct NamedRun {
  const char* name;
  std::function<std::string(Desk&)> arrange;  // makes the file to split, gives its path
  Chosen how = Chosen::Typed;
  // Called on page 3, after the snapshot of the folder. It should just build a path: a file made
  // here would be reported as changed or left over.
  std::function<std::string(Desk&)> outputName = {};  // typed on page 3; empty keeps the default
  // When set, the run must end with this message and an untouched folder. When empty, the run must
  // reach the last page without showing a message.
  std::optional<std::string> refusal = {};            // the page-5 message, when refused
  // Whether the DOS choice is enabled on the recombining page. It is compared before the refusal
  // is due, so refused rows must state it correctly too.
  bool dosOffered = true;
  std::function<void(FaultyFileTable&)> inject = {};
  // Plain names in the folder, without a path. They are excused from the comparison with the
  // earlier snapshot.
  std::set<std::string> replaced = {};    // files the split replaces
  // When empty, the expected text comes from RecombineBatchText, so the row proves that this text
  // was written for the right names but not that its wording is right. Rows with special
  // characters spell it out.
  std::optional<std::string> batch = {};  // the batch file, written out by hand
};

// The batch file for four pieces, around its copy line and the name it says it wrote.
std::string BatchOfFour(const std::string& copyLine, const std::string& written,
                        const std::string& afterFirstLine = "") {
  // Lines end in CR LF, except that nothing follows PAUSE. afterFirstLine is put in as given and
  // must bring its own line end, as "chcp 65001 >nul\r\n" does; it stands ahead of the lines that
  // hold the name, so they are read in the new code page.
  return "@Echo off\r\n" + afterFirstLine +
         "Echo Created with Parvex.\r\nEcho.\r\nEcho Reading source files...\r\n" + copyLine +
         "\r\nEcho.\r\nEcho Finished writing " + written + "\r\nPAUSE";
}

// Walks one row through the wizard: choose the file, set the piece size, perhaps change the output
// name, check the DOS choice, then meet either the refusal or the summary. After a finished run it
// checks the joined pieces, the batch file, the older files and that nothing else was left in the
// folder.
void RunNamed(const NamedRun& c) {
  Desk desk;
  const std::string source = c.arrange(desk);
  if (c.inject)
    c.inject(desk.files);
  // Includes what arrange made, so the file to split is itself among the things that must not
  // change.
  const Holdings before = HoldingsOf(desk.folder.path());
  desk.Start();
  ChooseFile(desk, source, c.how);
  // The name must arrive in the box byte for byte, also when it is not UTF-8 or holds a newline.
  // On a mismatch the rest of the row is pointless, so the run stops.
  ASSERT_EQ(desk.main().txtFTSName.text(), source);
  desk.Next();
  person::Click(desk.main().optExact);
  person::SelectAll(desk.main().txtExact);
  // A size of 65534 gives four pieces for the 200000 bytes that Make writes by default.
  person::Type(desk.main().txtExact, std::to_string(kPieceSize));
  desk.Next();
  if (c.outputName) {
    // The box already holds a proposed output name, which must be selected or the typed path would
    // be mixed into it.
    person::SelectAll(desk.main().txtFTSScript);
    person::Type(desk.main().txtFTSScript, c.outputName(desk));
  }
  desk.Next();
  EXPECT_EQ(desk.main().optDOS.enabled(), c.dosOffered);
  // Read once the output page has been left, so it reflects a typed name as well as the proposed
  // one. The piece and batch names below are derived from it.
  const std::string basePath = desk.main().job().BasePath;
  if (c.refusal)
    desk.toolkit.expectMessage(*c.refusal, kPageBox);
  desk.Next();

  if (c.refusal) {
    EXPECT_EQ(desk.toolkit.pendingMessages(), 0u);
    // The refusal comes while leaving this page, so the wizard must still be on it, and the folder
    // must hold neither a piece nor a trace of a write test.
    ExpectState(desk.main(), WizardState::Recombining);
    EXPECT_TRUE(HoldingsOf(desk.folder.path()) == before);
    return;
  }
  ExpectState(desk.main(), WizardState::Summary);
  desk.Next();
  ExpectState(desk.main(), WizardState::Done);
  EXPECT_EQ(desk.toolkit.shownMessages().size(), 0u);

  std::string joined;
  // Joins the pieces in the order of their numbers, as the batch file's copy line does. A lost,
  // doubled or swapped stretch, or an old tail on a replaced piece, makes the result differ from
  // the pattern.
  for (int n = 1; n <= 4; ++n)
    joined += ReadFile(PieceName(basePath, n));
  EXPECT_TRUE(joined == PatternBytes(kFileSize));
  // Compares the whole file, so it also catches old bytes left behind a shorter new text. The
  // pieces are named after the output and the rebuilt file after the source; the two differ when a
  // row types an output name.
  EXPECT_EQ(ReadFile(BatchName(basePath)),
            c.batch.value_or(RecombineBatchText(BatchForm::Windows95, FinalComponent(basePath),
                                                FinalComponent(source), 4)));
  // Nothing but the pieces and the batch file was added.
  const Holdings after = HoldingsOf(desk.folder.path());
  ExpectNothingLost(before, after, c.replaced);
  // The names this run may have added. Older files under the same names pass through replaced
  // instead, because the loop below looks only at names that were not there before.
  std::set<std::string> made;
  for (int n = 1; n <= 4; ++n)
    made.insert(FinalComponent(PieceName(basePath, n)));
  made.insert(FinalComponent(BatchName(basePath)));
  for (const auto& [name, held] : after) {
    // Applies only when the output lies under the test folder; otherwise new names there are not
    // judged against this list.
    if (!before.count(name) && basePath.starts_with(desk.folder.path() + "/")) {
      EXPECT_TRUE(made.count(name)) << name << " was left over";
    }
  }
}

std::function<std::string(Desk&)> Source(std::string name) {
  // The name is captured by value, because the function runs long after the argument of Source is
  // gone.
  return [name](Desk& d) { return d.Make(name); };
}

// Rows fall into two groups: names the batch file can carry once they are quoted, escaped or
// converted, and names it cannot carry, which are refused with advice to rename the source. The
// DOS choice is checked in both.
TEST(BadInputTest, NamesWithCharactersThatBatchFilesTreatSpecially) {
  // Right at the usual limit of 255, so a name made even one character longer along the way could
  // not be created. The row with a short output name still needs the long one in the batch file,
  // as the name to rebuild.
  const std::string longName = std::string(251, 'n') + ".zip";  // 255 characters
  const NamedRun cases[] = {
      {.name = "spaces",
       .arrange = Source("my file.zip"),
       .dosOffered = false,
       .batch = BatchOfFour("copy /b \"my file.001\" + \"my file.002\" + \"my file.003\" + "
                            "\"my file.004\" \"my file.zip\"",
                            "my file.zip")},
      {.name = "an ampersand",
       .arrange = Source("a&b.zip"),
       .dosOffered = false,
       .batch =
           BatchOfFour("copy /b \"a&b.001\" + \"a&b.002\" + \"a&b.003\" + \"a&b.004\" \"a&b.zip\"",
                       "a^&b.zip")},
      {.name = "a percent sign",
       .arrange = Source("100%.zip"),
       .batch = BatchOfFour("copy /b \"100%%.001\" + \"100%%.002\" + \"100%%.003\" + "
                            "\"100%%.004\" \"100%%.zip\"",
                            "100%%.zip")},
      {.name = "a caret",
       .arrange = Source("a^b.zip"),
       .dosOffered = false,
       .batch =
           BatchOfFour("copy /b \"a^b.001\" + \"a^b.002\" + \"a^b.003\" + \"a^b.004\" \"a^b.zip\"",
                       "a^^b.zip")},
      {.name = "a comma",
       .arrange = Source("a,b.zip"),
       .dosOffered = false,
       .batch = BatchOfFour(
           "copy /b \"a,b.001\" + \"a,b.002\" + \"a,b.003\" + \"a,b.004\" \"a,b.zip\"", "a,b.zip")},
      // Code page 437 and 850 both hold e acute as 0x82.
      {.name = "non-ASCII letters in UTF-8",
       .arrange = Source("caf\xc3\xa9.zip"),
       .batch = BatchOfFour("copy /b \"caf\x82.001\" + \"caf\x82.002\" + \"caf\x82.003\" + "
                            "\"caf\x82.004\" \"caf\x82.zip\"",
                            "caf\x82.zip")},
      {.name = "letters that code page 437 lacks",
       .arrange = Source("\xe6\x97\xa5\xe6\x9c\xac.zip"),
       .dosOffered = false,
       .batch = BatchOfFour(
           "copy /b \"\xe6\x97\xa5\xe6\x9c\xac.001\" + \"\xe6\x97\xa5\xe6\x9c\xac.002\" + "
           "\"\xe6\x97\xa5\xe6\x9c\xac.003\" + \"\xe6\x97\xa5\xe6\x9c\xac.004\" "
           "\"\xe6\x97\xa5\xe6\x9c\xac.zip\"",
           "\xe6\x97\xa5\xe6\x9c\xac.zip", "chcp 65001 >nul\r\n")},
#ifndef _WIN32
      // Windows names are UTF-16 text: no name there is a stray byte. Nor can they hold quotes,
      // wildcards or newlines: POSIX rows only.
      {.name = "a Latin-1 byte, from the Open dialog",
       .arrange = Source("caf\xe9.zip"),
       .how = Chosen::Browsed,
       .refusal = BadName(
           "The name of the file to split is not UTF-8 text (it holds the byte 0xE9), so the batch "
           "file cannot name it on the destination; rename the file to split before splitting it."),
       .dosOffered = false},
      {.name = "quotes",
       .arrange = Source("say \"hi\".zip"),
       .refusal = BadName(
           "The name of the file to split holds a quotation mark (\"), which Windows and MS-DOS do "
           "not allow in file names; rename the file to split before splitting it."),
       .dosOffered = false},
      {.name = "a newline, from the Open dialog",
       .arrange = Source("two\nlines.zip"),
       .how = Chosen::Browsed,
       .refusal =
           BadName("The name of the file to split holds a line break, which Windows and MS-DOS do "
                   "not allow in file names; rename the file to split before splitting it."),
       .dosOffered = false},
      {.name = "a wildcard",
       .arrange = Source("a*b.zip"),
       .refusal =
           BadName("The name of the file to split holds \"*\", which Windows and MS-DOS do not "
                   "allow in file names; rename the file to split before splitting it.")},
#endif
      // A name that begins with a point keeps it in its pieces (.backup.001), so they are seen
      // and no two dot-files of a folder share a set; MS-DOS holds neither name.
      {.name = "a name that begins with a point",
       .arrange = Source(".backup.tar"),
       .dosOffered = false,
       .batch = BatchOfFour("copy /b \".backup.001\" + \".backup.002\" + \".backup.003\" + "
                            "\".backup.004\" \".backup.tar\"",
                            ".backup.tar")},
      {.name = "a dot-file beside the pieces of another",
       .arrange =
           [](Desk& d) {
             // Belongs to a set with base .backup, while .bashrc must get a base of its own. Were
             // the two sets mixed up, piece 1 would overwrite this file and ExpectNothingLost
             // would report it.
             WriteFile(d.folder / ".backup.001", "a piece of another set, kept");
             return d.Make(".bashrc");
           },
       .dosOffered = false},
      {.name = "two points, which MS-DOS cannot hold",
       .arrange = Source("ab.cd.ef"),
       .dosOffered = false},
      {.name = "an extension longer than MS-DOS holds",
       .arrange = Source("data.zipx"),
       .dosOffered = false},
      {.name = "a name of 255 characters", .arrange = Source(longName), .dosOffered = false},
      {.name = "a name of 255 characters with a short output name",
       .arrange = Source(longName),
       .outputName = [](Desk& d) { return d.folder / "short.zip"; },
       .dosOffered = false},
  };
  for (const NamedRun& c : cases) {
    SCOPED_TRACE(c.name);
    RunNamed(c);
  }
}

// Sorts the clashes by what they would cost: writing over the file to split is refused, older
// pieces and batch files of the same output name are replaced, and neighbours such as data.000 or
// data.005 are left alone.
TEST(BadInputTest, OutputNamesAndPlacesThatWouldLoseOrCannotHoldFiles) {
  const NamedRun cases[] = {
      {.name = "the output name is the file to split, as proposed", .arrange = Source("data.zip")},
      {.name = "the file to split is piece 1 of its own name",
       .arrange = Source("backup.001"),
       .refusal = SameFile("backup.001")},
      {.name = "the file to split is what the batch file would be called",
       .arrange = Source("backup.BAT"),
       .outputName = [](Desk& d) { return d.folder / "backup.zip"; },
       .refusal = SameFile("backup.BAT")},
      {.name = "piece 2 would be the file to split under another name",
       .arrange =
           [](Desk& d) {
             const std::string path = d.Make("data.zip");
             // A hard link gives the source a second name that piece 2 would use. The clash can be
             // found only by asking whether both names lead to the same file.
             fs::create_hard_link(path, d.folder / "backup.002");
             return path;
           },
       .outputName = [](Desk& d) { return d.folder / "backup.zip"; },
       .refusal = SameFile("backup.002")},
      {.name = "an output folder that does not exist",
       .arrange = Source("data.zip"),
       .outputName = [](Desk& d) { return d.folder / "missing/data.zip"; },
       .refusal = Refused("Error 76: Path not found")},
      {.name = "a read-only output folder",
       .arrange = Source("data.zip"),
       .refusal = Refused("Error 70: Permission denied"),
       .inject = [](FaultyFileTable& f) { f.FailOn(FileOp::OpenBinary, 1, 70); }},
      {.name = "a .000 file already there",
       .arrange =
           [](Desk& d) {
             // Stands right beside the numbers in use, 001 to 004, and would be lost if the
             // program used 000 for itself and then wrote over or removed it.
             WriteFile(d.folder / "data.000", "the person's own file");
             return d.Make("data.zip");
           }},
      {.name = "older, longer pieces and batch file",
       .arrange =
           [](Desk& d) {
             // One more than the four pieces now made, so data.005 tests that older pieces beyond
             // the new count are neither deleted nor changed.
             for (int n = 1; n <= 5; ++n)
               WriteFile(d.folder / ("data." + PieceNumber(n)), std::string(70000, 'o'));
             WriteFile(d.folder / "data.BAT", std::string(1000, 'o'));
             return d.Make("data.zip");
           },
       .replaced = {"data.001", "data.002", "data.003", "data.004", "data.BAT"}},
      {.name = "an older piece that is another name of a file the person keeps",
       .arrange =
           [](Desk& d) {
             WriteFile(d.folder / "keep.bin", std::string(70000, 'k'));
             // The old piece must give way to a new file under its name. Opening it and writing
             // into it would reach keep.bin as well, and keep.bin is compared because it is
             // missing from the replaced list.
             fs::create_hard_link(d.folder / "keep.bin", d.folder / "data.002");
             return d.Make("data.zip");
           },
       .replaced = {"data.002"}},
  };
  for (const NamedRun& c : cases) {
    SCOPED_TRACE(c.name);
    RunNamed(c);
  }
}

// Covers trouble that arises where the pieces are put together again, even if this disk would
// accept the names: device names, names made of points, and names that Windows and DOS treat as
// one. The last rows put things in the way that cannot be replaced. The harmless lookalikes
// console and com0 must go through.
TEST(BadInputTest, NamesWindowsAndDosCannotHoldAndOutputsThatCannotBeReplaced) {
  // Also opens the refusals of names made only of points, which carry the same error number.
  const std::string device = "Error 64: Bad file name\r";
  // Rows add the name to be written, then the name of the source. The first clashes in the table
  // differ by a trailing point or blank, which Windows drops, and the later ones by case.
  const std::string sameName = "Error 58: File already exists\rWindows and DOS take ";
#ifdef _WIN32
  // Windows takes names that differ in case alone for one name on this disk too.
  constexpr bool kCaseTwinIsTheSource = true;
#else
  // Here the rows expect the disk to keep names apart that differ in case, so the clash exists
  // only at the destination and has its own wording. Where the constant is true, both names
  // already lead to one file and the plain same-file refusal comes instead.
  constexpr bool kCaseTwinIsTheSource = false;
#endif
  // An output name cut down to its base decides the piece names: LPT1.tar.gz leads to LPT1.001, so
  // the device is found before the first point. Case and blanks ahead of that point do not hide
  // it, as Com9.zip and "con .zip" show.
  const NamedRun cases[] = {
#ifndef _WIN32
      // On Windows no file can bear a device's name to begin with.
      {.name = "a file to split named like a device",
       .arrange = Source("con.zip"),
       .outputName = [](Desk& d) { return d.folder / "report.zip"; },
       .refusal = device + "con is a device on Windows and DOS, so no file there can be called "
                           "con.zip; rename the file to split before splitting it."},
      // On Windows the page-5 probe meets the device itself first (wine: "53 File not found").
      {.name = "an output name that is a device in capitals",
       .arrange = Source("data.zip"),
       .outputName = [](Desk& d) { return d.folder / "LPT1.tar.gz"; },
       .refusal = device + "LPT1 is a device on Windows and DOS, so no piece there can be called "
                           "LPT1.001; choose a different output name."},
      {.name = "a device with a number",
       .arrange = Source("Com9.zip"),
       .refusal = device + "Com9 is a device on Windows and DOS, so no file there can be called "
                           "Com9.zip; rename the file to split before splitting it."},
      // The destination drops trailing points and blanks, also before a device's point.
      {.name = "a device with a blank before its point",
       .arrange = Source("con .zip"),
       .outputName = [](Desk& d) { return d.folder / "report.zip"; },
       .refusal = device + "con is a device on Windows and DOS, so no file there can be called "
                           "con .zip; rename the file to split before splitting it.",
       .dosOffered = false},
      {.name = "an output name that is a device with blanks",
       .arrange = Source("data.zip"),
       .outputName = [](Desk& d) { return d.folder / "NUL  .zip"; },
       .refusal = device + "NUL is a device on Windows and DOS, so no piece there can be called "
                           "NUL  .001; choose a different output name.",
       .dosOffered = false},
      {.name = "the file to split is piece 2 but for a trailing point",
       .arrange = Source("data.002."),
       .outputName = [](Desk& d) { return d.folder / "data.zip"; },
       .refusal = sameName + "data.002 and data.002. for one name, so a piece would be written "
                             "over the file to split; choose a different output name.",
       .dosOffered = false},
      {.name = "the file to split is piece 2 but for a trailing blank",
       .arrange = Source("data.002 "),
       .outputName = [](Desk& d) { return d.folder / "data.zip"; },
       .refusal = sameName + "data.002 and data.002  for one name, so a piece would be written "
                             "over the file to split; choose a different output name.",
       .dosOffered = false},
      {.name = "the batch file is the file to split but for a trailing point",
       .arrange = Source("data.BAT."),
       .outputName = [](Desk& d) { return d.folder / "data.zip"; },
       .refusal = sameName + "data.BAT and data.BAT. for one name, so the batch file would be "
                             "written over the file it rebuilds; choose a different output name.",
       .dosOffered = false},
      {.name = "the batch file is the file to split but for case and a trailing blank",
       .arrange = Source("Data.bat "),
       .outputName = [](Desk& d) { return d.folder / "data.zip"; },
       .refusal = sameName + "data.BAT and Data.bat  for one name, so the batch file would be "
                             "written over the file it rebuilds; choose a different output name.",
       .dosOffered = false},
      // Windows keeps no name that is only points.
      {.name = "a file to split whose name is only points",
       .arrange = Source("..."),
       .refusal = device + "The name of the file to split is made only of points and blanks, which "
                           "Windows and DOS drop from the end of a name, so the batch file cannot "
                           "name it on the destination; rename the file to split before splitting "
                           "it.",
       .dosOffered = false},
#endif
      {.name = "an output name that is only points",
       .arrange = Source("data.zip"),
       .outputName = [](Desk& d) { return d.folder / "..."; },
       .refusal = device + "The output name has no name before its point, so the pieces would be "
                           "called ....001, ....002... and the batch file ....BAT; choose a "
                           "different output name.",
       .dosOffered = false},
      {.name = "an output name that ends with a separator",
       .arrange = Source("data.zip"),
       .outputName = [](Desk& d) { return d.folder / ""; },
       .refusal = device + "The output name has no name before its point, so the pieces would be "
                           "called .001, .002... and the batch file .BAT; choose a different "
                           "output name.",
       .dosOffered = false},
      {.name = "names that only begin like a device", .arrange = Source("console.zip")},
      {.name = "COM0, which is no device", .arrange = Source("com0.zip")},
      {.name = "the batch file is the file to split but for case",
       .arrange = Source("setup.bat"),
       .refusal = kCaseTwinIsTheSource
                      ? "Error 58: File already exists\rsetup.BAT would be written over the file "
                        "to split, which is the same file; choose a different output name or "
                        "folder."
                      : sameName + "setup.BAT and setup.bat for one name, so the batch file "
                                   "would be written over the file it rebuilds; choose a "
                                   "different output name."},
      {.name = "a piece is the file to split but for case",
       .arrange = Source("X.001"),
       .outputName = [](Desk& d) { return d.folder / "x.zip"; },
       .refusal = kCaseTwinIsTheSource
                      ? "Error 58: File already exists\rx.001 would be written over the file to "
                        "split, which is the same file; choose a different output name or folder."
                      : sameName + "x.001 and X.001 for one name, so a piece would be written "
                                   "over the file to split; choose a different output name."},
      {.name = "the file to split, in another folder, bears a piece's name",
       .arrange =
           [](Desk& d) {
             // Keeps the source out of the output folder, so no piece would touch it on this disk.
             // The clash comes when the batch file rebuilds DATA.002 beside the piece data.002,
             // which Windows and DOS take for the same name.
             fs::create_directory(d.folder / "elsewhere");
             const std::string path = d.folder / "elsewhere/DATA.002";
             WriteFile(path, PatternBytes(kFileSize));
             return path;
           },
       .outputName = [](Desk& d) { return d.folder / "data.zip"; },
       .refusal = sameName + "data.002 and DATA.002 for one name, so a piece would be written "
                             "over the file to split; choose a different output name."},
      // Case is folded beyond ASCII too, as FAT and NTFS fold it.
      {.name = "a piece is the file to split but for accented capitals",
       .arrange = Source("\xc3\x89T\xc3\x89.002"),
       .outputName = [](Desk& d) { return d.folder / "\xc3\xa9t\xc3\xa9.zip"; },
       .refusal = kCaseTwinIsTheSource
                      ? SameFile("\xc3\xa9t\xc3\xa9.002")
                      : sameName + "\xc3\xa9t\xc3\xa9.002 and \xc3\x89T\xc3\x89.002 for one "
                                   "name, so a piece would be written over the file to split; "
                                   "choose a different output name."},
      {.name = "the batch file is the file to split but for accented capitals",
       .arrange = Source("CAF\xc3\x89.bat"),
       .outputName = [](Desk& d) { return d.folder / "caf\xc3\xa9.zip"; },
       .refusal = kCaseTwinIsTheSource
                      ? SameFile("caf\xc3\xa9.BAT")
                      : sameName + "caf\xc3\xa9.BAT and CAF\xc3\x89.bat for one name, so the "
                                   "batch file would be written over the file it rebuilds; choose "
                                   "a different output name."},
      {.name = "a piece is the file to split but for Cyrillic capitals",
       .arrange = Source("\xd0\x96\xd0\xa3\xd0\xa0.001"),
       .outputName = [](Desk& d) { return d.folder / "\xd0\xb6\xd1\x83\xd1\x80.zip"; },
       .refusal = kCaseTwinIsTheSource
                      ? SameFile("\xd0\xb6\xd1\x83\xd1\x80.001")
                      : sameName + "\xd0\xb6\xd1\x83\xd1\x80.001 and "
                                   "\xd0\x96\xd0\xa3\xd0\xa0.001 for one name, so a piece "
                                   "would be written over the file to split; choose a different "
                                   "output name.",
       .dosOffered = false},
      {.name = "a folder bears a piece's name",
       .arrange =
           [](Desk& d) {
             // Could be replaced by itself, but data.003 cannot. The names must all be checked
             // before the first piece is written, or this file would already be lost when the
             // refusal comes; the unchanged snapshot proves the order.
             WriteFile(d.folder / "data.001", "an older piece, kept");
             fs::create_directory(d.folder / "data.003");
             return d.Make("data.zip");
           },
       .refusal = CannotReplace("Error 75: Path/File access error", "data.003")},
#ifndef _WIN32
      // Windows has no FIFOs in its file system.
      {.name = "a FIFO bears the batch file's name",
       .arrange =
           [](Desk& d) {
             // Writing to a FIFO without a reader would block, so the program must recognise it
             // from its kind before opening it.
             EXPECT_EQ(::mkfifo((d.folder / "data.BAT").c_str(), 0600), 0);
             return d.Make("data.zip");
           },
       .refusal = CannotReplace("Error 75: Path/File access error", "data.BAT")},
#endif
      {.name = "an older piece the person may not replace",
       .arrange =
           [](Desk& d) {
             // The file is an ordinary writable one despite its text; the refusal comes from the
             // fault below. Checks go data.BAT, data.001, data.002, so the third one to be failed
             // is this file, and the message must name it.
             WriteFile(d.folder / "data.002", "read-only");
             return d.Make("data.zip");
           },
       .refusal = CannotReplace("Error 70: Permission denied", "data.002"),
       // The batch file's name is looked at first, then the pieces' in order.
       .inject = [](FaultyFileTable& f) { f.FailOn(FileOp::CheckReplaceable, 3, 70); }},
  };
  for (const NamedRun& c : cases) {
    SCOPED_TRACE(c.name);
    RunNamed(c);
  }
}

}  // namespace
}  // namespace parvex::testing
