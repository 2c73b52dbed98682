// The window toolkit model: events raised by programmatic and personal changes, text editing,
// option groups and modal showing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/headless/HeadlessToolkit.h"
#include "platform/headless/Person.h"

namespace parvex {
namespace {

using headless::HeadlessToolkit;
using headless::ScriptError;

// Members are constructed in declaration order, so each panel must stay above the controls that
// take it as their container. The containers also form the option groups: a1 and a2 share panelA,
// while b1 sits in panelB.
struct TestWindow : Form {
  explicit TestWindow(HeadlessToolkit& toolkit) : Form(toolkit, "frmTest", 3000, 2000) {}
  PictureBox panelA{*this, "panelA", {0, 0, 1000, 1000}};
  PictureBox panelB{*this, "panelB", {1000, 0, 1000, 1000}};
  TextBox box{panelA, "box", {0, 0, 900, 285}};
  OptionButton a1{panelA, "a1", {0, 300, 900, 255}, "A1"};
  OptionButton a2{panelA, "a2", {0, 600, 900, 255}, "A2"};
  OptionButton b1{panelB, "b1", {0, 300, 900, 255}, "B1"};
  CheckBox check{panelB, "check", {0, 600, 900, 255}, "Check"};
  DriveList drives{*this, "drives", {0, 1100, 1500, 315}};
  CommandButton ok{*this, "ok", {0, 1500, 900, 315}, "OK"};
  CommandButton cancel{*this, "cancel", {1000, 1500, 900, 315}, "Cancel"};
};

// The handlers append to one shared log, so a test can compare both which events were raised and
// their order. The toolkit is declared before the window because the window is built on a
// reference to it and must be destroyed first.
class ToolkitModelTest : public ::testing::Test {
 protected:
  ToolkitModelTest() {
    window.ok.setDefault();
    window.cancel.setCancel();
    window.box.Change = [this] { events.push_back("Change:" + window.box.text()); };
    window.a1.Click = [this] { events.push_back("a1"); };
    window.a2.Click = [this] { events.push_back("a2"); };
    window.b1.Click = [this] { events.push_back("b1"); };
    window.check.Click = [this] { events.push_back(window.check.checked() ? "on" : "off"); };
    window.drives.Change = [this] { events.push_back("drive:" + window.drives.drive()); };
    window.ok.Click = [this] { events.push_back("ok"); };
    window.cancel.Click = [this] { events.push_back("cancel"); };
    // Shown only after the handlers are connected; the tests compare the whole log, so they also
    // rely on showing the window adding no entry.
    window.show();
  }

