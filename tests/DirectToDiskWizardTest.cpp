// Splitting straight onto simulated blank disks through the wizard.
#include <filesystem>
#include <set>
#include <vector>

#include "support/HostNames.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

using WS = WizardState;

// The first three figures multiply to the free space, 1 * 512 * 2847 = 1457664 bytes, and the last
// two are free and total units. A disk passes as blank when those two are equal.
constexpr DiskFreeSpace kBlankFloppy{1, 512, 2847, 2847};
// 2000 of 2847 units free leaves 1024000 bytes, so this disk is turned down for being partly used,
// not for being full.
constexpr DiskFreeSpace kFloppyWithData{1, 512, 2000, 2847};
// 8 * 512 * 1000000 = 4096000000 bytes, which is beyond a signed 32-bit number and far more than
// the 3000000-byte source needs.
constexpr DiskFreeSpace kBigBlankDisk{8, 512, 1000000, 1000000};
constexpr int kRetryCancel = msgbox::kRetryCancel;

// The drive is a real folder that receives the pieces, while the free space it reports is set
// separately through desktop.drives. Writing a piece therefore never makes the simulated disk look
// used; a test changes the figures itself, usually from the callback of a message box. Boxes are
// queued before the click that raises them.
class DirectToDiskWizardTest : public WizardTest {
 protected:
  DirectToDiskWizardTest() : floppy(folder / "floppy") {
    std::filesystem::create_directory(floppy);
    desktop.drives.addDrive(floppy, kBlankFloppy);
    // At 1457664 bytes a disk this takes two full pieces and a last one of 84672 bytes, hence the
    // three disks the tests expect.
    source = MakeSource("msie301.zip", 3000000);
  }
  // Page 2 with the floppy drive chosen.
  void ChooseFloppy() {
    Start();
    ToPieceSizePage(source);
    person::Click(main().optDirect);
    person::ChooseDrive(main().drvDirect, floppy);
  }
  void ExpectInsertFirstDisk(std::function<void()> whileShown = {}) {
    toolkit.expectMessage("Please insert a blank disk in drive " + floppy, msgbox::kOkOnly,
                          msgbox::kOk, std::move(whileShown));
  }
  // What page 2 shows after a refused disk was cancelled: the drive choice still stands, and no
  // piece count is claimed because no disk has given a size.
  void ExpectDirectDisplay() {
    ExpectState(main(), WS::PieceSize);
    EXPECT_EQ(main().lblNumber.caption(), "Unknown");
    EXPECT_TRUE(main().drvDirect.enabled());
    EXPECT_TRUE(main().optDirect.value());
  }

  std::string floppy;
  std::string source;
};

TEST_F(DirectToDiskWizardTest, AnAcceptedFirstDiskSizesThePiecesAndEveryNextDiskIsChecked) {
  ChooseFloppy();
  ExpectInsertFirstDisk();
  toolkit.expectMessage("You will need to have 3 disks.", msgbox::kOkOnly);
  Next();
  ExpectState(main(), WS::Recombining);
  // The piece size is taken from the accepted disk's free space, not typed by the person.
  EXPECT_EQ(main().txtExact.text(), "1457664");
  EXPECT_EQ(job().OutputName, floppy + kDriveSeparator + "msie301.zip");
  EXPECT_EQ(job().PieceCount, 3);

  Next();
  ExpectState(main(), WS::Summary);
  const int nextDisk = msgbox::kOkCancel | msgbox::kExclamation;
  const char* wontWork =
      "This disk won't work.  Try another... (add a more descriptive error message!)";
  // The second disk: first one with a used byte, then a blank one.
  toolkit.expectMessage("Please insert the next disk.", nextDisk, msgbox::kOk, [&] {
    // One unit short of blank is enough for a refusal, so later disks are held to the same rule as
    // the first.
    desktop.drives.setDisk(floppy, {1, 512, 2846, 2847});
  });
  toolkit.expectMessage(wontWork, msgbox::kOkOnly);
  toolkit.expectMessage("Please insert the next disk.", nextDisk, msgbox::kOk,
                        [&] { desktop.drives.setDisk(floppy, kBlankFloppy); });
  // No callback is needed for the third disk, since the drive still reports the blank figures set
  // for the second.
  toolkit.expectMessage("Please insert the next disk.", nextDisk);
  Next();
  ExpectState(main(), WS::Done);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  EXPECT_EQ(ReadFile(floppy + "/msie301.001") + ReadFile(floppy + "/msie301.002") +
                ReadFile(floppy + "/msie301.003"),
            ReadFile(source));
  EXPECT_TRUE(std::filesystem::exists(floppy + "/msie301.BAT"));
}

