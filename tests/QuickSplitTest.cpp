/*
 * Checks the 32-bit length limit, the quick-split dialog on its own, and whole runs of a program
 * started with a command line. The dialog tests build the form on a headless desktop and read its
 * choice back from the shared job. In the whole runs a test first queues the answer to the dialog
 * and the message boxes it expects, then calls Start, which runs on those answers. A run either
 * ends with ProgramEnded or returns with the wizard open on a page, and the test then looks at the
 * window, the job, the notices and the folders.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/frmDnDST.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/Person.h"
#include "split/FileError.h"
#include "split/FileLength.h"
#include "split/PathStyle.h"
#include "support/ErrorNumber.h"
#include "support/HostFileTable.h"
#include "support/TempFolder.h"
#include "support/Wizard.h"

namespace parvex {
namespace {

using headless::ProgramEnded;
using testing::PathOf;
using testing::TempFolder;
using testing::Utf8Of;

// A file of the given length, sparse so that lengths past 2 GB cost nothing.
void MakeSparseFile(const std::string& path, std::uintmax_t length) {
  // resize_file fails on a path that does not exist, so an empty file is made first.
  std::ofstream(path, std::ios::binary).close();
  // The length is set without writing any data. A file grown this way reads as zero bytes.
  std::filesystem::resize_file(path, length);
}

// The two files lie on either side of the limit: 2147483647 is the largest signed 32-bit value,
// and one byte more must raise Overflow instead of wrapping to a negative length. A missing file
// has to give its own error, not a length of 0.
TEST(FileLengthTest, LengthsPastTheSigned32BitRangeOverflow) {
  TempFolder folder;
  HostFileTable files;
  MakeSparseFile(folder / "largest", 2147483647);
  MakeSparseFile(folder / "too-large", 2147483648);
  EXPECT_EQ(FileLength32(files, folder / "largest"), 2147483647);
  EXPECT_EQ(testing::ErrorNumberOf([&] { FileLength32(files, folder / "too-large"); }),
            errors::kOverflow);
  EXPECT_EQ(testing::ErrorNumberOf([&] { FileLength32(files, folder / "missing"); }),
            errors::kFileNotFound);
}

// Holds what a dialog needs without starting the program. Members are built in the order they are
// declared, so session_ must stay last: its initializer uses the toolkit, desktop, file table and
// job above it. The drives are added in the constructor body, which is still before a test makes
// its dialog.
class QuickSplitDialogTest : public ::testing::Test {
 protected:
  QuickSplitDialogTest() {
    desktop_.drives.addDrive("/media/c", {});
    desktop_.drives.addDrive("/media/floppy", {});
  }
  headless::HeadlessToolkit toolkit_;
  headless::HeadlessDesktop desktop_;
  HostFileTable files_;
  SplitJob job_;
  Session session_{desktop_.services(toolkit_), files_, job_};
};

TEST_F(QuickSplitDialogTest, StartsOnThreeAndHalfInchPiecesWithTheDriveListDisabled) {
  frmDnDST dialog(session_);
  dialog.show();
  EXPECT_EQ(job_.SplitMode, kSplitModeDisk);
  EXPECT_TRUE(dialog.optThree.value());
  // The arrow keys choose among the ways at once.
  EXPECT_EQ(dialog.focused(), &dialog.optThree);
  EXPECT_FALSE(dialog.drvDnDST.enabled());
  EXPECT_EQ(dialog.drvDnDST.drive(), "/media/c");
  EXPECT_EQ(dialog.drvDnDST.drives(), desktop_.drives.drives());
  // Looking a control up by name must give the very object that the member names, not a copy.
  EXPECT_EQ(dialog.find("drvDnDST"), &dialog.drvDnDST);
  EXPECT_TRUE(dialog.cmdOkay.isDefault());
  EXPECT_TRUE(dialog.cmdCancel.isCancel());
  EXPECT_FALSE(dialog.decoration().showInTaskbar);
}

// The order of the clicks matters. Direct is entered twice and left once for Custom and once for
// the 3½ inch option, so the drive list is seen to be enabled again after it was disabled, and
// disabled by each of the other two options. The last click goes between those two, where the list
// must stay disabled.
TEST_F(QuickSplitDialogTest, EachOptionSetsTheModeAndOnlyDisksEnableTheDriveList) {
  frmDnDST dialog(session_);
  dialog.show();
  const struct {
    OptionButton& option;
    int mode;
    bool driveEnabled;
  } clicks[] = {
      {dialog.optDirect, kSplitModeDirect, true},  {dialog.optCustom, kSplitModeCustom, false},
      {dialog.optDirect, kSplitModeDirect, true},  {dialog.optThree, kSplitModeDisk, false},
      {dialog.optCustom, kSplitModeCustom, false},
  };
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.option.name());
    person::Click(click.option);
    EXPECT_EQ(job_.SplitMode, click.mode);
    EXPECT_EQ(dialog.drvDnDST.enabled(), click.driveEnabled);
  }
}

TEST_F(QuickSplitDialogTest, OkayHidesTheDialogWithItsChoices) {
  frmDnDST dialog(session_);
  dialog.show();
  person::Click(dialog.optDirect);
  person::ChooseDrive(dialog.drvDnDST, "/media/floppy");
  // Enter reaches cmdOkay because it is the default button. The form is then hidden but still
  // loaded, so the drive and the options can be read after the dialog has gone.
  person::PressEnter(dialog);
  EXPECT_FALSE(dialog.visible());
  EXPECT_TRUE(dialog.loaded());
  EXPECT_EQ(dialog.drvDnDST.drive(), "/media/floppy");
  EXPECT_EQ(job_.SplitMode, kSplitModeDirect);
}

TEST_F(QuickSplitDialogTest, CancelEscAndTheCloseBoxEndTheProgram) {
  // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
  // and the braced list needs a single one.
  const auto cancels = {+[](frmDnDST& d) { person::Click(d.cmdCancel); },
                        +[](frmDnDST& d) { person::PressEscape(d); },
                        +[](frmDnDST& d) { person::CloseWindow(d); }};
  for (const auto cancel : cancels) {
    frmDnDST dialog(session_);
    dialog.show();
    EXPECT_THROW(cancel(dialog), ProgramEnded);
  }
}

// The program started with a command line; the quick-split dialog is answered by `choose`, a
// person's clicks that end with Okay or Cancel.
class QuickSplitTest : public testing::WizardTest {
 protected:
  // Sets the answer for the next time the dialog is shown modally, so it must be called before
  // Start. The handler runs later, during Start, and therefore keeps its own copy of `choose`.
  void OnDialog(std::function<void(frmDnDST&)> choose) {
    toolkit.onModal("frmDnDST", [this, choose](Form& form) {
      auto& dialog = dynamic_cast<frmDnDST&>(form);
      // The 3½ inch mode is expected at each start, also at the second start of a test whose first
      // run chose Custom.
      EXPECT_EQ(job().SplitMode, kSplitModeDisk);
      // Centred over the main window, which start-up has already placed.
      EXPECT_DOUBLE_EQ(dialog.left(), main().left() + (6570 - 3705) / 2.0);
      choose(dialog);
    });
  }
  // For runs that end inside Start. Besides the end itself, it requires that no expected message
  // is left over, so a message box that never came up fails the test.
  void StartAndExpectTheEnd(const std::string& commandLine) {
    EXPECT_THROW(Start(commandLine), ProgramEnded);
    EXPECT_EQ(toolkit.pendingMessages(), 0u);
  }
  // Directory iteration has no fixed order, so the names go into a set. Comparing the whole set
  // also catches files that should not be there. Folders are listed by name and not entered.
  std::set<std::string> FilesIn(const std::string& path) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(path))) {
      names.insert(Utf8Of(entry.path().filename()));
    }
    return names;
  }
  // Reads the pieces in order and joins them: base "big." with 2 pieces gives big.001 and big.002.
  // The fixed "00" before the number limits it to 9 pieces.
  std::string Joined(const std::string& base, int pieces) const {
    std::string whole;
    for (int n = 1; n <= pieces; ++n)
      whole += testing::ReadFile(base + "00" + std::to_string(n));
    return whole;
  }

  // Static, so that it can be handed to OnDialog as a plain function and called from lambdas that
  // capture nothing.
  static void Okay(frmDnDST& dialog) { person::Click(dialog.cmdOkay); }
};

TEST_F(QuickSplitTest, DiskSizeWithAFileThatAlreadyFitsSaysSoAndEnds) {
  // Exactly the piece size of 1457664 bytes, the largest length that still counts as fitting.
  const std::string source = MakeSource("fits.bin", 1457664);
  OnDialog(Okay);
  toolkit.expectMessage("This file already fits on a 3\u00bd disk.", msgbox::kInformation);
  StartAndExpectTheEnd(source);
  EXPECT_EQ(FilesIn(folder.path()), std::set<std::string>{"fits.bin"});
  EXPECT_FALSE(main().visible());
  EXPECT_TRUE(desktop.notices.notifications().empty());
}

TEST_F(QuickSplitTest, DiskSizeSplitsBesideTheFileAndEnds) {
  // One byte above the piece size, the smallest file that needs two pieces: 1457664 bytes and 1
  // byte.
  const std::string source = MakeSource("big.bin", 1457665);
  OnDialog(Okay);
  bool shownWhileWriting = false;
  // Looks at the window from inside the run, since a check after Start could not tell whether it
  // was on show during the writing.
  toolkit.atYield(3, [&] { shownWhileWriting = main().visible(); });
  StartAndExpectTheEnd(source);
  EXPECT_TRUE(shownWhileWriting) << "the person sees the pieces being written";
  EXPECT_EQ(FilesIn(folder.path()),
            (std::set<std::string>{"big.bin", "big.001", "big.002", "big.BAT"}));
  EXPECT_EQ(std::filesystem::file_size(folder / "big.002"), 1u);
  EXPECT_EQ(Joined(folder / "big.", 2), testing::ReadFile(source));
  EXPECT_TRUE(main().visible());
  EXPECT_EQ(job().PageIndex, 6);
  // The program vanishes at once: the desktop tells what was made, once.
  using Notices = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(desktop.notices.notifications(),
            (Notices{{"big.bin is split into 2 pieces",
                      "The pieces and big.BAT, which joins them, are in " + folder.path() + "."}}));
}

TEST_F(QuickSplitTest, DiskSizeFailuresAreReportedAndEndTheProgram) {
  // Both files exist, so the case that names them together fails because of the joined path and
  // not because a file is missing.
  MakeSource("a.bin", 10);
  MakeSource("b.bin", 10);
  std::filesystem::create_directory(folder / "folder");
  MakeSparseFile(folder / "huge.bin", 2147483648);
  const struct {
    std::string commandLine;
    const char* message;
  } cases[] = {
      {folder / "missing.bin", "Error 53: File not found\rSorry, this file cannot be split."},
      {folder / "nowhere/big.bin",
       "Error 76: Path not found\rThis could be caused by dropping multiple files."},
      // Two dropped files arrive as one path, whose folder part names no folder.
      {folder / "a.bin " + folder / "b.bin",
       "Error 76: Path not found\rThis could be caused by dropping multiple files."},
      // Names with a space arrive quoted: a name no Windows name can be, a folder part that
      // names no folder here.
      {"\"" + folder / "a b.bin" + "\" \"" + folder / "c d.bin" + "\"",
       kHostPathStyle == PathStyle::Windows
           ? "Error 52: Bad file name or number\rThis could be caused by dropping multiple files."
           : "Error 76: Path not found\rThis could be caused by dropping multiple files."},
      {folder / "folder", "Error 75: Path/File access error\rSorry, this file cannot be split."},
      {folder / "huge.bin",
       "Error 6: Overflow\rThe largest file that can be split has 2147483647 bytes; this one is "
       "larger."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandLine);
    OnDialog(Okay);
    toolkit.expectMessage(c.message, msgbox::kExclamation);
    StartAndExpectTheEnd(c.commandLine);
    // The folder must hold just what the test put there: a failed split leaves no piece and no
    // batch file behind.
    EXPECT_EQ(FilesIn(folder.path()),
              (std::set<std::string>{"a.bin", "b.bin", "folder", "huge.bin"}));
    EXPECT_TRUE(desktop.notices.notifications().empty());
  }
}

TEST_F(QuickSplitTest, CancelInTheDialogEndsWithoutAWord) {
  const std::string source = MakeSource("big.bin", 1457665);
  for (const auto cancel : {+[](frmDnDST& d) { person::Click(d.cmdCancel); },
                            +[](frmDnDST& d) { person::CloseWindow(d); }}) {
    OnDialog(cancel);
    StartAndExpectTheEnd(source);
    // Stronger than having no messages pending: no message box may have come up at all.
    EXPECT_TRUE(toolkit.shownMessages().empty());
    EXPECT_FALSE(main().visible());
    EXPECT_EQ(FilesIn(folder.path()), std::set<std::string>{"big.bin"});
  }
}

TEST_F(QuickSplitTest, CustomGoesOnInTheWizardOnThePieceSizePage) {
  // The path has a space and is passed without quotes, and must still be taken as one file.
  const std::string source = MakeSource("my file.bin", 1457665);
  OnDialog([](frmDnDST& dialog) {
    person::Click(dialog.optCustom);
    Okay(dialog);
  });
  // Returns instead of throwing, because Custom hands the file over to the wizard.
  Start(source);
  EXPECT_EQ(job().SplitMode, kSplitModeCustom);
  EXPECT_TRUE(main().visible());
  testing::ExpectState(main(), testing::WizardState::PieceSize);
  EXPECT_TRUE(main().optDisk.value());
  // The page already has its figures on arrival: 1457665 bytes make one full piece of 1457664 and
  // a last piece of 1 byte.
  EXPECT_EQ(job().PieceSize, 1457664);
  EXPECT_EQ(job().PieceCount, 2);
  EXPECT_EQ(job().LastPieceSize, 1);
  EXPECT_EQ(FilesIn(folder.path()), std::set<std::string>{"my file.bin"});
  EXPECT_TRUE(desktop.notices.notifications().empty()) << "the wizard goes on: nothing has ended";
  // Okay only hid the dialog: it stays loaded, with its choices, while the wizard goes on.
  ASSERT_NE(main().quickSplitDialog, nullptr);
  EXPECT_TRUE(main().quickSplitDialog->loaded());
  EXPECT_FALSE(main().quickSplitDialog->visible());
  EXPECT_TRUE(main().quickSplitDialog->optCustom.value());

  Back();
  testing::ExpectState(main(), testing::WizardState::FileToSplit);
  EXPECT_EQ(main().txtFTSName.text(), source);
}

TEST_F(QuickSplitTest, DirectToDisksWritesThePiecesToTheDialogsDrive) {
  const std::string source = MakeSource("big.bin", 1457665);
  TempFolder floppy;
  const DiskFreeSpace blank{1, 512, 2847, 2847};  // 1457664 free bytes
  desktop.drives.addDrive(floppy.path(), blank);
  OnDialog([&](frmDnDST& dialog) {
    person::Click(dialog.optDirect);
    person::ChooseDrive(dialog.drvDnDST, floppy.path());
    Okay(dialog);
  });
  // The main window stands behind every disk prompt and the writing.
  const auto shown = [this] { EXPECT_TRUE(main().visible()); };
  // The messages are queued in the order in which the run shows them. Each gets its answer and a
  // function that runs while the box is up.
  toolkit.expectMessage("Please insert a blank disk in drive " + floppy.path(), msgbox::kOkOnly,
                        msgbox::kOk, shown);
  toolkit.expectMessage("You will need to have 2 disks.", msgbox::kOkOnly, msgbox::kOk, shown);
  toolkit.expectMessage("Please insert the next disk.", msgbox::kOkCancel | msgbox::kExclamation,
                        msgbox::kOk, shown);
  bool shownWhileWriting = false;
  toolkit.atYield(3, [&] { shownWhileWriting = main().visible(); });
  Start(source);
  EXPECT_TRUE(shownWhileWriting);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  EXPECT_EQ(job().SplitMode, kSplitModeDirect);
  EXPECT_TRUE(main().optDirect.value());
  EXPECT_EQ(main().drvDirect.drive(), floppy.path());
  testing::ExpectState(main(), testing::WizardState::Done);
  // One folder stands for both disks here, so both pieces and the batch file gather in it. The
  // test with three mount points tells the disks apart.
  EXPECT_EQ(FilesIn(floppy.path()), (std::set<std::string>{"big.001", "big.002", "big.BAT"}));
  EXPECT_EQ(Joined(floppy / "big.", 2), testing::ReadFile(source));
  EXPECT_EQ(FilesIn(folder.path()), std::set<std::string>{"big.bin"});
  EXPECT_TRUE(desktop.notices.notifications().empty()) << "the window stays on show with Done!";

  // Restart and the piece-size page again: the direct-to-disk display, the drive list usable.
  Next();
  Next();
  person::Type(main().txtFTSName, source);
  Next();
  testing::ExpectState(main(), testing::WizardState::PieceSize);
  EXPECT_EQ(main().lblNumber.caption(), "Unknown");
  EXPECT_FALSE(main().lblNumb_1.visible());
  EXPECT_TRUE(main().drvDirect.enabled());
  // The quick split's choice of disks holds for the rest of the run, whatever option is chosen.
  person::Click(main().optDisk);
  toolkit.expectMessage("Please insert a blank disk in drive " + floppy.path(), msgbox::kOkOnly);
  toolkit.expectMessage("You will need to have 2 disks.", msgbox::kOkOnly);
  // Leads to the recombining page, before any writing. That is why the prompt for the next disk is
  // not among the expected messages.
  Next();
  testing::ExpectState(main(), testing::WizardState::Recombining);
  EXPECT_EQ(job().PieceSize, 1457664);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
}

TEST_F(QuickSplitTest, DirectToDisksFollowsEachDiskToTheFolderItIsMountedAt) {
  // Two full pieces take 2915328 bytes and leave 84672 for the third, hence three disks.
  const std::string source = MakeSource("big.bin", 3000000);
  TempFolder media;
  const DiskFreeSpace blank{1, 512, 2847, 2847};
  const std::string disks[] = {media / "DISK1", media / "DISK2", media / "DISK3"};
  for (const std::string& mountPoint : disks)
    std::filesystem::create_directory(mountPoint);
  // Just the first disk is known at the start. The others appear when the prompts below are
  // answered.
  desktop.drives.addDrive(disks[0], blank);
  OnDialog([&](frmDnDST& dialog) {
    person::Click(dialog.optDirect);
    person::ChooseDrive(dialog.drvDnDST, disks[0]);
    Okay(dialog);
  });
  toolkit.expectMessage("Please insert a blank disk in drive " + disks[0], msgbox::kOkOnly);
  toolkit.expectMessage("You will need to have 3 disks.", msgbox::kOkOnly);
  for (int n = 1; n < 3; ++n) {
    // The callback runs during Start, after the loop is over, so n is captured by value. With n =
    // 1 it replaces DISK1 by DISK2, and with n = 2 DISK2 by DISK3.
    toolkit.expectMessage("Please insert the next disk.", msgbox::kOkCancel | msgbox::kExclamation,
                          msgbox::kOk,
                          [&, n] { desktop.drives.mountNextDisk(disks[n - 1], disks[n], blank); });
  }
  Start(source);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  testing::ExpectState(main(), testing::WizardState::Done);
  EXPECT_EQ(FilesIn(disks[0]), std::set<std::string>{"big.001"});
  EXPECT_EQ(FilesIn(disks[1]), std::set<std::string>{"big.002"});
  EXPECT_EQ(FilesIn(disks[2]), (std::set<std::string>{"big.003", "big.BAT"}));
  // Each piece is read from its own mount point, so Joined, which reads from one folder, cannot be
  // used.
  EXPECT_EQ(testing::ReadFile(disks[0] + "/big.001") + testing::ReadFile(disks[1] + "/big.002") +
                testing::ReadFile(disks[2] + "/big.003"),
            testing::ReadFile(source));
}

TEST_F(QuickSplitTest, CancellingARefusedFirstDiskInModeTwoEndsTheProgram) {
  const std::string source = MakeSource("big.bin", 3000000);
  TempFolder floppy;
  // 2000 of 2847 units are free, which is 1024000 bytes of 1457664, so the disk does not count as
  // blank.
  desktop.drives.addDrive(floppy.path(), {1, 512, 2000, 2847});  // a disk with data on it
  OnDialog([&](frmDnDST& dialog) {
    person::Click(dialog.optDirect);
    person::ChooseDrive(dialog.drvDnDST, floppy.path());
    Okay(dialog);
  });
  toolkit.expectMessage("Please insert a blank disk in drive " + floppy.path(), msgbox::kOkOnly);
  // Cancel ends the run at the first disk. The message with the number of disks is not expected,
  // as it comes after a disk has been accepted.
  toolkit.expectMessage("This disk already has data on it.", msgbox::kRetryCancel, msgbox::kCancel);
  StartAndExpectTheEnd(source);
  EXPECT_TRUE(FilesIn(floppy.path()).empty());
}

// Runs the program twice. The first run fails as soon as Custom hands a missing file to the
// wizard, the second only when the pieces are to be written.
TEST_F(QuickSplitTest, FailuresOfPagesTwoAndFiveEndAProgramStartedWithACommandLine) {
  const int errorBox = msgbox::kOkOnly | msgbox::kExclamation;
  auto custom = [](frmDnDST& dialog) {
    person::Click(dialog.optCustom);
    Okay(dialog);
  };
  OnDialog(custom);
  toolkit.expectMessage("Error 53: File not found\rThis file cannot be split.", errorBox);
  StartAndExpectTheEnd(folder / "missing.bin");

  const std::string source = MakeSource("big.bin", 3000000);
  OnDialog(custom);
  Start(source);
  Next();
  // The box already holds a path, and selecting it first makes the typed text replace it.
  person::SelectAll(main().txtFTSScript);
  person::Type(main().txtFTSScript, folder / "gone/big.bin");
  // The page accepts a path in a folder that does not exist. The error comes with the following
  // Next, so its message is queued after this step.
  Next();
  toolkit.expectMessage("Error 76: Path not found\rThis file cannot be split.", errorBox);
  EXPECT_THROW(Next(), ProgramEnded);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
}

}  // namespace
}  // namespace parvex
