// The keyboard focus and the keys Enter, Space and Esc, as a person uses them on the wizard.
#include <filesystem>

#include "app/frmWelcome.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

using WS = WizardState;

TEST_F(WizardTest, EachPageShownGivesItsFieldTheFocusAndEnterWalksThroughTheWizard) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  EXPECT_EQ(main().focused(), &main().cmdNext) << "Enter at start goes to page 1";
  person::PressEnter(main());
  ExpectState(main(), WS::FileToSplit, false);
  EXPECT_EQ(main().focused(), &main().txtFTSName);
  person::TypeIntoFocus(main(), source);
  person::PressEnter(main());
  ExpectState(main(), WS::PieceSize);
  EXPECT_EQ(main().focused(), &main().optDisk);
  person::PressEnter(main());
  ExpectState(main(), WS::OutputName);
  EXPECT_EQ(main().focused(), &main().txtFTSScript);
  person::PressEnter(main());
  ExpectState(main(), WS::Recombining);
  EXPECT_EQ(main().focused(), &main().optWin95);
  person::PressEnter(main());
  ExpectState(main(), WS::Summary);
  EXPECT_EQ(main().focused(), &main().cmdNext) << "Finish";

  // Enter and Space held down while the pieces are written press nothing.
  int pressesWhileWriting = 0;
  for (int at = 10; at <= 60; at += 10) {
    toolkit.atYield(toolkit.yieldCount() + at, [&] {
      EXPECT_EQ(main().focused(), nullptr);
      person::PressEnter(main());
      person::PressSpace(main());
      ++pressesWhileWriting;
    });
  }
  person::PressEnter(main());  // Finish
  EXPECT_EQ(pressesWhileWriting, 6);
  ExpectState(main(), WS::Done);
  // Enter now ends the program and keeps the result; Restart is still the default button.
  EXPECT_EQ(main().focused(), &main().cmdCancel);
  EXPECT_TRUE(main().cmdNext.isDefault());

  person::Click(main().cmdNext);  // Restart
  ExpectState(main(), WS::Welcome);
  EXPECT_EQ(main().focused(), &main().cmdNext);
  person::Click(main().cmdNext);
  Back();
  EXPECT_EQ(main().focused(), &main().cmdNext) << "the welcome page shown again by Back";
}

// A page shown again gives the focus to the option the person chose there, not to the first.
TEST_F(WizardTest, APageShownAgainFocusesTheChosenOption) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  Next();
  person::Type(main().txtFTSName, source);
  Next();
  person::Click(main().optExact);
  person::SelectAll(main().txtExact);
  person::Type(main().txtExact, "1457664");
  Next();
  Back();
  ExpectState(main(), WS::PieceSize);
  EXPECT_EQ(main().focused(), &main().optExact);
  Next();
  Next();
  person::Click(main().optDOS);
  Next();
  Back();
  ExpectState(main(), WS::Recombining);
  EXPECT_EQ(main().focused(), &main().optDOS);
}

TEST_F(WizardTest, ADisabledOrHiddenFocusedButtonPassesTheFocusToTheFieldNeverToAButton) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  person::Click(main().cmdNext);  // a click on Next leaves the focus on it, then page 1 shows
  EXPECT_EQ(main().focused(), &main().txtFTSName);
  person::PressEnter(main());  // Next is disabled with the box empty: nothing happens
  person::PressSpace(main());
  ExpectState(main(), WS::FileToSplit, false);

  person::Type(main().txtFTSName, "x");
  person::Focus(main().cmdNext);
  person::Focus(main().txtFTSName);
  person::Backspace(main().txtFTSName);
  ExpectState(main(), WS::FileToSplit, false);
  person::PressEnter(main());
  ExpectState(main(), WS::FileToSplit, false);

  // Finish clicked: Next is disabled under the focus and the progress page has no field.
  person::Type(main().txtFTSName, source);
  for (int page = 2; page <= 5; ++page)
    Next();
  person::Focus(main().cmdNext);
  bool checked = false;
  toolkit.atYield(toolkit.yieldCount() + 20, [&] {
    EXPECT_EQ(main().focused(), nullptr);
    checked = true;
  });
  person::Click(main().cmdNext);
  EXPECT_TRUE(checked);
  ExpectState(main(), WS::Done);
}

TEST_F(WizardTest, EnterAndSpacePressTheButtonThePersonMovedTheFocusTo) {
  MakeSource("msie301.zip", 3000000);
  Start();
  ToPieceSizePage(folder / "msie301.zip");
  person::Focus(main().cmdBack);
  person::PressEnter(main());
  ExpectState(main(), WS::FileToSplit);
  EXPECT_EQ(main().focused(), &main().txtFTSName);

  bool aboutShown = false;
  toolkit.onModal("frmWelcome", [&](Form& box) {
    aboutShown = true;
    EXPECT_EQ(box.focused(), &static_cast<frmWelcome&>(box).cmdCancel);
    person::PressEnter(box);  // its one button has the focus
  });
  person::Focus(main().cmdAbout);
  person::PressSpace(main());
  EXPECT_TRUE(aboutShown);
  // The about box disabled the button under the focus: the page's field has it now.
  EXPECT_EQ(main().focused(), &main().txtFTSName);

  person::Focus(main().cmdCancel);
  EXPECT_THROW(person::PressEnter(main()), headless::ProgramEnded);
}

TEST_F(WizardTest, EnterOnDoneEndsTheProgramAndKeepsThePiecesAndTheBatchFile) {
  MakeSource("msie301.zip", 3000000);
  Start();
  ToPieceSizePage(folder / "msie301.zip");
  for (int page = 3; page <= 6; ++page)
    person::PressEnter(main());
  ExpectState(main(), WS::Done);
  // The about box takes the focus from Close and gives it back.
  toolkit.onModal("frmWelcome", [](Form& box) { person::PressEnter(box); });
  person::Click(main().cmdAbout);
  EXPECT_EQ(main().focused(), &main().cmdCancel);
  EXPECT_THROW(person::PressEnter(main()), headless::ProgramEnded);
  EXPECT_TRUE(std::filesystem::exists(folder / "msie301.003"));
  EXPECT_TRUE(std::filesystem::exists(folder / "msie301.BAT"));
}

TEST_F(WizardTest, AFinishThatFailsStandsOnTheSummaryWithTheFocusOnFinish) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  ToPieceSizePage(source);
  for (int page = 3; page <= 5; ++page)
    Next();
  // The file to split is gone by the time Finish opens it.
  std::filesystem::remove(source);
  toolkit.expectMessage("Error 53: File not found\rPlease choose a different file.",
                        msgbox::kOkOnly | msgbox::kExclamation);
  person::PressEnter(main());
  ExpectState(main(), WS::Summary);
  EXPECT_EQ(main().focused(), &main().cmdNext);
}

TEST_F(WizardTest, EscapeEndsTheProgramWhereverTheFocusIs) {
  Start();
  person::PressEnter(main());
  EXPECT_EQ(main().focused(), &main().txtFTSName);
  EXPECT_THROW(person::PressEscape(main()), headless::ProgramEnded);
}

}  // namespace
}  // namespace parvex::testing