// A desktop mounts every disk at a folder named after its label.
class DisksUnderTheirLabelsTest : public DirectToDiskWizardTest {
 protected:
  static constexpr int kNextDisk = msgbox::kOkCancel | msgbox::kExclamation;

  // To the summary page, with the first disk accepted in the drive at `floppy`.
  void ToSummary() {
    ChooseFloppy();
    ExpectInsertFirstDisk();
    toolkit.expectMessage("You will need to have 3 disks.", msgbox::kOkOnly);
    // The first Next checks the disk and skips the output name page; the second reaches the
    // summary. Disk 2 is not asked for until Finish.
    Next();
    Next();
    ExpectState(main(), WS::Summary);
  }
  // Finish, and every prompt expected has been shown.
  void FinishAndExpectDone() {
    // The whole split runs inside this one click, callbacks included, so every prompt has to be
    // queued before it.
    Next();
    ExpectState(main(), WS::Done);
    EXPECT_EQ(toolkit.pendingMessages(), 0u);
  }
  // Used for disks from 2 up; the first disk is the one mounted at `floppy`.
  std::string Disk(int n) const { return folder / ("LABEL" + std::to_string(n)); }
  // At the prompt for disk n: the disk before it is synced, closed and released; then the person
  // puts in disk n, which the desktop mounts under its own label.
  void ExpectNextDisk(int n, std::function<void()> more = {}) {
    // The callback captures n and more by value because it runs during a later Next(), after this
    // function has returned.
    toolkit.expectMessage("Please insert the next disk.", kNextDisk, msgbox::kOk, [this, n, more] {
      const std::vector<std::string> log = files.Log();
      // Guards the index below. A failed ASSERT leaves only this callback, so the new disk would
      // then not be mounted.
      ASSERT_GE(log.size(), 2u);
      EXPECT_EQ(log[log.size() - 2], "Sync 2");
      EXPECT_EQ(log.back(), "Close 2");
      ASSERT_FALSE(desktop.drives.releasedDisks().empty());
      // Release has to come before the prompt, or the person would pull out a disk still in use.
      EXPECT_EQ(desktop.drives.releasedDisks().back(), n == 2 ? floppy : Disk(n - 1));
      std::filesystem::create_directory(Disk(n));
      desktop.drives.mountNextDisk(n == 2 ? floppy : Disk(n - 1), Disk(n), kBlankFloppy);
      if (more)
        more();
    });
  }
  std::set<std::string> FilesOn(const std::string& mountPoint) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mountPoint))
      names.insert(entry.path().filename().string());
    return names;
  }
  // The fixed "00" makes this right for one-digit piece numbers only.
  std::string Piece(const std::string& mountPoint, int n) const {
    return ReadFile(mountPoint + "/msie301.00" + std::to_string(n));
  }
};

