// The main window as start-up leaves it: its place, its pages and its controls' first states.
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

TEST_F(WizardTest, StartUpCentresTheWindowAndShowsTheWelcomePage) {
  toolkit.setScreenSize({19200, 14400});
  Start();
  const TwipSize outer = main().outerSize();
  EXPECT_DOUBLE_EQ(main().left(), (19200 - outer.width) / 2);
  EXPECT_DOUBLE_EQ(main().top(), (14400 - outer.height) / 2);
  EXPECT_TRUE(main().visible());
  EXPECT_EQ(main().caption(), "Parvex 2.0");
  EXPECT_EQ(main().clientWidth(), 6480);
  EXPECT_EQ(main().clientHeight(), 4290);
  EXPECT_EQ(main().lblWelcome.caption(),
            "This wizard will guide you through the process of splitting a file into smaller "
            "files.  There are several ways to recombine, including BAT files and a "
            "self-recombining EXE");
  ExpectState(main(), WizardState::Welcome);
}

TEST_F(WizardTest, EveryPageLiesInOnePlaceAndTheControlsStartAsDesigned) {
  Start();
  for (int index = 0; index <= 6; ++index) {
    EXPECT_EQ(main().Page(index).bounds(), (Bounds{2040, 120, 4335, 3495})) << index;
  }
  for (TextBox* box : {&main().lblFinishName, &main().lblFilename, &main().lblFinishFTS}) {
    EXPECT_EQ(box->bounds().height, 255) << box->name();
    EXPECT_TRUE(box->readOnly()) << box->name();
  }
  EXPECT_TRUE(main().cmdNext.isDefault());
  EXPECT_TRUE(main().cmdCancel.isCancel());
  EXPECT_TRUE(main().optDisk.value());
  EXPECT_EQ(main().txtExact.text(), "");
  EXPECT_EQ(main().txtExact.maxLength(), 9);
  EXPECT_EQ(main().txtExact.alignment(), Alignment::Right);
  EXPECT_FALSE(main().drvDirect.enabled());
  EXPECT_EQ(main().drvDirect.drive(), folder.path());
  EXPECT_TRUE(main().optWin95.value());
  EXPECT_TRUE(main().optDOS.enabled());
  for (OptionButton* never : {&main().Option3, &main().Option4, &main().Option5}) {
    EXPECT_FALSE(never->enabled()) << never->name();
  }
  EXPECT_FALSE(main().lblDisplay(13).visible());
  EXPECT_EQ(main().lblDisplay(15).caption(), "Welcome to Parvex 2.0");
  EXPECT_TRUE(main().lblDisplay(15).font().bold);
  EXPECT_EQ(main().Label5.caption(), "       ^ These options are disabled intentionally!");
  EXPECT_EQ(main().optDisk.caption(), "3\u00bd disk size.   1457664 bytes.");
  for (Label* figure : {&main().lblFilesize, &main().lblNumber, &main().lblFinishLastSize}) {
    EXPECT_TRUE(figure->boxed()) << figure->name();
    EXPECT_EQ(figure->alignment(), Alignment::Right) << figure->name();
  }
  EXPECT_EQ(main().lblStatus.caption(), "file x of x");
  EXPECT_EQ(job().PageIndex, 0);
  EXPECT_EQ(job().SplitMode, 0);
}

}  // namespace
}  // namespace parvex::testing
