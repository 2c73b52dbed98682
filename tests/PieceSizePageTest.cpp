// The piece-size page: key filter, option cascades and the plan summary, typed as a person types.
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

class PieceSizePageTest : public WizardTest {
 protected:
  void SetUp() override {
    Start();
    ToPieceSizePage(MakeSource("msie301.zip", 3000000));
  }
  TextBox& box() { return main().txtExact; }
  bool FullPiecesLineShown() {
    return main().lblNumb_1.visible() && main().lblAllsize.visible() &&
           main().lblDisplay(10).visible() && main().lblDisplay(11).visible();
  }
  bool LastPieceLineShown() {
    return main().lblLastsize.visible() && main().lblDisplay(12).visible() &&
           main().lblDisplay(31).visible();
  }
};

TEST_F(PieceSizePageTest, ALetterIsRefusedButSelectsTheCustomSize) {
  for (const char* refused : {"a", "-", " ", "."}) {
    person::Type(box(), refused);
  }
  EXPECT_EQ(box().text(), "1457664");
  EXPECT_TRUE(main().optExact.value());
  EXPECT_FALSE(main().drvDirect.enabled());
}

TEST_F(PieceSizePageTest, TypingAMillionForThreeMillionBytesMakesThreeFullPieces) {
  person::SelectAll(box());
  person::Type(box(), "1000000");
  EXPECT_EQ(main().lblNumber.caption(), "3");
  EXPECT_EQ(main().lblNumb_1.caption(), "3");
  EXPECT_EQ(main().lblAllsize.caption(), "1000000");
  EXPECT_TRUE(FullPiecesLineShown());
  EXPECT_FALSE(LastPieceLineShown());
  EXPECT_TRUE(main().cmdNext.enabled());
  EXPECT_EQ(job().PieceCount, 3);
  EXPECT_EQ(job().LastPieceSize, 1000000);
}

TEST_F(PieceSizePageTest, BackspacingToEmptyShowsNoAndKeepsTheLastPlan) {
  person::Backspace(box(), 6);
  EXPECT_EQ(box().text(), "1");
  EXPECT_EQ(main().lblNumber.caption(), "3000000");
  person::Backspace(box());
  EXPECT_EQ(main().lblNumber.caption(), "No");
  EXPECT_FALSE(main().cmdNext.enabled());
  EXPECT_FALSE(FullPiecesLineShown());
  EXPECT_FALSE(LastPieceLineShown());
  EXPECT_EQ(job().PieceSize, 1);  // an empty box leaves the stored plan as it was
}

TEST_F(PieceSizePageTest, PlansThatAreNotSmallerThanTheFileOfferNothing) {
  for (const char* size : {"3000000", "999999999", "0"}) {
    SCOPED_TRACE(size);
    person::SelectAll(box());
    person::Type(box(), size);
    EXPECT_EQ(main().lblNumber.caption(), "No");
    EXPECT_FALSE(main().cmdNext.enabled());
  }
  person::SelectAll(box());
  person::Type(box(), "2999999");
  EXPECT_EQ(main().lblNumber.caption(), "2");
  EXPECT_EQ(main().lblLastsize.caption(), "1");
  EXPECT_TRUE(LastPieceLineShown());
  EXPECT_TRUE(main().cmdNext.enabled());
}

TEST_F(PieceSizePageTest, DeleteEditsWithoutSelectingAnOption) {
  box().setSelection(0, 0);
  person::PressDelete(box());
  EXPECT_EQ(box().text(), "457664");
  EXPECT_TRUE(main().optDisk.value());
  EXPECT_EQ(main().lblAllsize.caption(), "457664");
  EXPECT_EQ(main().lblNumber.caption(), "7");
}

TEST_F(PieceSizePageTest, ATenthDigitIsRefusedButTheOptionIsStillSelected) {
  person::SelectAll(box());
  person::Type(box(), "1234567890");
  EXPECT_EQ(box().text(), "123456789");
  person::Click(main().optDirect);
  person::Type(box(), "7");
  EXPECT_EQ(box().text(), "123456789");
  EXPECT_TRUE(main().optExact.value());
}