TEST_F(DisksUnderTheirLabelsTest, EachPieceGoesToTheFolderItsDiskIsMountedAt) {
  ToSummary();
  ExpectNextDisk(2);
  ExpectNextDisk(3);
  FinishAndExpectDone();
  EXPECT_EQ(FilesOn(floppy), std::set<std::string>{"msie301.001"});
  EXPECT_EQ(FilesOn(Disk(2)), std::set<std::string>{"msie301.002"});
  EXPECT_EQ(FilesOn(Disk(3)), (std::set<std::string>{"msie301.003", "msie301.BAT"}));
  EXPECT_EQ(Piece(floppy, 1) + Piece(Disk(2), 2) + Piece(Disk(3), 3), ReadFile(source));
  // The last disk is synced after its batch file, which is then renamed into place, and let go.
  const std::vector<std::string> log = files.Log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], "Sync 2");
  // The batch file is written under the temporary extension $$$ and takes its final name as the
  // last file operation.
  const std::string onDisk3 = Disk(3) + kDriveSeparator + "msie301.";
  EXPECT_EQ(log.back(), "Rename " + onDisk3 + "$$$ " + onDisk3 + "BAT");
  EXPECT_EQ(desktop.drives.releasedDisks(), (std::vector<std::string>{floppy, Disk(2), Disk(3)}));
}

TEST_F(DisksUnderTheirLabelsTest, ADriveWithNoDiskFoundRefusesAndAsksAgain) {
  ToSummary();
  const char* wontWork =
      "This disk won't work.  Try another... (add a more descriptive error message!)";
  // The person answers before the desktop has mounted the second disk.
  toolkit.expectMessage("Please insert the next disk.", kNextDisk, msgbox::kOk,
                        [&] { desktop.drives.mountNextDisk(floppy, "", {}); });
  toolkit.expectMessage(wontWork, msgbox::kOkOnly);
  toolkit.expectMessage("Please insert the next disk.", kNextDisk, msgbox::kOk, [&] {
    std::filesystem::create_directory(Disk(2));
    desktop.drives.mountNextDisk("", Disk(2), kBlankFloppy);
  });
  // The refused attempt used up no piece: disk 2 still gets piece 2, and the next prompt is for
  // disk 3.
  ExpectNextDisk(3);
  FinishAndExpectDone();
  EXPECT_EQ(FilesOn(Disk(2)), std::set<std::string>{"msie301.002"});
}

TEST_F(DisksUnderTheirLabelsTest, AFailedSyncShowsTheWritersErrorBoxAndRetrySyncsAgain) {
  ToSummary();
  // Only the first sync fails. The released list must be empty while the error box is up, and the
  // prompt for disk 2 then finds a fresh "Sync 2" just before the close, which shows that Retry
  // repeated the sync.
  files.FailOn(FileOp::Sync, 1, errors::kDeviceIo);
  toolkit.expectMessage("Error 57: Device I/O error\rSorry, error trapping is not complete yet.",
                        msgbox::kRetryCancel | msgbox::kExclamation, msgbox::kRetry,
                        [&] { EXPECT_TRUE(desktop.drives.releasedDisks().empty()); });
  ExpectNextDisk(2);
  ExpectNextDisk(3);
  FinishAndExpectDone();
  EXPECT_EQ(FilesOn(floppy), std::set<std::string>{"msie301.001"});
}

TEST_F(DisksUnderTheirLabelsTest, ABatchFileWithoutRoomOnTheLastDiskGoesOnOneMore) {
  ToSummary();
  ExpectNextDisk(2);
  // The last piece takes one write; the batch file's write then finds the disk full.
  ExpectNextDisk(
      3, [&] { files.FailOn(FileOp::Write, files.Calls(FileOp::Write) + 2, errors::kDiskFull); });
  toolkit.expectMessage("Please insert the next disk. It will hold the batch file.", kNextDisk,
                        msgbox::kOk, [&] {
                          // Nothing of the failed batch file is left open or on the full disk.
                          EXPECT_FALSE(files.IsOpen(FileNumber::Two));
                          // The temporary batch file is gone too, so the full disk keeps just its
                          // piece.
                          EXPECT_EQ(FilesOn(Disk(3)), std::set<std::string>{"msie301.003"});
                          EXPECT_EQ(desktop.drives.releasedDisks().back(), Disk(3));
                          std::filesystem::create_directory(Disk(4));
                          desktop.drives.mountNextDisk(Disk(3), Disk(4), kBlankFloppy);
                        });
  FinishAndExpectDone();
  EXPECT_EQ(FilesOn(Disk(4)), std::set<std::string>{"msie301.BAT"});
  EXPECT_NE(ReadFile(Disk(4) + "/msie301.BAT").find("copy /b"), std::string::npos);
}

