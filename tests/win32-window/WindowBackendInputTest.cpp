// Keys and clicks posted to the Win32 backend's controls reach the model as a person's do, and the
// focus follows the model.
#include <windows.h>

#include <cwctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowBackendFixture.h"

namespace parvex::win32 {
namespace {

TEST_F(WindowBackendTest, TypedKeysPassTheModelsKeyPressFirst) {
  std::vector<std::string> textAtKeyPress;
  form.txtDigits.KeyPress = [&](int& key) {
    textAtKeyPress.push_back(form.txtDigits.text());
    if (key != TextBox::kBackspace && (key < '0' || key > '9'))
      key = 0;
  };
  const HWND edit = windowOf(form.txtDigits);
  SetFocus(edit);
  for (const WORD key : {WORD{'4'}, WORD{'A'}, WORD{'2'}, WORD{VK_BACK}, WORD{'7'}})
    PostKey(edit, key);
  settle();
  EXPECT_EQ(textAtKeyPress, (std::vector<std::string>{"", "4", "4", "42", "4"}));
  EXPECT_EQ(form.txtDigits.text(), "47");
  EXPECT_EQ(TextOf(edit), L"47");
}

TEST_F(WindowBackendTest, TheMaximumLengthHoldsForThePersonButNotForTheProgram) {
  const HWND edit = windowOf(form.txtDigits);
  SetFocus(edit);
  for (int i = 0; i < 7; ++i)
    PostKey(edit, '1');
  settle();
  EXPECT_EQ(form.txtDigits.text(), "11111");
  form.txtDigits.setText("1234567890");
  EXPECT_EQ(TextOf(edit), L"1234567890");
}

TEST_F(WindowBackendTest, AClickReachesClickAndOptionsSelectThroughTheModel) {
  int twoClicks = 0;
  form.optTwo.Click = [&] { ++twoClicks; };
  PostClick(windowOf(form.cmdOk));
  PostClick(windowOf(form.optTwo));
  settle();
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(twoClicks, 1);
  EXPECT_TRUE(form.optTwo.value());
  EXPECT_FALSE(form.optOne.value());
  EXPECT_TRUE(Checked(windowOf(form.optTwo)));
  EXPECT_FALSE(Checked(windowOf(form.optOne)));
  // Options group per container: the one outside the page keeps its own state.
  EXPECT_FALSE(form.optOther.value());

  form.cmdOk.setEnabled(false);
  PostClick(windowOf(form.cmdOk));
  settle();
  EXPECT_EQ(okClicks, 1);
}

TEST_F(WindowBackendTest, EnterEscAndAccessKeysGoThroughTheDialogManager) {
  const HWND edit = windowOf(form.txtDigits);
  SetFocus(edit);
  PostKey(edit, VK_RETURN);
  settle();
  EXPECT_EQ(okClicks, 1);
  PostKey(edit, VK_ESCAPE);
  settle();
  EXPECT_EQ(stopClicks, 1);
  // Alt+S presses "&Stop", Alt+T selects "&Two": the characters as the keyboard gives them
  // with Alt held.
  for (const wchar_t key : {L's', L't'}) {
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW(towupper(key), MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(edit, WM_SYSCHAR, key, scan | 1 | (LPARAM{1} << 29));
  }
  settle();
  EXPECT_EQ(stopClicks, 2);
  EXPECT_TRUE(form.optTwo.value());
  // A default button a person cannot press is not pressed by Enter either.
  form.cmdOk.setEnabled(false);
  PostKey(edit, VK_RETURN);
  settle();
  EXPECT_EQ(okClicks, 1);
}

TEST_F(WindowBackendTest, TheFocusFollowsTheModelAndAPersonsTabMovesTheModels) {
  form.setFocus(&form.txtDigits);
  EXPECT_EQ(GetFocus(), windowOf(form.txtDigits));
  // Tab goes through the dialog manager: to the page's selected option, then the buttons.
  PostKey(GetFocus(), VK_TAB);
  settle();
  EXPECT_EQ(form.focused(), &form.optOne);
  EXPECT_EQ(GetFocus(), windowOf(form.optOne));
  // An arrow key moves to the next option of the group, which selects it through the model.
  PostKey(GetFocus(), VK_DOWN);
  settle();
  EXPECT_EQ(form.focused(), &form.optTwo);
  EXPECT_TRUE(form.optTwo.value());
  EXPECT_FALSE(form.optOne.value());
  PostKey(GetFocus(), VK_TAB);
  settle();
  PostKey(GetFocus(), VK_TAB);
  settle();
  EXPECT_EQ(form.focused(), &form.cmdStop);
  // The button the person focused takes Enter, not the default button.
  PostKey(GetFocus(), VK_RETURN);
  settle();
  EXPECT_EQ(stopClicks, 1);
  EXPECT_EQ(okClicks, 0);
  // A hidden control gives the focus up, to the window itself and to no other button.
  form.setFocus(&form.txtDigits);
  form.txtDigits.setVisible(false);
  EXPECT_EQ(form.focused(), nullptr);
  EXPECT_EQ(GetFocus(), ui.window(form));
  PostKey(GetFocus(), VK_RETURN);
  settle();
  EXPECT_EQ(okClicks, 1);
}

TEST_F(WindowBackendTest, AClickIntoATextBoxGivesItTheFocus) {
  // The click puts the caret elsewhere than the model had it before the box gets the focus.
  form.txtDigits.setText("12345");
  form.txtDigits.setSelection(0, 0);
  form.setFocus(&form.optOne);
  ASSERT_EQ(GetFocus(), windowOf(form.optOne));
  PostClick(windowOf(form.txtDigits));
  settle();
  EXPECT_EQ(form.focused(), &form.txtDigits);
  EXPECT_EQ(GetFocus(), windowOf(form.txtDigits));
}

}  // namespace
}  // namespace parvex::win32
