// A small window built from the model's controls, shown by the Win32 backend and used through
// the system's own messages: posted keys and clicks pass the dialog manager and the controls
// exactly as a person's do.
#include <windows.h>

#include <commctrl.h>
#include <dbt.h>
#include <dlgs.h>

#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestToolkit.h"
#include "platform/CommandButton.h"
#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/ProgressBar.h"
#include "platform/TextBox.h"
#include "platform/win32/FileDialogs.h"
#include "platform/win32/WideText.h"
#include "platform/win32/window/Metrics.h"

namespace parvex::win32 {
namespace {

class TestForm : public Form {
 public:
  explicit TestForm(Toolkit& toolkit) : Form(toolkit, "frmTest", 4800, 3600) {
    setCaption("Test window");
    cmdOk.setDefault();
    cmdStop.setCancel();
    optOne.setInitiallySelected();
    txtDigits.setMaxLength(5);
    drvDisks.setDrives({"a:", "c:"});
    drvDisks.setDrive("c:");
  }

  Label lblCaption{*this, "lblCaption", {120, 120, 2000, 255}, "Caption"};
  TextBox txtDigits{*this, "txtDigits", {120, 480, 1500, 285}};
  PictureBox picPage{*this, "picPage", {120, 900, 4000, 1200}};
  OptionButton optOne{picPage, "optOne", {0, 0, 1500, 255}, "&One"};
  OptionButton optTwo{picPage, "optTwo", {0, 300, 1500, 255}, "&Two"};
  OptionButton optOther{*this, "optOther", {120, 2200, 1500, 255}, "Other"};
  CommandButton cmdOk{*this, "cmdOk", {120, 2700, 1215, 315}, "&Okay"};
  CommandButton cmdStop{*this, "cmdStop", {1500, 2700, 1215, 315}, "&Stop"};
  ProgressBar prgDone{*this, "prgDone", {120, 3150, 4500, 285}};
  DriveList drvDisks{*this, "drvDisks", {2200, 480, 2000, 315}};
};

class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.cmdOk.Click = [this] { ++okClicks; };
    form.cmdStop.Click = [this] { ++stopClicks; };
    form.show();
    settle();
  }

  HWND windowOf(const Control& control) const { return ui.controlWindow(form, control); }

  // Handles what is queued, as the program's loop would.
  void settle() {
    ui.yield();
    ui.yield();
  }

  static void PostKey(HWND target, WORD key) {
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, key, scan | 1);
    PostMessageW(target, WM_KEYUP, key, scan | 1 | (LPARAM{3} << 30));
  }

  static void PostClick(HWND target) {
    RECT inside;
    GetClientRect(target, &inside);
    const LPARAM middle = MAKELPARAM(inside.right / 2, inside.bottom / 2);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(target, WM_LBUTTONUP, 0, middle);
  }

  static std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
  }

  static bool Checked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  static std::vector<std::wstring> ItemsOf(HWND list) {
    std::vector<std::wstring> items;
    const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
      std::wstring item(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)), L'\0');
      SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      items.push_back(item);
    }
    return items;
  }

  // Tab, or Shift+Tab with the Shift key held as the dialog manager reads it.
  void PressTab(bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE before = keys[VK_SHIFT];
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PostKey(GetFocus(), VK_TAB);
    settle();
    keys[VK_SHIFT] = before;
    SetKeyboardState(keys);
  }

  TestToolkit ui;
  TestForm form{ui};
  int okClicks = 0;
  int stopClicks = 0;
};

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

