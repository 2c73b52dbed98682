// The window stays live while the pieces are written: About pauses the writing; Cancel, Esc and
// the close box ask whether to stop it.
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "app/frmWelcome.h"
#include "split/Naming.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

class LiveWindowWhileSplittingTest : public WizardTest {
 protected:
  // Stands on the summary page of a 3000000-byte file in 1457664-byte pieces.
  void ToSummary() {
    Start();
    ToPieceSizePage(source);
    Next();
    Next();
    Next();
  }
  std::string source = MakeSource("msie301.zip", 3000000);
};

TEST_F(LiveWindowWhileSplittingTest, AboutPausesTheWritingAndKeepsBackAndNextDisabled) {
  ToSummary();
  std::int64_t yieldsWhileOpen = -1;
  toolkit.atYield(toolkit.yieldCount() + 50, [&] { person::Click(main().cmdAbout); });
  toolkit.onModal("frmWelcome", [&](Form& shown) {
    const std::int64_t before = toolkit.yieldCount();
    EXPECT_FALSE(main().cmdCancel.enabled());
    person::Click(static_cast<frmWelcome&>(shown).cmdCancel);
    yieldsWhileOpen = toolkit.yieldCount() - before;
    EXPECT_FALSE(main().cmdBack.enabled());
    EXPECT_FALSE(main().cmdNext.enabled());
    EXPECT_TRUE(main().cmdCancel.enabled());
  });
  Next();
  EXPECT_EQ(yieldsWhileOpen, 0);
  ExpectState(main(), WizardState::Done);
  EXPECT_EQ(ReadFile(folder / "msie301.001") + ReadFile(folder / "msie301.002") +
                ReadFile(folder / "msie301.003"),
            ReadFile(source));
}

// The summary's look through a folder of old pieces yields; Next and Back pressed meanwhile start
// no step of their own.
TEST_F(LiveWindowWhileSplittingTest, NextAndBackWaitWhileTheSummaryListsALargeFolder) {
  const std::string many = MakeSource("many.bin", 3000);
  for (int n = 1; n <= 3000; ++n)
    WriteFile(PieceName(folder / "many.", n), "old");
  Start();
  ToPieceSizePage(many);
  person::SelectAll(main().txtExact);
  person::Type(main().txtExact, "1");
  Next();
  Next();
  int pressed = 0;
  toolkit.atYield(toolkit.yieldCount() + 1, [&] {
    person::Click(main().cmdNext);
    person::Click(main().cmdBack);
    ++pressed;
  });
  Next();
  EXPECT_EQ(pressed, 1);
  ExpectState(main(), WizardState::Summary);
  EXPECT_EQ(job().PageIndex, 5);
}

// What a person presses to stop the writing: Cancel, Esc, the window's close box.
struct StopWay {
  const char* name;
  void (*press)(frmMain&);
};
const StopWay kStopWays[] = {
    {"Cancel", [](frmMain& window) { person::Click(window.cmdCancel); }},
    {"Esc", [](frmMain& window) { person::PressEscape(window); }},
    {"the close box", [](frmMain& window) { person::CloseWindow(window); }},
};
const char* const kStopQuestion = "Stop splitting? The pieces written so far will be removed.";
constexpr int kYesNoQuestionNoFirst = 292;

std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// No answers the question and the writer goes on from the very step it stood at: the same file
// operations and yields as a run nobody stopped, and the same files.
TEST_F(LiveWindowWhileSplittingTest, EachWayToStopAsksAndNoGoesOnExactlyWhereItWas) {
  const auto run = [&](const StopWay* way, std::int64_t at) {
    ToSummary();
    const std::size_t logBefore = files.Log().size();
    const std::int64_t yieldsBefore = toolkit.yieldCount();
    const std::size_t shownBefore = toolkit.shownMessages().size();
    if (way != nullptr) {
      toolkit.atYield(yieldsBefore + at, [&] {
        EXPECT_EQ(toolkit.shownMessages().size(), shownBefore);
        way->press(main());
        EXPECT_EQ(toolkit.pendingMessages(), 0u) << "the question was asked at once";
      });
      toolkit.expectMessage(kStopQuestion, kYesNoQuestionNoFirst, msgbox::kNo);
    }
    Next();
    ExpectState(main(), WizardState::Done);
    EXPECT_EQ(toolkit.pendingMessages(), 0u);
    const std::vector<std::string> log = files.Log();
    return std::make_pair(
        std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(logBefore), log.end()),
        toolkit.yieldCount() - yieldsBefore);
  };
  run(nullptr, 0);  // the older set that every later run replaces
  const auto clean = run(nullptr, 0);
  const std::string batch = ReadFile(folder / "msie301.BAT");
  for (const StopWay& way : kStopWays) {
    // In piece 1, at the start of piece 2 and inside the short last piece.
    for (const std::int64_t at : {7, 97, 196}) {
      SCOPED_TRACE(std::string(way.name) + " at yield " + std::to_string(at));
      EXPECT_EQ(run(&way, at), clean);
      EXPECT_EQ(ReadFile(folder / "msie301.001") + ReadFile(folder / "msie301.002") +
                    ReadFile(folder / "msie301.003"),
                ReadFile(source));
      EXPECT_EQ(ReadFile(folder / "msie301.BAT"), batch);
    }
  }
}