TEST_F(PieceSizePageTest, PastedTextReadsFromItsLeadingDigits) {
  person::SelectAll(box());
  person::Paste(box(), "12abc");
  EXPECT_EQ(main().lblAllsize.caption(), "12");
  person::SelectAll(box());
  person::Paste(box(), "x12");
  EXPECT_EQ(main().lblNumber.caption(), "No");
}

TEST_F(PieceSizePageTest, DirectToDiskShowsUnknownUntilTheDiskSizeIsKnown) {
  person::Click(main().optDirect);
  EXPECT_EQ(main().lblNumber.caption(), "Unknown");
  EXPECT_FALSE(FullPiecesLineShown());
  EXPECT_FALSE(LastPieceLineShown());
  EXPECT_TRUE(main().drvDirect.enabled());
  EXPECT_TRUE(main().cmdNext.enabled());

  person::Click(main().optDisk);
  EXPECT_EQ(main().lblNumber.caption(), "3");
  EXPECT_TRUE(FullPiecesLineShown());
  EXPECT_FALSE(main().drvDirect.enabled());

  person::Click(main().optDirect);
  person::Click(main().lblExactbytes);  // a click on "bytes." counts as a click into the box
  EXPECT_TRUE(main().optExact.value());
  EXPECT_EQ(main().lblNumber.caption(), "3");
  person::Click(main().optDirect);
  person::Click(box());
  EXPECT_TRUE(main().optExact.value());
  EXPECT_FALSE(main().drvDirect.enabled());
}

TEST_F(PieceSizePageTest, ComingBackInDirectToDiskModeShowsItWithTheDriveListUsable) {
  person::Click(main().optDirect);
  Back();
  Next();
  EXPECT_TRUE(main().optDirect.value());
  EXPECT_EQ(box().text(), "1457664");
  EXPECT_EQ(main().lblNumber.caption(), "Unknown");
  EXPECT_FALSE(FullPiecesLineShown());
  EXPECT_FALSE(LastPieceLineShown());
  EXPECT_TRUE(main().drvDirect.enabled());
  EXPECT_TRUE(main().cmdNext.enabled());
  EXPECT_EQ(main().focused(), &main().optDirect);
  person::ChooseDrive(main().drvDirect, folder.path());
}

TEST_F(WizardTest, DirectToDiskEnablesNextEvenForAFileSmallerThanADisk) {
  Start();
  ToPieceSizePage(MakeSource("small.zip", 1000));
  EXPECT_FALSE(main().cmdNext.enabled());
  person::Click(main().optDirect);
  EXPECT_TRUE(main().cmdNext.enabled());
}

TEST_F(WizardTest, ADriveSetBeforeDirectToDiskIsChosenSelectsIt) {
  const std::string floppy = folder / "floppy";
  std::filesystem::create_directory(floppy);
  desktop.drives.addDrive(floppy, {});
  Start();
  ToPieceSizePage(MakeSource("msie301.zip", 3000000));
  ASSERT_TRUE(main().optDisk.value());
  main().drvDirect.setDrive(floppy);  // as the quick split sets it
  EXPECT_TRUE(main().optDirect.value());
  EXPECT_EQ(main().lblNumber.caption(), "Unknown");
  EXPECT_TRUE(main().drvDirect.enabled());
}

TEST_F(WizardTest, ChoosingADriveSelectsDirectToDisk) {
  const std::string floppy = folder / "floppy";
  std::filesystem::create_directory(floppy);
  desktop.drives.addDrive(floppy, {});
  Start();
  ToPieceSizePage(MakeSource("msie301.zip", 3000000));
  person::Click(main().optDirect);
  person::ChooseDrive(main().drvDirect, floppy);
  EXPECT_TRUE(main().optDirect.value());
  EXPECT_EQ(main().lblNumber.caption(), "Unknown");
}

}  // namespace
}  // namespace parvex::testing
