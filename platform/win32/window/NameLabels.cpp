// Names for a screen reader. The system names a text box, a drop-down list or a progress bar by
// the static text just before it in the order of its window's children; the visible labels of
// the layout do not stand there (they stand where the layout puts them in that order), so each
// such control gets a hidden static text with its name right before it. Nothing of the layout
// moves, and the dialog manager passes hidden statics by.
#include <windows.h>

#include "platform/Accessible.h"
#include "platform/win32/WideText.h"
#include "platform/win32/window/FormWindowParts.h"

namespace parvex::win32 {

namespace {

bool NamedByALabel(const Control& control) {
  switch (control.kind()) {
    case ControlKind::TextBox:
    case ControlKind::DriveList:
    case ControlKind::ProgressBar:
      return true;
    default:
      return false;
  }
}

}  // namespace

void FormWindow::addNameLabels() {
  for (const auto& view : views_) {
    if (!NamedByALabel(*view->control))
      continue;
    const std::string name = AccessibleName(*view->control);
    if (name.empty())
      continue;
    HWND label =
        CreateWindowExW(0, L"STATIC", ToWide(name).c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0,
                        0, 0, GetParent(view->window), nullptr, instance_, nullptr);
    // Just above the control: after the window before it, or first of all.
    const HWND before = GetWindow(view->window, GW_HWNDPREV);
    SetWindowPos(label, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

}  // namespace parvex::win32
