// Names for a screen reader. The system names a text box, a drop-down list or a progress bar by
// the static text just before it in the order of its window's children; the visible labels of
// the layout do not stand there (they stand where the layout puts them in that order), so each
// such control gets a hidden static text with its name right before it. Nothing of the layout
// moves, and the dialog manager passes hidden statics by. A static text is named by its own
// text, so a figure holds its words there too and draws only its value.
#include <windows.h>

#include "platform/Accessible.h"
#include "platform/Label.h"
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

bool IsFigure(const Label& label) {
  return !label.accessibleWords().empty();
}

std::wstring FigureText(const Label& label) {
  // The words are read as they are: an "&" in them marks no access key.
  std::wstring text;
  for (const wchar_t letter : ToWide(label.accessibleWords())) {
    if (letter == L'&')
      text += L'&';
    text += letter;
  }
  const std::wstring value = ToWide(label.caption());
  return value.empty() ? text : text + L": " + value;
}

// A reader walks a window's children in their order, and the figures were made before the
// words around them. Each moves down to just before the words that follow it on its line, so
// that it is read within its line; a window it touches on the way stops it, as passing under
// that window would change what either shows. A figure takes no Tab: the Tab order stays.
void FormWindow::orderFigures() {
  const auto placeOfWindow = [](HWND window) {
    RECT place;
    GetWindowRect(window, &place);
    return place;
  };
  for (const auto& view : views_) {
    if (view->control->kind() != ControlKind::Label ||
        !IsFigure(static_cast<const Label&>(*view->control)))
      continue;
    const HWND figure = view->window;
    const RECT place = placeOfWindow(figure);
    HWND follower = nullptr;
    LONG nearest = 0;
    for (const auto& other : views_) {
      if (other->control->kind() != ControlKind::Label ||
          static_cast<const Label&>(*other->control).boxed() ||
          GetParent(other->window) != GetParent(figure))
        continue;
      const RECT words = placeOfWindow(other->window);
      const bool sameLine = words.top < place.bottom && words.bottom > place.top;
      if (sameLine && words.left >= place.right &&
          (follower == nullptr || words.left - place.right < nearest)) {
        follower = other->window;
        nearest = words.left - place.right;
      }
    }
    bool below = false;
    for (HWND next = GetWindow(figure, GW_HWNDNEXT); next != nullptr && !below;
         next = GetWindow(next, GW_HWNDNEXT))
      below = next == follower;
    if (!below)
      continue;
    HWND after = nullptr;
    for (HWND next = GetWindow(figure, GW_HWNDNEXT); next != follower;
         next = GetWindow(next, GW_HWNDNEXT)) {
      const RECT other = placeOfWindow(next);
      RECT common;
      if (IntersectRect(&common, &place, &other))
        break;
      after = next;
    }
    if (after != nullptr)
      SetWindowPos(figure, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

bool FormWindow::drawFigure(const DRAWITEMSTRUCT& item) const {
  const View* view = item.CtlType == ODT_STATIC ? viewOf(item.hwndItem) : nullptr;
  if (view == nullptr || view->control->kind() != ControlKind::Label ||
      !IsFigure(static_cast<const Label&>(*view->control)))
    return false;
  const auto& label = static_cast<const Label&>(*view->control);
  const HDC dc = item.hDC;
  const int saved = SaveDC(dc);
  // What a plain static text does: its parent's colours and brush, grey letters when disabled,
  // its own font, one centred line in a box.
  const HWND parent = GetParent(item.hwndItem);
  auto brush =
      reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                            reinterpret_cast<LPARAM>(item.hwndItem)));
  if (brush == nullptr)
    brush = reinterpret_cast<HBRUSH>(DefWindowProcW(parent, WM_CTLCOLORSTATIC,
                                                    reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(item.hwndItem)));
  RECT inside;
  GetClientRect(item.hwndItem, &inside);
  FillRect(dc, &inside, brush);
  if (!IsWindowEnabled(item.hwndItem))
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  if (const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)))
    SelectObject(dc, font);
  UINT format = DT_EXPANDTABS | DT_WORDBREAK;
  switch (label.alignment()) {
    case Alignment::Right:
      format |= DT_RIGHT;
      break;
    case Alignment::Center:
      format |= DT_CENTER;
      break;
    case Alignment::Left:
      format |= DT_LEFT;
      break;
  }
  if (label.boxed())
    format |= DT_SINGLELINE | DT_VCENTER;
  DrawTextW(dc, view->caption.c_str(), -1, &inside, format);
  RestoreDC(dc, saved);
  return true;
}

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
