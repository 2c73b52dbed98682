// How the window of each kind of control follows its model: place, font, caption, marks, drives.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/DriveList.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/ProgressBar.h"
#include "platform/TextBox.h"
#include "platform/win32/WideText.h"
#include "platform/win32/window/FormWindowParts.h"
#include "platform/win32/window/WindowToolkit.h"

namespace parvex::win32 {

namespace {

// How many drives an open drive list shows without scrolling.
constexpr int kDriveListRows = 8;

int BarStep(std::int64_t value, std::int64_t max) {
  if (max <= 0 || value <= 0)
    return 0;
  if (value >= max)
    return kBarSteps;
  return static_cast<int>(static_cast<double>(value) / static_cast<double>(max) * kBarSteps);
}

void SetStyleBit(HWND window, DWORD bit, bool on) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const DWORD wanted = on ? (style | bit) : (style & ~bit);
  if (wanted != style)
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(wanted));
}

// A text box, a drive list or a boxed label: a label that touches one lies under it.
bool IsBox(const Control& control) {
  return control.kind() == ControlKind::TextBox || control.kind() == ControlKind::DriveList ||
         (control.kind() == ControlKind::Label && static_cast<const Label&>(control).boxed());
}

bool IsPlainLabel(const Control& control) {
  return control.kind() == ControlKind::Label && !static_cast<const Label&>(control).boxed();
}

// The mark of an option button or check box; the system raises no click for it.
void ShowMark(HWND button, bool marked) {
  const WPARAM mark = marked ? BST_CHECKED : BST_UNCHECKED;
  if (static_cast<WPARAM>(SendMessageW(button, BM_GETCHECK, 0, 0)) != mark)
    SendMessageW(button, BM_SETCHECK, mark, 0);
}

}  // namespace

