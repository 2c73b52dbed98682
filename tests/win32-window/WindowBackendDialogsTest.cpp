// Message boxes and the file dialogs of the Win32 backend, read and answered by a timer while
// they are open.
#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "WindowBackendFixture.h"
#include "platform/win32/FileDialogs.h"
#include "platform/win32/WideText.h"

namespace parvex::win32 {
namespace {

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

}  // namespace
}  // namespace parvex::win32
