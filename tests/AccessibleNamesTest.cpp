// What a screen reader hears on every page: each control a person reads or sets has a name, a
// box is named by the label that introduces it and a figure by the words around it.
#include <functional>
#include <map>
#include <string>

#include "app/frmDnDST.h"
#include "app/frmWelcome.h"
#include "platform/Accessible.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

using WS = WizardState;

template <typename Visit>
void ForEachControl(const Container& container, const Visit& visit) {
  for (Control* control : container.children()) {
    visit(*control);
    if (const auto* inner = dynamic_cast<const Container*>(control))
      ForEachControl(*inner, visit);
  }
}

// Every control on show that takes the focus, and every figure, has a name; a figure's name
// holds more than its value.
void ExpectEveryControlOnShowNamed(const Form& form, const std::string& where) {
  int named = 0;
  ForEachControl(form, [&](const Control& control) {
    if (!control.visible() || !control.parent().shown())
      return;
    const std::string name = AccessibleName(control);
    if (Form::TakesFocus(control)) {
      EXPECT_FALSE(name.empty()) << where << ": " << control.name();
      ++named;
    }
    if (control.kind() == ControlKind::Label && static_cast<const Label&>(control).boxed()) {
      EXPECT_FALSE(control.accessibleWords().empty()) << where << ": " << control.name();
      EXPECT_NE(name, static_cast<const Label&>(control).caption()) << where;
    }
  });
  EXPECT_GT(named, 0) << where;
}

TEST_F(WizardTest, EveryPageNamesItsControlsForAScreenReader) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  EXPECT_EQ(AccessibleName(main()), "Parvex 2.0");
  EXPECT_FALSE(ReadsAsDialog(main()));
  for (int page = 0; page <= 6; ++page) {
    if (page > 0)
      Next();
    if (page == 1)
      person::Type(main().txtFTSName, source);
    ExpectEveryControlOnShowNamed(main(), "page " + std::to_string(page));
  }
  ExpectState(main(), WS::Done);

  const std::map<const Control*, std::string> names = {
      {&main().txtFTSName, "Filename:"},
      {&main().txtFTSScript, "Filename:"},
      {&main().lblFilename, "File to split"},
      {&main().lblFilesize, "File size in bytes: 3000000"},
      {&main().txtExact, "No more than"},
      {&main().drvDirect, "Directly to disks in"},
      {&main().lblNumber, "Files that will be made: 3"},
      {&main().lblNumb_1, "Files of the full size: 2"},
      {&main().lblAllsize, "Size of each of them in bytes: 1457664"},
      {&main().lblLastsize, "Size of the last file in bytes: 84672"},
      {&main().lblFinishFTS, "File to split:"},
      {&main().lblFinishNumbFiles, "Files that will be made: 3"},
      {&main().lblFinishLastSize, "Size of the last file in bytes: 84672"},
      {&main().lblFinishName, "The files will be named:"},
      {&main().prgCurrent, "Current file progress:"},
      {&main().prgOverall, "Overall progress:"},
      {&main().optDisk, "3\u00bd disk size.   1457664 bytes."},
      {&main().cmdNext, "Restart"},
      {&main().cmdAbout, "About"},
      {&main().cmdCancel, "Close"},
  };
  for (const auto& [control, name] : names)
    EXPECT_EQ(AccessibleName(*control), name) << control->name();
  // The pairs are the form's own: the label that introduces each box is the one beside it.
  EXPECT_EQ(main().txtFTSName.labelledBy(), &main().lblDisplay(9));
  EXPECT_EQ(main().lblFinishName.labelledBy(), &main().lblDisplay(2));
  EXPECT_EQ(main().prgOverall.labelledBy(), &main().lblDisplay(4));
}

TEST_F(WizardTest, TheQuickSplitDialogAndTheAboutBoxAreNamedDialogs) {
  Start();
  frmDnDST dialog(main().session());
  EXPECT_EQ(AccessibleName(dialog), "Drag and Drop \\ Send To");
  EXPECT_TRUE(ReadsAsDialog(dialog));
  EXPECT_EQ(AccessibleName(dialog.drvDnDST), "Direct to disks in:");
  EXPECT_EQ(AccessibleName(dialog.cmdOkay), "Okay");
  EXPECT_EQ(AccessibleName(dialog.fraDnDST), "How would you like to split this file?");

  bool shown = false;
  toolkit.onModal("frmWelcome", [&](Form& box) {
    shown = true;
    // No title bar, yet it has a name.
    EXPECT_TRUE(box.caption().empty());
    EXPECT_EQ(AccessibleName(box), "About Parvex");
    EXPECT_TRUE(ReadsAsDialog(box));
    ExpectEveryControlOnShowNamed(box, "about box");
    person::PressEnter(box);
  });
  person::Click(main().cmdAbout);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace parvex::testing