TEST_F(WindowBackendTest, ModelChangesShowInTheControls) {
  form.lblCaption.setCaption("Changed");
  form.txtDigits.setText("123");
  form.optTwo.select();
  form.cmdStop.setEnabled(false);
  form.optOther.setVisible(false);
  form.picPage.setVisible(false);
  // 64-bit figures are scaled into the bar's range.
  form.prgDone.setMax(std::int64_t{5'000'000'000});
  form.prgDone.setValue(std::int64_t{2'500'000'000});
  form.drvDisks.setDrive("a:");

  EXPECT_EQ(TextOf(windowOf(form.lblCaption)), L"Changed");
  EXPECT_EQ(TextOf(windowOf(form.txtDigits)), L"123");
  EXPECT_TRUE(Checked(windowOf(form.optTwo)));
  EXPECT_FALSE(Checked(windowOf(form.optOne)));
  EXPECT_FALSE(IsWindowEnabled(windowOf(form.cmdStop)));
  EXPECT_FALSE(IsWindowVisible(windowOf(form.optOther)));
  EXPECT_FALSE(IsWindowVisible(windowOf(form.optTwo)));
  const HWND bar = windowOf(form.prgDone);
  const auto position = SendMessageW(bar, PBM_GETPOS, 0, 0);
  const auto top = SendMessageW(bar, PBM_GETRANGE, FALSE, 0);
  EXPECT_EQ(position * 2, top);
  EXPECT_EQ(SendMessageW(windowOf(form.drvDisks), CB_GETCURSEL, 0, 0), 0);
}

TEST_F(WindowBackendTest, PlacesAndSizesAreTwipsAtTheScreensResolution) {
  const HWND window = ui.window(form);
  const int dpi = DpiOf(window);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, Pixels(4800, dpi));
  EXPECT_EQ(client.bottom, Pixels(3600, dpi));
  RECT button;
  GetWindowRect(windowOf(form.cmdOk), &button);
  EXPECT_EQ(button.right - button.left, Pixels(120 + 1215, dpi) - Pixels(120, dpi));
  // Moving the window in the model moves it on the screen, and the outer size is the frame's.
  form.move(1500, 3000);
  RECT frame;
  GetWindowRect(window, &frame);
  EXPECT_EQ(frame.left, Pixels(1500, dpi));
  EXPECT_EQ(frame.top, Pixels(3000, dpi));
  EXPECT_DOUBLE_EQ(form.outerSize().width, Twips(frame.right - frame.left, dpi));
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

// Options of one container with a text box and a drive list between them, laid out as the
// piece-size page and the quick-split dialog are.
class OptionsWithFieldsForm : public Form {
 public:
  explicit OptionsWithFieldsForm(Toolkit& toolkit) : Form(toolkit, "frmOptions", 4800, 2400) {
    optFirst.setInitiallySelected();
    drvDisks.setDrives({"a:", "c:"});
    drvDisks.setDrive("c:");
  }

  OptionButton optFirst{*this, "optFirst", {120, 120, 1200, 255}, "First"};
  OptionButton optSecond{*this, "optSecond", {120, 480, 1200, 255}, "Second"};
  TextBox txtSize{*this, "txtSize", {1400, 450, 1300, 285}};
  OptionButton optThird{*this, "optThird", {120, 840, 3000, 255}, "Third, with a list"};
  DriveList drvDisks{*this, "drvDisks", {1800, 800, 2000, 315}};
  OptionButton optFourth{*this, "optFourth", {120, 1200, 1200, 255}, "Fourth"};
};

TEST_F(WindowBackendTest, ArrowKeysSelectEveryOptionOfAContainerPastTheFieldsBetween) {
  OptionsWithFieldsForm options{ui};
  options.show();
  settle();
  options.setFocus(&options.optFirst);
  const auto press = [&](WORD key) {
    PostKey(GetFocus(), key);
    settle();
    return options.focused();
  };
  EXPECT_EQ(press(VK_DOWN), &options.optSecond);
  EXPECT_EQ(press(VK_DOWN), &options.optThird);
  EXPECT_EQ(press(VK_RIGHT), &options.optFourth);
  EXPECT_TRUE(options.optFourth.value());
  EXPECT_FALSE(options.optFirst.value());
  EXPECT_EQ(GetFocus(), ui.controlWindow(options, options.optFourth));
  EXPECT_EQ(press(VK_DOWN), &options.optFirst);  // round to the first
  // An option a person cannot reach is passed by.
  options.optFourth.setEnabled(false);
  EXPECT_EQ(press(VK_UP), &options.optThird);
  EXPECT_TRUE(options.optThird.value());
}

TEST_F(WindowBackendTest, TabFromASelectedOptionReachesTheDriveListLaidOverItsEnd) {
  OptionsWithFieldsForm options{ui};
  options.show();
  settle();
  options.optThird.personClick();
  const HWND box = ui.controlWindow(options, options.txtSize);
  const HWND option = ui.controlWindow(options, options.optThird);
  const HWND list = ui.controlWindow(options, options.drvDisks);
  // The tab stops in the model's order: the text box, the selected option, its drive list.
  const std::vector<HWND> forward = {box, option, list, box};
  options.setFocus(&options.txtSize);
  for (std::size_t i = 1; i < forward.size(); ++i) {
    PressTab(false);
    EXPECT_EQ(GetFocus(), forward[i]) << "Tab " << i;
  }
  EXPECT_EQ(options.focused(), &options.txtSize);
  for (std::size_t i = forward.size() - 1; i > 0; --i) {
    PressTab(true);
    EXPECT_EQ(GetFocus(), forward[i - 1]) << "Shift+Tab " << i;
  }
  options.setFocus(&options.optThird);
  PressTab(false);
  EXPECT_EQ(options.focused(), &options.drvDisks);
  // The option stays selected: Tab only moves the focus.
  EXPECT_TRUE(options.optThird.value());
}

// The piece-size page's options on a page of their own, the buttons on the window.
class PageOptionsForm : public Form {
 public:
  explicit PageOptionsForm(Toolkit& toolkit) : Form(toolkit, "frmPage", 4800, 2400) {
    optDisk.setInitiallySelected();
    drvDirect.setDrives({"a:", "c:"});
    drvDirect.setDrive("c:");
  }

  PictureBox picOptions{*this, "picOptions", {120, 120, 4500, 1200}};
  OptionButton optDisk{picOptions, "optDisk", {0, 0, 2000, 255}, "Disk size"};
  OptionButton optDirect{picOptions, "optDirect", {0, 360, 2500, 255}, "Directly to disks in"};
  DriveList drvDirect{picOptions, "drvDirect", {1800, 330, 1600, 315}};
  CommandButton cmdNext{*this, "cmdNext", {120, 1800, 1215, 315}, "Next >"};
};

TEST_F(WindowBackendTest, TabFromASelectedOptionOnAPageReachesItsDriveListThenTheButtons) {
  PageOptionsForm page{ui};
  page.show();
  settle();
  page.optDirect.personClick();
  page.setFocus(&page.optDirect);
  PressTab(false);
  EXPECT_EQ(page.focused(), &page.drvDirect);
  PressTab(false);
  EXPECT_EQ(page.focused(), &page.cmdNext);
  PressTab(true);
  EXPECT_EQ(page.focused(), &page.drvDirect);
  PressTab(true);
  EXPECT_EQ(page.focused(), &page.optDirect);
}

// A label that touches a box by its edge, made before the box and after another.
class TouchingForm : public Form {
 public:
  explicit TouchingForm(Toolkit& toolkit) : Form(toolkit, "frmTouching", 4800, 2400) {}

  TextBox txtFirst{*this, "txtFirst", {120, 360, 2000, 285}};
  Label lblAfterBox{*this, "lblAfterBox", {120, 120, 1335, 255}, "File to split:"};
  Label lblBeforeBox{*this, "lblBeforeBox", {120, 960, 735, 255}, "Filename:"};
  TextBox txtSecond{*this, "txtSecond", {840, 930, 2000, 285}};
  Line fraLine{*this, "fraLine", {-30, 1800, 4400, 45}};
};

// Whether `upper` lies above `lower` among the windows of their parent.
bool Above(HWND upper, HWND lower) {
  for (HWND below = GetWindow(upper, GW_HWNDNEXT); below != nullptr;
       below = GetWindow(below, GW_HWNDNEXT)) {
    if (below == lower)
      return true;
  }
  return false;
}

TEST_F(WindowBackendTest, LabelsLieUnderTheBoxesTheyTouchAndEtchedLinesAreTwoPixels) {
  TouchingForm touching{ui};
  touching.show();
  settle();
  const auto windowOfControl = [&](const Control& control) {
    return ui.controlWindow(touching, control);
  };
  // The label's last row and the box's first lie on one pixel; the box's border is drawn.
  EXPECT_TRUE(Above(windowOfControl(touching.txtFirst), windowOfControl(touching.lblAfterBox)));
  EXPECT_TRUE(Above(windowOfControl(touching.txtSecond), windowOfControl(touching.lblBeforeBox)));

  const HWND line = windowOfControl(touching.fraLine);
  RECT place;
  GetWindowRect(line, &place);
  EXPECT_EQ(place.bottom - place.top, 2);
  // Drawn as the screen shows it: a shadow row over a highlight row.
  SetWindowPos(ui.window(touching), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  RedrawWindow(ui.window(touching), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  settle();
  const HDC screen = GetDC(nullptr);
  const int x = (place.left + place.right) / 2;
  EXPECT_EQ(GetPixel(screen, x, place.top), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(GetPixel(screen, x, place.top + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  ReleaseDC(nullptr, screen);
}

TEST_F(WindowBackendTest, DriveListsFollowDrivesThatComeAndGoAndKeepTheChosenOne) {
  int changes = 0;
  form.drvDisks.Change = [&] { ++changes; };
  const HWND list = windowOf(form.drvDisks);
  const auto tell = [&](WPARAM event, char letter) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = DWORD{1} << (letter - 'a');
    SendMessageW(ui.window(form), WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
  };
  ui.testDrives.driveNames = {"a:", "c:", "e:"};
  tell(DBT_DEVICEARRIVAL, 'e');
  EXPECT_EQ(form.drvDisks.drives(), ui.testDrives.driveNames);
  EXPECT_EQ(ItemsOf(list), (std::vector<std::wstring>{L"a:", L"c:", L"e:"}));
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 1);
  // The chosen drive goes: it stays chosen, and listed, so nothing changes under the person.
  ui.testDrives.driveNames = {"a:", "e:"};
  tell(DBT_DEVICEREMOVECOMPLETE, 'c');
  EXPECT_EQ(form.drvDisks.drive(), "c:");
  EXPECT_EQ(ItemsOf(list), (std::vector<std::wstring>{L"a:", L"e:", L"c:"}));
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(changes, 0);
}

TEST_F(WindowBackendTest, ADriveThatDoesNotAnswerIsListedByItsNameAlone) {
  // c: answers nothing until the end of the test; what the query reaches outlives the test.
  auto gate = std::make_shared<std::promise<void>>();
  const std::shared_future<void> opened = gate->get_future().share();
  DriveQueries queries;
  queries.hasLabel = [](const std::string&) { return true; };
  queries.label = [opened](const std::string& drive) -> std::wstring {
    if (drive == "c:")
      opened.wait();
    return L"DATA";
  };
  queries.freeSpace = [](const std::string&, DiskFreeSpace&) { return false; };
  Win32Drives service(queries, std::chrono::milliseconds(100));
  ui.testDrives.driveService = &service;
  TestForm dialog(ui);
  dialog.show();
  settle();
  EXPECT_EQ(ItemsOf(ui.controlWindow(dialog, dialog.drvDisks)),
            (std::vector<std::wstring>{L"a: [DATA]", L"c:"}));
  EXPECT_TRUE(IsWindowVisible(ui.window(dialog)));
  dialog.unload();
  settle();
  ui.testDrives.driveService = nullptr;
  gate->set_value();
}

// A dialog kept out of the taskbar, as the quick-split dialog is.
class DialogForm : public Form {
 public:
  explicit DialogForm(Toolkit& toolkit) : Form(toolkit, "frmDialog", 3615, 1950) {
    setCaption("Dialog");
    setDecoration({BorderStyle::FixedDialog, false, true, false, true});
  }
  CommandButton cmdOkay{*this, "cmdOkay", {960, 1560, 1215, 315}, "&Okay"};
};

TEST_F(WindowBackendTest, AWindowAloneOnShowHasATaskbarButtonAndIsNeverMinimized) {
  const auto inTaskbar = [](HWND window) {
    return GetWindow(window, GW_OWNER) == nullptr &&
           (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0;
  };
  DialogForm dialog(ui);
  form.hide();
  dialog.show();
  settle();
  const HWND window = ui.window(dialog);
  EXPECT_TRUE(inTaskbar(window));
  SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  settle();
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(IsWindowVisible(window));
  // With another window on show it keeps out of the taskbar, as it was made to.
  dialog.hide();
  form.show();
  dialog.show();
  settle();
  EXPECT_FALSE(inTaskbar(window));
}

TEST_F(WindowBackendTest, AChosenDriveIsTheModelsDrive) {
  int changes = 0;
  form.drvDisks.Change = [&] { ++changes; };
  const HWND list = windowOf(form.drvDisks);
  SendMessageW(list, CB_SETCURSEL, 0, 0);
  SendMessageW(ui.window(form), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(form.drvDisks.drive(), "a:");
  EXPECT_EQ(changes, 1);
}

TEST_F(WindowBackendTest, AQueuedClickEndsALoopOfYields) {
  bool stopped = false;
  form.cmdStop.Click = [&] { stopped = true; };
  // Just after a pass, as in a loop that yields after every step: the queue's status lets the
  // click through before a frame's time has passed.
  ui.yield();
  PostClick(windowOf(form.cmdStop));
  int rounds = 0;
  while (!stopped && rounds < 100000) {
    ui.yield();
    ++rounds;
  }
  EXPECT_TRUE(stopped);
  EXPECT_LT(rounds, 3);
}

TEST_F(WindowBackendTest, AModalShowingEndsWhenAHandlerHidesTheWindow) {
  TestForm dialog(ui);
  dialog.cmdOk.Click = [&] { dialog.hide(); };
  dialog.show();
  // Queued now, handled by the modal loop.
  PostClick(ui.controlWindow(dialog, dialog.cmdOk));
  dialog.showModal();
  EXPECT_FALSE(dialog.visible());
  EXPECT_FALSE(IsWindowVisible(ui.window(dialog)));
  // The window behind takes input again.
  EXPECT_TRUE(IsWindowEnabled(ui.window(form)));
}

TEST_F(WindowBackendTest, TheCloseBoxAsksTheModel) {
  int asked = 0;
  form.Closing = [&] { ++asked; };
  PostMessageW(ui.window(form), WM_SYSCOMMAND, SC_CLOSE, 0);
  settle();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(IsWindowVisible(ui.window(form)));
}

TEST_F(WindowBackendTest, TheBusyPointerShowsWhileTheFormAsksForIt) {
  const HWND window = ui.window(form);
  form.setMousePointer(kPointerHourglass);
  SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_APPSTARTING));
  form.setMousePointer(kPointerDefault);
  SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(WindowBackendTest, AnUnloadedFormGetsAFreshWindowOnTheNextShowing) {
  const HWND first = ui.window(form);
  form.unload();
  EXPECT_EQ(ui.window(form), nullptr);
  form.show();
  settle();
  EXPECT_NE(ui.window(form), nullptr);
  EXPECT_FALSE(IsWindow(first) && IsWindowVisible(first));
}

// The message box found by a timer while it is open, and the button a person presses in it.
struct OpenBox {
  std::wstring title;
  std::wstring text;
  int press = 0;
};
OpenBox openBox;

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  wchar_t type[16] = {};
  GetClassNameW(window, type, 16);
  if (std::wstring(type) != L"#32770" || !IsWindowVisible(window))
    return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void CALLBACK AnswerBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr)
    return;
  KillTimer(nullptr, timer);
  wchar_t text[256] = {};
  GetWindowTextW(box, text, 256);
  openBox.title = text;
  GetDlgItemTextW(box, 0xFFFF, text, 256);
  openBox.text = text;
  PostMessageW(GetDlgItem(box, openBox.press), BM_CLICK, 0, 0);
}

TEST_F(WindowBackendTest, MessageBoxesShowTheTitleAndReturnThePressedButton) {
  struct Case {
    int style;
    int press;
  };
  const Case cases[] = {
      {msgbox::kRetryCancel, IDRETRY},
      {msgbox::kRetryCancel + msgbox::kExclamation, IDCANCEL},
      {msgbox::kOkCancel + msgbox::kExclamation, IDOK},
      {msgbox::kInformation, IDOK},
  };
  for (const Case& c : cases) {
    openBox = {};
    openBox.press = c.press;
    SetTimer(nullptr, 0, 20, AnswerBox);
    EXPECT_EQ(ui.messageBox("Error 61: Disk full\rTry another disk.", c.style), c.press) << c.style;
    EXPECT_EQ(openBox.title, L"Parvex test");
    EXPECT_EQ(openBox.text, L"Error 61: Disk full\rTry another disk.");
  }
}

// The bar's position and the caption's text while a message box is open, read by a timer, which
// then closes the box.
struct FiguresInBox {
  HWND bar = nullptr;
  HWND caption = nullptr;
  LRESULT position = -1;
  std::wstring text;
} figuresInBox;

void CALLBACK ReadFiguresAndAnswer(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr)
    return;
  KillTimer(nullptr, timer);
  figuresInBox.position = SendMessageW(figuresInBox.bar, PBM_GETPOS, 0, 0);
  wchar_t text[256] = {};
  GetWindowTextW(figuresInBox.caption, text, 256);
  figuresInBox.text = text;
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
}

TEST_F(WindowBackendTest, BarsAndCaptionsShowTheirLatestFiguresByTheNextFrame) {
  const HWND bar = windowOf(form.prgDone);
  const HWND caption = windowOf(form.lblCaption);
  const std::int64_t big = std::int64_t{3} << 32;
  form.prgDone.setMax(big);
  settle();
  const auto top = SendMessageW(bar, PBM_GETRANGE, FALSE, 0);
  form.prgDone.setValue(big);
  form.prgDone.setValue(0);
  form.prgDone.setValue(big / 3);
  form.lblCaption.setCaption("file 2 of 3");
  for (const ULONGLONG start = GetTickCount64(); GetTickCount64() - start < 50;) {
    ui.yield();
    Sleep(1);
  }
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), top / 3);
  EXPECT_EQ(TextOf(caption), L"file 2 of 3");

  // Any other change of the window shows them at once.
  form.prgDone.setValue(big / 2);
  form.prgDone.setValue(big);
  form.lblCaption.setCaption("file 3 of 3");
  form.picPage.setVisible(false);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), top);
  EXPECT_EQ(TextOf(caption), L"file 3 of 3");

  // So does a message box.
  form.prgDone.setValue(big / 2);
  form.prgDone.setValue(0);
  form.lblCaption.setCaption("Done!");
  figuresInBox = {bar, caption, -1, {}};
  SetTimer(nullptr, 0, 20, ReadFiguresAndAnswer);
  ui.messageBox("Finished.", msgbox::kOkOnly);
  EXPECT_EQ(figuresInBox.position, 0);
  EXPECT_EQ(figuresInBox.text, L"Done!");
}

// The name box of the file dialog open on this thread, read by a timer, which then cancels it.
std::wstring dialogName;

void CALLBACK ReadNameAndCancel(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr)
    return;
  KillTimer(nullptr, timer);
  wchar_t text[MAX_PATH] = {};
  // A combo box in the Explorer-style dialog, an edit control in the older one.
  if (GetDlgItemTextW(dialog, cmb13, text, MAX_PATH) == 0)
    GetDlgItemTextW(dialog, edt1, text, MAX_PATH);
  dialogName = text;
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST(FileDialogTest, TheOpenAndSaveDialogsStartWithTheNameOfTheField) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("parvex dialog " + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "msie301.zip") << "pieces";
  // The dialogs move the working folder to the one they show.
  const std::filesystem::path working = std::filesystem::current_path();
  FileDialogRequest request;
  request.filters = {{"All Files (*.*)", "*.*"}};
  request.fileBuffer = "msie301.zip";
  request.maxFile = 255;
  request.initialDir = FromWide(folder.wstring()) + "\\";
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "Save" : "Open");
    request.title = save ? "Save" : "Open";
    request.flags = save ? 0x8004 : 0x5804;
    dialogName.clear();
    SetTimer(nullptr, 0, 50, ReadNameAndCancel);
    const auto chosen = save ? ShowSaveDialog(request, nullptr) : ShowOpenDialog(request, nullptr);
    EXPECT_FALSE(chosen.has_value());
    EXPECT_EQ(dialogName, L"msie301.zip");
  }
  // A name that leaves no room for its end in the buffer is not cut into another name.
  request.fileBuffer = std::string(255, 'x');
  DialogRecord tooLong(request, nullptr);
  EXPECT_EQ(tooLong.record().lpstrFile[0], L'\0');
  std::filesystem::current_path(working);
  std::filesystem::remove_all(folder);
}

// Writes a file when it is destroyed.
struct MarkOnDestruction {
  std::filesystem::path file;
  ~MarkOnDestruction() { std::ofstream(file) << "destroyed"; }
};

TEST(WindowToolkitEndTest, EndingTheProgramRunsTheEndHooksThenStopsAtOnce) {
  // The same folder for the child process that the death test runs the statement in.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "parvex end test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path hook = folder / "hook";
  const std::filesystem::path destructor = folder / "destructor";
  EXPECT_EXIT(
      {
        MarkOnDestruction windowsStillOpen{destructor};
        TestToolkit ui;
        TestForm form(ui);
        form.show();
        ui.atEnd([&] { std::ofstream(hook) << "files closed"; });
        ui.endProgram();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(std::filesystem::exists(hook));
  // No destructor ran after the end: nothing more happens once the program ends.
  EXPECT_FALSE(std::filesystem::exists(destructor));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace parvex::win32