// Yes takes away what this run wrote, the piece being written too, and nothing else: not the
// source, not other files, not an older piece this run had not come to.
TEST_F(LiveWindowWhileSplittingTest, YesRemovesThePiecesOfThisRunAndEndsWithoutABatchFile) {
  for (const StopWay& way : kStopWays) {
    SCOPED_TRACE(way.name);
    for (const auto& name : FilesIn(folder.path()))
      std::filesystem::remove(folder / name);
    source = MakeSource("msie301.zip", 3000000);
    WriteFile(folder / "msie301.txt", "kept");
    WriteFile(folder / "other.001", "kept");
    WriteFile(folder / "msie301.001", "an older piece 1, replaced by this run");
    WriteFile(folder / "msie301.003", "an older piece 3, not reached");
    WriteFile(folder / "msie301.004", "an older piece 4, beyond this set");
    ToSummary();
    // Piece 1 takes 45 chunks of two yields each; stop early in piece 2.
    toolkit.atYield(toolkit.yieldCount() + 120, [&] { way.press(main()); });
    toolkit.expectMessage(kStopQuestion, kYesNoQuestionNoFirst, msgbox::kYes);
    EXPECT_THROW(Next(), headless::ProgramEnded);
    EXPECT_EQ(toolkit.pendingMessages(), 0u);
    EXPECT_EQ(FilesIn(folder.path()),
              (std::set<std::string>{"msie301.zip", "msie301.txt", "other.001", "msie301.003",
                                     "msie301.004"}));
    EXPECT_EQ(ReadFile(source), PatternBytes(3000000));
    EXPECT_EQ(ReadFile(folder / "msie301.003"), "an older piece 3, not reached");
    EXPECT_FALSE(disk.IsOpen(FileNumber::One));
    EXPECT_FALSE(disk.IsOpen(FileNumber::Two));
  }
}

// The system ending the program (a logout, Ctrl+C) while the pieces are written ends it as Yes
// does, without a question; at any other time it ends it as Cancel does.
TEST_F(LiveWindowWhileSplittingTest, AnEndAskedByTheSystemRemovesThePiecesOnlyWhileWriting) {
  WriteFile(folder / "other.001", "kept");
  ToSummary();
  toolkit.atYield(toolkit.yieldCount() + 120, [&] { toolkit.requestEnd(); });
  EXPECT_THROW(Next(), headless::ProgramEnded);
  EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"msie301.zip", "other.001"}));
  EXPECT_TRUE(toolkit.shownMessages().empty());

  ToSummary();
  Next();
  ExpectState(main(), WizardState::Done);
  EXPECT_THROW(toolkit.requestEnd(), headless::ProgramEnded);
  EXPECT_EQ(FilesIn(folder.path()),
            (std::set<std::string>{"msie301.zip", "other.001", "msie301.001", "msie301.002",
                                   "msie301.003", "msie301.BAT"}));
}

// Straight to disks, the pieces of the disks that have left the drive are whole and stay there;
// only the disk being written is cleared, though the next disk shows at the same folder.
TEST_F(LiveWindowWhileSplittingTest, YesOnDisksRemovesOnlyWhatIsOnTheDiskInTheDrive) {
  const std::string floppy = folder / "floppy";
  std::filesystem::create_directory(floppy);
  constexpr DiskFreeSpace kBlankFloppy{1, 512, 2847, 2847};
  desktop.drives.addDrive(floppy, kBlankFloppy);
  Start();
  ToPieceSizePage(source);
  person::Click(main().optDirect);
  person::ChooseDrive(main().drvDirect, floppy);
  toolkit.expectMessage("Please insert a blank disk in drive " + floppy, msgbox::kOkOnly);
  toolkit.expectMessage("You will need to have 3 disks.", msgbox::kOkOnly);
  Next();
  Next();
  ExpectState(main(), WizardState::Summary);
  toolkit.expectMessage(
      "Please insert the next disk.", msgbox::kOkCancel | msgbox::kExclamation, msgbox::kOk, [&] {
        desktop.drives.setDisk(floppy, kBlankFloppy);
        toolkit.atYield(toolkit.yieldCount() + 20, [&] { person::CloseWindow(main()); });
      });
  toolkit.expectMessage(kStopQuestion, kYesNoQuestionNoFirst, msgbox::kYes);
  EXPECT_THROW(Next(), headless::ProgramEnded);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  EXPECT_EQ(FilesIn(floppy), std::set<std::string>{"msie301.001"});
  EXPECT_EQ(ReadFile(floppy + "/msie301.001"), ReadFile(source).substr(0, 1457664));
}

// A piece that cannot be removed is named, and the rest are removed all the same.
TEST_F(LiveWindowWhileSplittingTest, APieceThatCannotBeRemovedIsNamed) {
  ToSummary();
  toolkit.atYield(toolkit.yieldCount() + 120, [&] {
    files.FailOn(FileOp::Delete, files.Calls(FileOp::Delete) + 1, errors::kPermissionDenied);
    person::PressEscape(main());
  });
  toolkit.expectMessage(kStopQuestion, kYesNoQuestionNoFirst, msgbox::kYes);
  toolkit.expectMessage(
      "Error 70: Permission denied\rThe pieces written so far could not all be removed "
      "(msie301.001 is still there); remove them yourself.",
      msgbox::kOkOnly | msgbox::kExclamation);
  EXPECT_THROW(Next(), headless::ProgramEnded);
  EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"msie301.zip", "msie301.001"}));
}

}  // namespace
}  // namespace parvex::testing
