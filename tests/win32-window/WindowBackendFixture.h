/*
 * Gives each window test a fresh toolkit and a form already on show, with helpers that act on
 * native windows and read them back. PostKey and PostClick only queue their messages, so a test
 * calls settle before it checks the effect; PressTab does this itself. The two counters record
 * button presses until a test puts its own Click handler in place.
 */
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestToolkit.h"
#include "platform/CommandButton.h"
#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/ProgressBar.h"
#include "platform/TextBox.h"

// A small window built from the model's controls, shown by the Win32 backend and used through
// the system's own messages: posted keys and clicks pass the dialog manager and the controls
// exactly as a person's do.
namespace parvex::win32 {

// Members are built in declaration order and before the constructor's body, so the body can set
// them up, and picPage has to come before the options placed in it. Sizes are in twips, 1440 to
// the inch: a width of 4800 is 320 pixels at 96 dpi.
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
    // The scan code starts at bit 16 and the low word is a repeat count of 1; the release also
    // sets bits 30 and 31, for a key that was down and goes up.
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
      // The length leaves out the terminating null that CB_GETLBTEXT also writes; it lands in the
      // null a wstring keeps past its last character.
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
    // The high bit marks a key as held. It has to stay set until settle has handled the queued
    // Tab.
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PostKey(GetFocus(), VK_TAB);
    settle();
    keys[VK_SHIFT] = before;
    SetKeyboardState(keys);
  }

  // Declared before form, which is built with it, and so destroyed after it.
  TestToolkit ui;
  TestForm form{ui};
  int okClicks = 0;
  int stopClicks = 0;
};

}  // namespace parvex::win32
