// What the model sets shows in the Win32 backend's controls: captions, places at the screen's
// resolution, the order of touching controls, the taskbar button and the pointer.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>

#include <gtest/gtest.h>

#include "WindowBackendFixture.h"
#include "platform/Line.h"
#include "platform/win32/window/Metrics.h"

namespace parvex::win32 {
namespace {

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

}  // namespace
}  // namespace parvex::win32