void FormWindow::build(Container& container, HWND parent) {
  bool afterOption = false;
  std::vector<const View*> siblings;
  for (Control* control : container.children()) {
    auto made = std::make_unique<View>();
    View& view = *made;
    view.control = control;
    views_.push_back(std::move(made));
    const bool option = control->kind() == ControlKind::OptionButton;
    view.window = create(view, parent, !option || !afterOption);
    afterOption = option;
    byWindow_[view.window] = &view;
    byControl_[control] = &view;
    mirror(view);
    control->viewUpdate = [this, &view] { mirror(view); };
    if (auto* inner = dynamic_cast<Container*>(control))
      build(*inner, view.window);
    // A frame's border lies under its controls, which clip themselves against what is above.
    if (view.groupBox != nullptr)
      SetWindowPos(view.groupBox, HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    raiseOverEarlier(view, siblings);
    siblings.push_back(&view);
  }
}

// A control placed over part of an earlier one (a drive list over the end of its option
// button) stands above it, as it was laid out to be; the system would put it under, and the
// earlier control would cut it away. It moves just above that control; Tab still goes through
// the two in the model's order (tabPastRaised). A label that touches a box by its edge stays
// under the box, whose border it would cut.

void FormWindow::raiseOverEarlier(const View& view, const std::vector<const View*>& siblings) {
  if (view.control->kind() == ControlKind::PictureBox || view.control->kind() == ControlKind::Line)
    return;
  const RECT place = PixelRect(view.control->bounds(), dpi_);
  for (const View* earlier : siblings) {
    const ControlKind kind = earlier->control->kind();
    if (kind == ControlKind::PictureBox || kind == ControlKind::Line ||
        (IsPlainLabel(*view.control) && IsBox(*earlier->control)))
      continue;
    const RECT other = PixelRect(earlier->control->bounds(), dpi_);
    RECT common;
    if (!IntersectRect(&common, &place, &other))
      continue;
    const HWND above = GetWindow(earlier->window, GW_HWNDPREV);
    SetWindowPos(view.window, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    raisedOver_.emplace_back(view.window, earlier->window);
    return;
  }
}

RECT FormWindow::placeOf(const View& view) const {
  const Control& control = *view.control;
  const Bounds& bounds = control.bounds();
  RECT place = PixelRect(bounds, dpi_);
  switch (control.kind()) {
    case ControlKind::Line:
      if (static_cast<const Line&>(control).style() == Line::Style::Plain) {
        // From one end point to the other, both drawn.
        place.right += 1;
        place.bottom = std::max(place.bottom, place.top + 1);
      } else {
        place.bottom = place.top + 2;
      }
      break;
    case ControlKind::PictureBox:
      if (ShowsLogo(control)) {
        // The picture box sizes itself to its picture, inside a sunken border.
        const int border = 2 * GetSystemMetrics(SM_CXEDGE);
        place.right = place.left + logoSize_.cx + border;
        place.bottom = place.top + logoSize_.cy + border;
      }
      break;
    case ControlKind::DriveList: {
      // A drop-down list's window reaches down over its open list.
      const int rows = static_cast<int>(std::max<std::size_t>(1, view.drives.size()));
      place.bottom += (place.bottom - place.top) * std::min(rows, kDriveListRows);
      break;
    }
    default:
      break;
  }
  return place;
}

void FormWindow::mirrorCommon(View& view) {
  const Control& control = *view.control;
  const bool fontChanged = view.fresh || view.font != control.font();
  if (fontChanged) {
    const auto font = reinterpret_cast<WPARAM>(fonts_.get(control.font(), dpi_));
    SendMessageW(view.window, WM_SETFONT, font, !view.fresh);
    if (view.groupBox != nullptr)
      SendMessageW(view.groupBox, WM_SETFONT, font, !view.fresh);
    view.font = control.font();
  }
  if (fontChanged || view.bounds != control.bounds()) {
    const RECT place = placeOf(view);
    SetWindowPos(view.window, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (view.groupBox != nullptr) {
      SetWindowPos(view.groupBox, nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    view.bounds = control.bounds();
  }
  if (view.fresh || view.enabled != control.enabled()) {
    EnableWindow(view.window, control.enabled() ? TRUE : FALSE);
    view.enabled = control.enabled();
  }
  if (view.fresh || view.visible != control.visible()) {
    ShowWindow(view.window, control.visible() ? SW_SHOWNA : SW_HIDE);
    view.visible = control.visible();
  }
  view.fresh = false;
}

bool FormWindow::onlyFiguresChanged(const View& view) const {
  const Control& control = *view.control;
  return (control.kind() == ControlKind::ProgressBar || control.kind() == ControlKind::Label) &&
         !view.fresh && view.bounds == control.bounds() && view.font == control.font() &&
         view.visible == control.visible() && view.enabled == control.enabled();
}

void FormWindow::mirror(View& view) {
  if (form_ == nullptr)
    return;
  // The writer changes its bars and status many thousand times a second: a person sees a frame
  // at a time, so figures within a frame of the last ones shown wait for the frame's end.
  if (onlyFiguresChanged(view)) {
    const ULONGLONG now = GetTickCount64();
    if (now - lastPull_ < kFrameMilliseconds) {
      // The first figure held sets the frame's timer; setting it again would put it off.
      if (pulled_.empty())
        SetTimer(window_, kPullTimer, static_cast<UINT>(kFrameMilliseconds - (now - lastPull_)),
                 nullptr);
      if (std::find(pulled_.begin(), pulled_.end(), &view) == pulled_.end())
        pulled_.push_back(&view);
      return;
    }
    std::erase(pulled_, &view);
    lastPull_ = now;
  } else {
    showPulled();
  }
  mirrorKind(view);
  // A control that came into view may be the one the model has the focus on.
  if (view.control->kind() != ControlKind::ProgressBar)
    applyFocus();
}

void FormWindow::showPulled() {
  if (form_ == nullptr || pulled_.empty())
    return;
  KillTimer(window_, kPullTimer);
  const std::vector<View*> held = std::exchange(pulled_, {});
  for (View* view : held)
    mirrorKind(*view);
  lastPull_ = GetTickCount64();
}

void FormWindow::mirrorKind(View& view) {
  mirrorCommon(view);
  Control& control = *view.control;
  switch (control.kind()) {
    case ControlKind::Label:
    case ControlKind::CommandButton: {
      const std::string& caption = control.kind() == ControlKind::Label
                                       ? static_cast<const Label&>(control).caption()
                                       : static_cast<const CommandButton&>(control).caption();
      std::wstring wanted = ToWide(caption);
      if (view.caption != wanted) {
        // Set first: a figure draws what it holds here.
        view.caption = std::move(wanted);
        const bool figure =
            control.kind() == ControlKind::Label && IsFigure(static_cast<const Label&>(control));
        SetWindowTextW(view.window, figure ? FigureText(static_cast<const Label&>(control)).c_str()
                                           : view.caption.c_str());
      }
      break;
    }
    case ControlKind::TextBox:
      mirrorText(view);
      break;
    case ControlKind::OptionButton: {
      const auto& option = static_cast<const OptionButton&>(control);
      ShowMark(view.window, option.value());
      // Tab reaches a group at its selected option.
      SetStyleBit(view.window, WS_TABSTOP, option.value());
      break;
    }
    case ControlKind::CheckBox:
      ShowMark(view.window, static_cast<const CheckBox&>(control).checked());
      break;
    case ControlKind::DriveList:
      mirrorDrives(view);
      break;
    case ControlKind::ProgressBar: {
      const auto& bar = static_cast<const ProgressBar&>(control);
      const int step = BarStep(bar.value(), bar.max());
      if (step != view.barStep) {
        SendMessageW(view.window, PBM_SETPOS, static_cast<WPARAM>(step), 0);
        view.barStep = step;
      }
      break;
    }
    case ControlKind::PictureBox:
    case ControlKind::Frame:
    case ControlKind::Line:
      break;
  }
}

void FormWindow::refreshDriveLists() {
  if (form_ == nullptr)
    return;
  const std::vector<std::string> now = toolkit_.drives().drives();
  for (const auto& view : views_) {
    // The chosen drive stays chosen, listed even when it has gone (the model keeps it).
    if (form_ != nullptr && view->control->kind() == ControlKind::DriveList) {
      auto& list = static_cast<DriveList&>(*view->control);
      if (list.drives() != now)
        list.setDrives(now);
    }
  }
}

void FormWindow::mirrorDrives(View& view) {
  const auto& list = static_cast<const DriveList&>(*view.control);
  std::vector<std::string> names = list.drives();
  if (!list.drive().empty() && std::find(names.begin(), names.end(), list.drive()) == names.end())
    names.push_back(list.drive());
  if (names != view.drives) {
    SendMessageW(view.window, CB_RESETCONTENT, 0, 0);
    for (const std::string& shown : toolkit_.drives().captions(names)) {
      const std::wstring wide = ToWide(shown);
      SendMessageW(view.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    view.drives = std::move(names);
    const RECT place = placeOf(view);
    SetWindowPos(view.window, nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const auto found = std::find(view.drives.begin(), view.drives.end(), list.drive());
  const LRESULT wanted = found != view.drives.end() ? found - view.drives.begin() : -1;
  if (SendMessageW(view.window, CB_GETCURSEL, 0, 0) != wanted)
    SendMessageW(view.window, CB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
}

}  // namespace parvex::win32