  HeadlessToolkit toolkit;
  TestWindow window{toolkit};
  std::vector<std::string> events;
};

// Each value is set twice but logged once, since the second call changes nothing. Selecting an
// option from code raises its Click, unlike marking the check box.
TEST_F(ToolkitModelTest, ProgramChangesRaiseEventsOnlyWhenTheValueChanges) {
  window.box.setText("abc");
  window.box.setText("abc");
  window.drives.setDrive("/media/floppy");
  window.drives.setDrive("/media/floppy");
  window.a2.select();
  window.a2.select();
  window.check.setChecked(true);  // the program's mark raises nothing
  EXPECT_EQ(events, (std::vector<std::string>{"Change:abc", "drive:/media/floppy", "a2"}));
}

TEST_F(ToolkitModelTest, SelectingAnOptionClearsOnlyItsOwnContainer) {
  window.a1.select();
  window.b1.select();
  // Clears a1, which shares panelA, but leaves b1 selected in panelB.
  window.a2.select();
  EXPECT_FALSE(window.a1.value());
  EXPECT_TRUE(window.a2.value());
  EXPECT_TRUE(window.b1.value());
}

TEST_F(ToolkitModelTest, KeyPressSeesEachTypedCharacterBeforeTheText) {
  std::vector<int> seen;
  // The key is passed by reference, and setting it to 0 drops the character before it reaches the
  // text. That is why x is in the seen list yet raises no Change.
  window.box.KeyPress = [&](int& key) {
    seen.push_back(key);
    if (key == 'x')
      key = 0;
  };
  person::Type(window.box, "axb");
  // Backspace goes through KeyPress as well, then shortens "ab" to "a" and raises the third
  // Change.
  person::Backspace(window.box);
  EXPECT_EQ(window.box.text(), "a");
  EXPECT_EQ(seen, (std::vector<int>{'a', 'x', 'b', TextBox::kBackspace}));
  EXPECT_EQ(events, (std::vector<std::string>{"Change:a", "Change:ab", "Change:a"}));
}

TEST_F(ToolkitModelTest, MaximumLengthLimitsThePersonNeverTheProgram) {
  window.box.setMaxLength(3);
  person::Type(window.box, "12345");
  EXPECT_EQ(window.box.text(), "123");
  person::SelectAll(window.box);
  // The selected "123" is replaced, so its three characters count as free room and "98765" is cut
  // to "987".
  person::Paste(window.box, "98765");
  EXPECT_EQ(window.box.text(), "987");
  window.box.setText("1234567890");
  EXPECT_EQ(window.box.text(), "1234567890");
}

TEST_F(ToolkitModelTest, DeleteAndPasteEditWithoutKeyPress) {
  int keyPresses = 0;
  window.box.KeyPress = [&](int&) { ++keyPresses; };
  window.box.setText("abc");
  // Puts the caret before the text, so Delete removes the "a" and the paste lands in front of
  // "bc". The pasted line break is dropped, which gives "xybc".
  window.box.setSelection(0, 0);
  person::PressDelete(window.box);
  person::Paste(window.box, "x\ny");
  EXPECT_EQ(window.box.text(), "xybc");
  EXPECT_EQ(keyPresses, 0);
}

// An accented letter takes two bytes in UTF-8, so a byte count would give 5 for this text and
// exceed the limit of 4.
TEST_F(ToolkitModelTest, TypingReplacesTheSelectionAndCountsCharactersNotBytes) {
  window.box.setMaxLength(4);
  window.box.setText("caf\u00e9");
  EXPECT_EQ(window.box.length(), 4);
  // The arguments are start and length: 1 and 2 cover "af", which the typed character replaces.
  window.box.setSelection(1, 2);
  person::Type(window.box, "\u00bd");
  EXPECT_EQ(window.box.text(), "c\u00bd\u00e9");
}

TEST_F(ToolkitModelTest, APersonCannotReachHiddenOrDisabledControls) {
  window.ok.setEnabled(false);
  EXPECT_THROW(person::Click(window.ok), ScriptError);
  window.panelB.setVisible(false);
  // b1 itself was never hidden; hiding its container is enough to make it unreachable.
  EXPECT_THROW(person::Click(window.b1), ScriptError);
  person::PressEnter(window);  // the default button is disabled: nothing happens
  // Escape still reaches the cancel button, so "cancel" is the only entry so far.
  person::PressEscape(window);
  EXPECT_THROW(person::Click(window.check), ScriptError);
  EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
  window.panelB.setVisible(true);
  person::Click(window.check);
  EXPECT_EQ(events, (std::vector<std::string>{"cancel", "on"}));
}

TEST_F(ToolkitModelTest, AModalWindowHiddenByItsOwnHandlerReturnsToItsCaller) {
  TestWindow dialog(toolkit);
  dialog.ok.Click = [&] { dialog.hide(); };
  // The script is registered under the form's name before showModal, which runs it while the
  // window is up. The cast holds because the form shown under that name here is a TestWindow.
  toolkit.onModal("frmTest",
                  [](Form& shown) { person::Click(static_cast<TestWindow&>(shown).ok); });
  dialog.showModal();
  EXPECT_FALSE(dialog.visible());
  // Hiding ends the modal call but does not unload the form, so its caller can still read its
  // controls.
  EXPECT_TRUE(dialog.loaded());

  TestWindow stuck(toolkit);
  // A script that leaves the window open makes showModal throw, so a forgotten answer fails the
  // test instead of hanging it.
  toolkit.onModal("frmTest", [](Form&) {});
  EXPECT_THROW(stuck.showModal(), ScriptError);
}

TEST(HeadlessToolkitTest, MessageBoxesAnswerInOrderAndRefuseSurprises) {
  HeadlessToolkit toolkit;
  bool swapped = false;
  // The callback stands for something happening while the box is up; it has run by the time
  // messageBox returns its answer.
  toolkit.expectMessage("first", msgbox::kRetryCancel, msgbox::kRetry, [&] { swapped = true; });
  toolkit.expectMessage("second", msgbox::kOkOnly);
  EXPECT_EQ(toolkit.messageBox("first", msgbox::kRetryCancel), msgbox::kRetry);
  EXPECT_TRUE(swapped);
  // The next expected text is "second", so this one is refused. "third" matches no expectation
  // either, whether or not "second" is still waiting.
  EXPECT_THROW(toolkit.messageBox("other", msgbox::kOkOnly), ScriptError);
  EXPECT_THROW(toolkit.messageBox("third", msgbox::kOkOnly), ScriptError);
}

TEST(HeadlessToolkitTest, EndingRunsTheEndHooksThenStops) {
  HeadlessToolkit toolkit;
  bool closed = false;
  toolkit.atEnd([&] { closed = true; });
  // The end is signalled by an exception, so the test process carries on and can check that the
  // hook ran.
  EXPECT_THROW(toolkit.endProgram(), headless::ProgramEnded);
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace parvex
