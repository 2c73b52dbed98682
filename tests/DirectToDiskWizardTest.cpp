// Splitting straight onto simulated blank disks through the wizard.
#include <filesystem>

#include "support/HostNames.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

using WS = WizardState;

constexpr DiskFreeSpace kBlankFloppy{1, 512, 2847, 2847};
constexpr DiskFreeSpace kFloppyWithData{1, 512, 2000, 2847};
constexpr DiskFreeSpace kBigBlankDisk{8, 512, 1000000, 1000000};
constexpr int kRetryCancel = msgbox::kRetryCancel;

class DirectToDiskWizardTest : public WizardTest {
 protected:
  DirectToDiskWizardTest() : floppy(folder / "floppy") {
    std::filesystem::create_directory(floppy);
    toolkit.addDrive(floppy, kBlankFloppy);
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
    toolkit.setDisk(floppy, {1, 512, 2846, 2847});
  });
  toolkit.expectMessage(wontWork, msgbox::kOkOnly);
  toolkit.expectMessage("Please insert the next disk.", nextDisk, msgbox::kOk,
                        [&] { toolkit.setDisk(floppy, kBlankFloppy); });
  toolkit.expectMessage("Please insert the next disk.", nextDisk);
  Next();
  ExpectState(main(), WS::Done);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  EXPECT_EQ(ReadFile(floppy + "/msie301.001") + ReadFile(floppy + "/msie301.002") +
                ReadFile(floppy + "/msie301.003"),
            ReadFile(source));
  EXPECT_TRUE(std::filesystem::exists(floppy + "/msie301.BAT"));
}

TEST_F(DirectToDiskWizardTest, EachRefusedFirstDiskCanBeCancelledBackToPageTwo) {
  struct Case {
    DiskFreeSpace disk;
    bool readable;
    const char* message;
  };
  const Case cases[] = {
      {kFloppyWithData, true, "This disk already has data on it."},
      {kBlankFloppy, false, "This disk is not accessable, or is full."},
      {{1, 512, 0, 2847}, true, "This disk is not accessable, or is full."},
      {kBigBlankDisk, true, "This disk has enough space for the file."},
      {{1, 512, 5860, 5860}, true, "This disk has enough space for the file."},
      {{1u << 20, 1u << 12, 1u << 20, 1u << 21}, true, "This disk has enough space for the file."},
  };
  ChooseFloppy();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    toolkit.setDisk(floppy, test.disk, test.readable);
    ExpectInsertFirstDisk();
    toolkit.expectMessage(test.message, kRetryCancel, msgbox::kCancel);
    Next();
    ExpectDirectDisplay();
  }
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
}

TEST_F(DirectToDiskWizardTest, RetryWithABlankDiskAcceptsIt) {
  toolkit.setDisk(floppy, kFloppyWithData);
  ChooseFloppy();
  ExpectInsertFirstDisk();
  toolkit.expectMessage("This disk already has data on it.", kRetryCancel, msgbox::kRetry,
                        [&] { toolkit.setDisk(floppy, kBlankFloppy); });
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
  files.FailOn(FileOp::OpenBinary, files.Calls(FileOp::OpenBinary) + 1, errors::kPermissionDenied);
  toolkit.expectMessage("Error 70: Permission denied\rPlease choose a different file.",
                        msgbox::kOkOnly | msgbox::kExclamation);
  Next();
  ExpectState(main(), WS::OutputName);
}

}  // namespace
}  // namespace parvex::testing
