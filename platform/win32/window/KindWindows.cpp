// The system's own window that each kind of model control gets when its form is built.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/OptionButton.h"
#include "platform/TextBox.h"
#include "platform/win32/WideText.h"
#include "platform/win32/window/FormWindowParts.h"

namespace parvex::win32 {

namespace {

constexpr int kFirstControlId = 100;
constexpr UINT_PTR kEtchedLineSubclass = 2;

// The window class, styles and first text of a control's window.
struct KindWindow {
  const wchar_t* windowClass = L"STATIC";
  DWORD style = 0;
  DWORD exStyle = 0;
  std::wstring text;
  // A page or frame: a window of our own that holds controls.
  bool panel = false;
};

DWORD AlignmentStyle(Alignment alignment, DWORD left, DWORD right, DWORD centre) {
  switch (alignment) {
    case Alignment::Right:
      return right;
    case Alignment::Center:
      return centre;
    case Alignment::Left:
      break;
  }
  return left;
}

// An etched line is two pixels at every resolution, a shadow over a highlight, whatever the
// height its window rounds to.
LRESULT CALLBACK EtchedLineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      RECT inside;
      GetClientRect(window, &inside);
      RECT shadow{inside.left, 0, inside.right, 1};
      RECT highlight{inside.left, 1, inside.right, 2};
      FillRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
      FillRect(dc, &highlight, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, &EtchedLineProc, kEtchedLineSubclass);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}
KindWindow LabelWindow(const Label& label) {
  KindWindow made;
  // A figure draws its value only; its window text also holds its words, for a reader.
  made.style = SS_NOTIFY |
               (IsFigure(label) ? SS_OWNERDRAW
                                : AlignmentStyle(label.alignment(), SS_LEFT, SS_RIGHT, SS_CENTER));
  if (label.boxed())
    made.style |= WS_BORDER | SS_CENTERIMAGE;
  return made;
}

KindWindow TextBoxWindow(const TextBox& box) {
  KindWindow made;
  made.windowClass = L"EDIT";
  made.style = WS_TABSTOP | ES_AUTOHSCROLL |
               AlignmentStyle(box.alignment(), ES_LEFT, ES_RIGHT, ES_CENTER) |
               (box.readOnly() ? ES_READONLY : 0);
  made.exStyle = WS_EX_CLIENTEDGE;
  return made;
}

KindWindow ButtonWindow(DWORD style, const std::string& caption) {
  KindWindow made;
  made.windowClass = L"BUTTON";
  made.style = style;
  made.text = ToWide(caption);
  return made;
}

KindWindow PictureWindow(const Control& picture) {
  KindWindow made;
  if (ShowsLogo(picture)) {
    made.style = SS_BITMAP | SS_CENTERIMAGE;
    made.exStyle = WS_EX_CLIENTEDGE;
  } else {
    made.panel = true;
  }
  return made;
}

KindWindow WindowOfKind(const Control& control) {
  KindWindow made;
  switch (control.kind()) {
    case ControlKind::Label:
      return LabelWindow(static_cast<const Label&>(control));
    case ControlKind::TextBox:
      return TextBoxWindow(static_cast<const TextBox&>(control));
    case ControlKind::OptionButton:
      // The model sets the mark: a click only reports.
      return ButtonWindow(BS_RADIOBUTTON, static_cast<const OptionButton&>(control).caption());
    case ControlKind::CheckBox:
      return ButtonWindow(BS_CHECKBOX | WS_TABSTOP,
                          static_cast<const CheckBox&>(control).caption());
    case ControlKind::CommandButton: {
      const bool isDefault = static_cast<const CommandButton&>(control).isDefault();
      return ButtonWindow(
          WS_TABSTOP | static_cast<DWORD>(isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), {});
    }
    case ControlKind::PictureBox:
      return PictureWindow(control);
    case ControlKind::Frame:
      made.panel = true;
      break;
    case ControlKind::Line:
      if (static_cast<const Line&>(control).style() == Line::Style::Plain)
        made.style = SS_BLACKRECT;
      break;
    case ControlKind::DriveList:
      made.windowClass = L"COMBOBOX";
      made.style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
      break;
    case ControlKind::ProgressBar:
      made.windowClass = PROGRESS_CLASSW;
      break;
  }
  return made;
}

}  // namespace

HWND FormWindow::create(View& view, HWND parent, bool startsGroup) {
  const Control& control = *view.control;
  KindWindow made = WindowOfKind(control);
  made.style |= WS_CHILD | WS_CLIPSIBLINGS | (startsGroup ? WS_GROUP : 0);
  if (made.panel) {
    made.windowClass = kPanelClass;
    made.exStyle |= WS_EX_CONTROLPARENT;
    // A frame paints its whole face: its group box draws the border and caption only.
    if (control.kind() != ControlKind::Frame)
      made.style |= WS_CLIPCHILDREN;
  }
  const int id = kFirstControlId + static_cast<int>(views_.size());
  HWND window = CreateWindowExW(made.exStyle, made.windowClass, made.text.c_str(), made.style, 0, 0,
                                0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                instance_, nullptr);
  if (made.panel)
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  view.window = window;
  finishWindow(view);
  return window;
}

// What a kind needs once its window is there.
void FormWindow::finishWindow(View& view) {
  const Control& control = *view.control;
  const HWND window = view.window;
  switch (control.kind()) {
    case ControlKind::TextBox:
      SetWindowSubclass(window, &FormWindow::EditProc, kEditSubclass,
                        reinterpret_cast<DWORD_PTR>(&view));
      break;
    case ControlKind::ProgressBar:
      SendMessageW(window, PBM_SETRANGE32, 0, kBarSteps);
      break;
    case ControlKind::Line:
      if (static_cast<const Line&>(control).style() == Line::Style::Etched)
        SetWindowSubclass(window, &EtchedLineProc, kEtchedLineSubclass, 0);
      break;
    case ControlKind::Frame:
      // Never takes the focus: the dialog manager passes group boxes by.
      view.groupBox = CreateWindowExW(
          0, L"BUTTON", ToWide(static_cast<const Frame&>(control).caption()).c_str(),
          WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, 0, 0, window, nullptr, instance_, nullptr);
      break;
    case ControlKind::PictureBox:
      if (ShowsLogo(control) && logo_ != nullptr)
        SendMessageW(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
      break;
    default:
      break;
  }
}

}  // namespace parvex::win32
