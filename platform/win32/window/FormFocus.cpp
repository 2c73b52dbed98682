// Where the keyboard focus stands in a form's window, and the keys that move it between
// controls: the model says where, the dialog manager and a person's keys say when.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/OptionButton.h"
#include "platform/win32/window/FormWindowParts.h"

namespace parvex::win32 {

void FormWindow::applyFocus() {
  if (form_ == nullptr || window_ == nullptr || GetActiveWindow() != window_)
    return;  // done when the window is activated
  HWND wanted = window_;
  if (const Control* focused = form_->focused()) {
    const HWND control = controlWindow(*focused);
    if (control != nullptr && IsWindowVisible(control) && IsWindowEnabled(control))
      wanted = control;
  }
  if (GetFocus() == wanted)
    return;
  const bool wasFocusing = std::exchange(focusing_, true);
  if (wanted != window_ && form_->focused()->kind() == ControlKind::CommandButton) {
    // Through the dialog manager: a focused button is the one that Enter presses.
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(wanted), TRUE);
  } else {
    // Not through the dialog manager, which would select the whole text of a box.
    SetFocus(wanted);
    if (defaultButtonId_ != 0)
      SendMessageW(window_, DM_SETDEFID, static_cast<WPARAM>(defaultButtonId_), 0);
  }
  focusing_ = wasFocusing;
}

void FormWindow::noticeFocus(bool movedByKey) {
  if (form_ == nullptr || focusing_ || GetActiveWindow() != window_)
    return;
  const HWND focus = GetFocus();
  const View* view = viewOf(focus);
  if (view == nullptr || !Form::TakesFocus(*view->control)) {
    applyFocus();
    return;
  }
  if (view->control != form_->focused())
    form_->setFocus(view->control);
  // An arrow key that moves to another option of a group selects it, as a click would.
  if (movedByKey && view->control->kind() == ControlKind::OptionButton &&
      !static_cast<const OptionButton&>(*view->control).value() && view->control->reachable()) {
    view->control->personClick();
    return;
  }
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(focus, GWL_STYLE));
  if (view->control->kind() == ControlKind::CommandButton &&
      (style & BS_TYPEMASK) != BS_DEFPUSHBUTTON && form_ != nullptr &&
      form_->focused() == view->control) {
    // A button a person focused takes Enter, and looks it.
    const bool wasFocusing = std::exchange(focusing_, true);
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
    focusing_ = wasFocusing;
  }
}

bool FormWindow::moveInOptionGroup(WPARAM key) {
  // The dialog manager's groups end at any window marked as a group's start, and a text box or a
  // drive list between two options of one container is one: the model's container is the group.
  const int step = key == VK_DOWN || key == VK_RIGHT ? 1 : key == VK_UP || key == VK_LEFT ? -1 : 0;
  const View* view = viewOf(GetFocus());
  if (step == 0 || form_ == nullptr || view == nullptr ||
      view->control->kind() != ControlKind::OptionButton)
    return false;
  std::vector<Control*> group;
  for (Control* sibling : view->control->parent().children()) {
    if (sibling == view->control ||
        (sibling->kind() == ControlKind::OptionButton && form_->canHoldFocus(*sibling)))
      group.push_back(sibling);
  }
  const auto at = std::find(group.begin(), group.end(), view->control) - group.begin();
  const auto count = static_cast<std::ptrdiff_t>(group.size());
  Control* next = group[static_cast<std::size_t>(((at + step) % count + count) % count)];
  if (next != view->control) {
    form_->setFocus(next);
    next->personClick();
  }
  return true;
}

bool FormWindow::tabPastRaised(WPARAM key) {
  if (key != VK_TAB || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 ||
      raisedOver_.empty())
    return false;
  const bool back = GetKeyState(VK_SHIFT) < 0;
  const auto takesTab = [](HWND control) {
    return IsWindowVisible(control) && IsWindowEnabled(control) &&
           (GetWindowLongPtrW(control, GWL_STYLE) & WS_TABSTOP) != 0;
  };
  // The dialog manager goes by the windows' stacking, in which a raised control comes just
  // before the earlier one it overlaps; the person expects it just after.
  const HWND focus = GetFocus();
  HWND next = nullptr;
  for (const auto& [raised, earlier] : raisedOver_) {
    if (!back && focus == earlier)
      next = takesTab(raised) ? raised : GetNextDlgTabItem(window_, earlier, FALSE);
    else if (!back && focus == raised)
      next = GetNextDlgTabItem(window_, earlier, FALSE);
    else if (back && focus == raised)
      next = takesTab(earlier) ? earlier : GetNextDlgTabItem(window_, raised, TRUE);
    else if (back && focus == earlier)
      next = GetNextDlgTabItem(window_, raised, TRUE);
    if (next != nullptr)
      break;
  }
  if (next == nullptr) {
    // Arriving at the pair from outside it: the earlier control comes first.
    next = GetNextDlgTabItem(window_, focus, back ? TRUE : FALSE);
    for (const auto& [raised, earlier] : raisedOver_) {
      if (!back && next == raised && takesTab(earlier))
        next = earlier;
      else if (back && next == earlier && takesTab(raised))
        next = raised;
    }
  }
  if (next == nullptr || next == focus)
    return false;
  SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
  return true;
}

}  // namespace parvex::win32