TEST_F(DirectToDiskWizardTest, EachRefusedFirstDiskCanBeCancelledBackToPageTwo) {
  struct Case {
    DiskFreeSpace disk;
    bool readable;
    const char* message;
  };
  // The order of the checks shows here. No free space is reported as full although 0 differs from
  // 2847, and the last row counts as large enough although half of it is used. 5860 * 512 =
  // 3000320 is the smallest size that holds the source, as 5859 units give 2999808. In the last
  // row the first two figures alone make 2^32, which would wrap to 0 in 32 bits.
  const Case cases[] = {
      {kFloppyWithData, true, "This disk already has data on it."},
      {kBlankFloppy, false, "This disk is not accessable, or is full."},
      {{1, 512, 0, 2847}, true, "This disk is not accessable, or is full."},
      {kBigBlankDisk, true, "This disk has enough space for the file."},
      {{1, 512, 5860, 5860}, true, "This disk has enough space for the file."},
      {{1u << 20, 1u << 12, 1u << 20, 1u << 21}, true, "This disk has enough space for the file."},
  };
  ChooseFloppy();
  // Cancel leads back to page 2 each time, so one wizard run serves all rows.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    desktop.drives.setDisk(floppy, test.disk, test.readable);
    ExpectInsertFirstDisk();
    toolkit.expectMessage(test.message, kRetryCancel, msgbox::kCancel);
    Next();
    ExpectDirectDisplay();
  }
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
}

TEST_F(DirectToDiskWizardTest, RetryWithABlankDiskAcceptsIt) {
  desktop.drives.setDisk(floppy, kFloppyWithData);
  ChooseFloppy();
  ExpectInsertFirstDisk();
  toolkit.expectMessage("This disk already has data on it.", kRetryCancel, msgbox::kRetry,
                        [&] { desktop.drives.setDisk(floppy, kBlankFloppy); });
  // Retry starts over with the insert prompt instead of testing the drive at once, so that prompt
  // is queued twice.
  ExpectInsertFirstDisk();
  toolkit.expectMessage("You will need to have 3 disks.", msgbox::kOkOnly);
  Next();
  ExpectState(main(), WS::Recombining);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
}

TEST_F(DirectToDiskWizardTest, BackFromTheSummaryLandsOnTheOutputNamePage) {
  ChooseFloppy();
  ExpectInsertFirstDisk();
  toolkit.expectMessage("You will need to have 3 disks.", msgbox::kOkOnly);
  Next();
  Next();
  // Back passes over the recombining page, and the output name page it reaches was not shown on
  // the way forward.
  Back();
  ExpectState(main(), WS::OutputName);
  Next();  // no disk is asked for on the way to page 4
  ExpectState(main(), WS::Recombining);
  Back();
  ExpectState(main(), WS::OutputName);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
}

TEST_F(DirectToDiskWizardTest, AFailedProbeOnTheDiskGoesBackToTheOutputNamePage) {
  ChooseFloppy();
  ExpectInsertFirstDisk();
  toolkit.expectMessage("You will need to have 3 disks.", msgbox::kOkOnly);
  Next();
  // Counting from the calls made so far aims the fault at the next probe, whatever was opened
  // earlier.
  files.FailOn(FileOp::OpenBinary, files.Calls(FileOp::OpenBinary) + 1, errors::kPermissionDenied);
  toolkit.expectMessage("Error 70: Permission denied\rPlease choose a different file.",
                        msgbox::kOkOnly | msgbox::kExclamation);
  Next();
  // The person lands where another name can be chosen, although this run had skipped that page.
  ExpectState(main(), WS::OutputName);
}

}  // namespace
}  // namespace parvex::testing
