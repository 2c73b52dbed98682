// The names a screen reader gets for the program's own windows under the Win32 backend, found
// by the system's rule: a control that does not name itself (a text box, a drop-down list, a
// progress bar) is named by the static text just before it among its window's children;
// buttons, options, check boxes and static texts by their own text, and a window by its text.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestToolkit.h"
#include "app/frmDnDST.h"
#include "app/frmMain.h"
#include "app/frmWelcome.h"
#include "platform/Accessible.h"
#include "platform/Label.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32FileTable.h"
#include "split/Session.h"

namespace parvex::win32 {
namespace {

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

// A caption as the reader says it: without the access key's mark.
std::wstring Spoken(const std::wstring& text) {
  std::wstring spoken;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size())
      ++i;
    spoken += text[i];
  }
  return spoken;
}

bool NamesItself(HWND window) {
  return ClassOf(window) == L"Button" || ClassOf(window) == L"Static";
}

// The client area of a window as it paints it into a bitmap of its size.
std::vector<std::uint32_t> Painted(HWND window) {
  RECT inside;
  GetClientRect(window, &inside);
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = inside.right;
  info.bmiHeader.biHeight = -inside.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, picture);
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(first, first + inside.right * inside.bottom);
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The name of a control by the rule: its own text, or the static just before it.
std::wstring NameByTheRule(HWND control) {
  if (NamesItself(control))
    return Spoken(TextOf(control));
  const HWND before = GetWindow(control, GW_HWNDPREV);
  if (before == nullptr || !(SendMessageW(before, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
    return {};
  return Spoken(TextOf(before));
}

// Every control a person reads or sets in the window has a name by the rule.
void ExpectEveryControlNamed(HWND window, const char* where) {
  struct Walk {
    const char* where;
    int controls = 0;
  } found{where};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto& walk = *reinterpret_cast<Walk*>(data);
        const std::wstring kind = ClassOf(child);
        const bool groupBox =
            kind == L"Button" && (GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
        if (kind != L"Edit" && kind != L"ComboBox" && kind != L"msctls_progress32" &&
            (kind != L"Button" || groupBox))
          return TRUE;
        ++walk.controls;
        EXPECT_FALSE(NameByTheRule(child).empty())
            << walk.where << ": a " << std::string(kind.begin(), kind.end()) << " has no name";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  EXPECT_GT(found.controls, 0) << where;
}

class NameLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window alone, without the start-up and its about box.
    main.Load = nullptr;
    main.show();
    ui.yield();
  }

  HWND windowOf(const Form& form, const Control& control) const {
    return ui.controlWindow(form, control);
  }

  TestToolkit ui;
  Win32FileTable files;
  SplitJob job;
  Session session{ui.services(), files, job};
  frmMain main{session};
};

TEST_F(NameLabelsTest, TheMainWindowsBoxesListsAndBarsAreNamedByTheirLabels) {
  ExpectEveryControlNamed(ui.window(main), "frmMain");
  EXPECT_EQ(TextOf(ui.window(main)), L"Parvex 2.0");
  const std::map<const Control*, std::wstring> names = {
      {&main.txtFTSName, L"Filename:"},
      {&main.txtFTSScript, L"Filename:"},
      {&main.lblFilename, L"File to split"},
      {&main.txtExact, L"No more than"},
      {&main.drvDirect, L"Directly to disks in"},
      {&main.lblFinishFTS, L"File to split:"},
      {&main.lblFinishName, L"The files will be named:"},
      {&main.prgCurrent, L"Current file progress:"},
      {&main.prgOverall, L"Overall progress:"},
      {&main.optExact, L"No more than"},
      {&main.cmdNext, L"Next >"},
  };
  for (const auto& [control, name] : names)
    EXPECT_EQ(NameByTheRule(windowOf(main, *control)), name) << control->name();
}

// A figure's value alone reads as a bare number: its name holds the words that say what it is,
// and it still shows the value only, to the pixel as a plain static text would.
TEST_F(NameLabelsTest, TheFiguresAreNamedByTheirWordsAndShowTheirValueAlone) {
  const std::map<Label*, std::wstring> figures = {
      {&main.lblFilesize, L"File size in bytes"},
      {&main.lblNumber, L"Files that will be made"},
      {&main.lblNumb_1, L"Files of the full size"},
      {&main.lblAllsize, L"Size of each of them in bytes"},
      {&main.lblLastsize, L"Size of the last file in bytes"},
      {&main.lblFinishNumbFiles, L"Files that will be made"},
      {&main.lblFinishNum_1, L"Files of the full size"},
      {&main.lblFinishAllsize, L"Size of each of them in bytes"},
      {&main.lblFinishLastSize, L"Size of the last file in bytes"},
  };
  std::int64_t value = 3000000;
  for (const auto& [figure, words] : figures) {
    Label& label = *figure;
    const std::string shown = std::to_string(value++);
    label.setCaption(shown);
    ui.showLatestFigures();  // as the next frame does
    const HWND window = windowOf(main, label);
    EXPECT_EQ(NameByTheRule(window), words + L": " + ToWide(shown)) << label.name();
    EXPECT_EQ(NameByTheRule(window), ToWide(AccessibleName(label))) << label.name();

    // The same static text without the words, of the same size, font and style.
    RECT inside;
    GetClientRect(window, &inside);
    const HWND plain = CreateWindowExW(0, L"STATIC", ToWide(shown).c_str(),
                                       WS_CHILD | WS_BORDER | SS_NOTIFY | SS_RIGHT | SS_CENTERIMAGE,
                                       0, 0, inside.right + 2, inside.bottom + 2, GetParent(window),
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(plain, WM_SETFONT, static_cast<WPARAM>(SendMessageW(window, WM_GETFONT, 0, 0)),
                 FALSE);
    RECT plainInside;
    GetClientRect(plain, &plainInside);
    ASSERT_TRUE(EqualRect(&inside, &plainInside)) << label.name();
    EXPECT_EQ(Painted(window), Painted(plain)) << label.name() << " enabled";
    label.setEnabled(false);
    EnableWindow(plain, FALSE);
    EXPECT_EQ(Painted(window), Painted(plain)) << label.name() << " disabled";
    label.setEnabled(true);
    DestroyWindow(plain);
  }
  // A figure without a value is named by its words alone.
  main.lblFilesize.setCaption("");
  ui.showLatestFigures();
  EXPECT_EQ(NameByTheRule(windowOf(main, main.lblFilesize)), L"File size in bytes");
}

// A reader walks the children in their order: each figure is read within its line, before the
// words that follow it. Two touch the window above them, whose pixels would change over them, and
// stay just before it: page 2's first figure before "Details about the splitting:", page 5's last
// before "And the last file will be".
TEST_F(NameLabelsTest, AReaderMeetsEachFigureWithinItsLine) {
  const auto nextShown = [](HWND window) {
    HWND next = GetWindow(window, GW_HWNDNEXT);
    while (next != nullptr && !(GetWindowLongPtrW(next, GWL_STYLE) & WS_VISIBLE))
      next = GetWindow(next, GW_HWNDNEXT);
    return next;
  };
  const auto previousShown = [](HWND window) {
    HWND previous = GetWindow(window, GW_HWNDPREV);
    while (previous != nullptr && !(GetWindowLongPtrW(previous, GWL_STYLE) & WS_VISIBLE))
      previous = GetWindow(previous, GW_HWNDPREV);
    return previous;
  };
  struct Line {
    const Label* figure;
    const wchar_t* before;
    const wchar_t* after;
  };
  const Line lines[] = {
      {&main.lblFilesize, L"is", L"bytes."},
      {&main.lblNumber, nullptr, L"Details about the splitting:"},
      {&main.lblNumb_1, L"files will be made.", L"file(s) will be"},
      {&main.lblAllsize, L"file(s) will be", L"bytes."},
      {&main.lblLastsize, L"And the last file will be", L"bytes."},
      {&main.lblFinishNumbFiles, L"File to split:", L"files will be made."},
      {&main.lblFinishNum_1, L"files will be made.", L"file(s) will be"},
      {&main.lblFinishAllsize, L"file(s) will be", L"bytes."},
      {&main.lblFinishLastSize, L"bytes.", L"And the last file will be"},
  };
  for (const Line& line : lines) {
    const HWND figure = windowOf(main, *line.figure);
    if (line.before != nullptr) {
      EXPECT_EQ(TextOf(previousShown(figure)), line.before) << line.figure->name();
    }
    EXPECT_EQ(TextOf(nextShown(figure)), line.after) << line.figure->name();
  }
}

TEST_F(NameLabelsTest, TheNameLabelsChangeNothingAPersonSeesOrPresses) {
  // Hidden, so the layout and the Tab order stay as they were.
  EnumChildWindows(
      ui.window(main),
      [](HWND child, LPARAM) -> BOOL {
        RECT place;
        GetWindowRect(child, &place);
        if (ClassOf(child) == L"Static" && IsRectEmpty(&place)) {
          EXPECT_FALSE(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE);
        }
        return TRUE;
      },
      0);
  main.cmdNext_Click();
  ui.yield();
  SetFocus(windowOf(main, main.txtFTSName));
  EXPECT_EQ(GetNextDlgTabItem(ui.window(main), windowOf(main, main.txtFTSName), FALSE),
            windowOf(main, main.cmdFTSBrowse));
}

TEST_F(NameLabelsTest, TheQuickSplitDialogAndTheAboutBoxHaveNames) {
  frmDnDST dialog(session);
  dialog.show();
  ui.yield();
  ExpectEveryControlNamed(ui.window(dialog), "frmDnDST");
  EXPECT_EQ(TextOf(ui.window(dialog)), L"Drag and Drop \\ Send To");
  EXPECT_EQ(NameByTheRule(windowOf(dialog, dialog.drvDnDST)), L"Direct to disks in:");
  dialog.hide();

  frmWelcome box(main);
  box.show();
  ui.yield();
  // No title bar shows it, yet the window's text names the box.
  EXPECT_EQ(TextOf(ui.window(box)), ToWide(AccessibleName(box)));
  EXPECT_EQ(TextOf(ui.window(box)).rfind(L"About ", 0), 0u);
  ExpectEveryControlNamed(ui.window(box), "frmWelcome");
  box.unload();
}

}  // namespace
}  // namespace parvex::win32
