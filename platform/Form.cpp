/*
 * Runs a window's life, focus and keys, leaving the actual showing to the toolkit. A form goes
 * from loaded to visible, and show loads it first when needed. Controls call back into it when
 * they are hidden, disabled or destroyed, so that focused_ stays on a control that can hold the
 * focus or becomes null. The key methods use that focus, or search the control tree for a button
 * with the right role, and end in personClick.
 */
#include "platform/Form.h"

#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/OptionButton.h"
#include "platform/Toolkit.h"

namespace parvex {

namespace {

// Searches depth first in the order the controls were created, so the first of two equal names
// wins. A control that is itself a container is matched before its children.
Control* FindIn(const Container& container, std::string_view name) {
  for (Control* control : container.children()) {
    if (control->name() == name)
      return control;
    if (const auto* inner = dynamic_cast<const Container*>(control)) {
      if (Control* found = FindIn(*inner, name))
        return found;
    }
  }
  return nullptr;
}

template <typename Visit>
void ForEachIn(const Container& container, const Visit& visit) {
  for (Control* control : container.children()) {
    visit(*control);
    if (const auto* inner = dynamic_cast<const Container*>(control))
      ForEachIn(*inner, visit);
  }
}

}  // namespace

Form::Form(Toolkit& toolkit, std::string name, int clientWidth, int clientHeight)
    : toolkit_(toolkit),
      name_(std::move(name)),
      clientWidth_(clientWidth),
      clientHeight_(clientHeight) {}

Form::~Form() {
  if (loaded_)
    toolkit_.unloadForm(*this);
}

void Form::setCaption(std::string caption) {
  caption_ = std::move(caption);
  changed();
}

void Form::move(double left, double top) {
  left_ = left;
  top_ = top;
  changed();
}

TwipSize Form::outerSize() const {
  return toolkit_.outerSize(*this);
}

void Form::load() {
  if (loaded_)
    return;
  // Set before Load is raised, so a handler that calls load or show does not raise Load a second
  // time.
  loaded_ = true;
  Raise(Load);
}

void Form::show() {
  load();
  if (!loaded_ || visible_)
    return;  // Load may have unloaded it again
  visible_ = true;
  toolkit_.showForm(*this);
}

void Form::showModal() {
  show();
  // The form is not visible here if its Load handler unloaded it, and then there is no modal run
  // to start.
  if (visible_)
    toolkit_.runModal(*this);
}

void Form::hide() {
  if (!visible_)
    return;
  visible_ = false;
  toolkit_.hideForm(*this);
}

void Form::unload() {
  if (!loaded_)
    return;
  // Both flags are cleared before the toolkit is called, so an unload from within that call
  // returns at once and the destructor does not unload again.
  visible_ = false;
  loaded_ = false;
  toolkit_.unloadForm(*this);
}

void Form::setMousePointer(int pointer) {
  if (mousePointer_ == pointer)
    return;
  mousePointer_ = pointer;
  changed();
}

Control* Form::find(std::string_view name) const {
  return FindIn(*this, name);
}

bool Form::TakesFocus(const Control& control) {
  switch (control.kind()) {
    case ControlKind::TextBox:
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
    case ControlKind::CommandButton:
    case ControlKind::DriveList:
      return true;
    default:
      return false;
  }
}

bool Form::canHoldFocus(const Control& control) const {
  if (&control.form() != this || !TakesFocus(control) || !control.visible() || !control.enabled())
    return false;
  // Climbs from the control's container to this form, and one hidden or disabled box on the way is
  // enough to refuse the focus. Unlike reachable, this does not ask whether the window itself is
  // on show, so focus can be set before show.
  for (const Container* up = &control.parent(); up != this;) {
    const auto* box = dynamic_cast<const Control*>(up);
    if (box == nullptr || !box->visible() || !box->enabled())
      return false;
    up = &box->parent();
  }
  return true;
}

void Form::setFocus(Control* control) {
  // A control that cannot hold the focus clears it rather than leaving it where it was.
  if (control != nullptr && !canHoldFocus(*control))
    control = nullptr;
  if (focused_ == control)
    return;
  focused_ = control;
  changed();
}

void Form::keepFocusReachable() {
  if (focused_ == nullptr || canHoldFocus(*focused_))
    return;
  Control* next = FocusFallback ? FocusFallback() : nullptr;
  // A button is not accepted as fallback, because Enter presses a focused button ahead of the
  // default one.
  if (next != nullptr && next->kind() == ControlKind::CommandButton)
    next = nullptr;
  setFocus(next);
}

void Form::forget(const Control& control) {
  if (focused_ == &control)
    focused_ = nullptr;
}

CommandButton* Form::findButton(bool (CommandButton::*role)() const) const {
  CommandButton* found = nullptr;
  ForEachIn(*this, [&](Control& control) {
    // The walk cannot stop early, so this test keeps the first match when several buttons have the
    // role.
    if (found == nullptr && control.kind() == ControlKind::CommandButton &&
        (static_cast<CommandButton&>(control).*role)()) {
      found = &static_cast<CommandButton&>(control);
    }
  });
  return found;
}

bool Form::pressEnter() {
  CommandButton* target = nullptr;
  // A focused button takes Enter even when another is the default. If it is not reachable, the key
  // does nothing and the default button is not tried.
  if (focused_ != nullptr && focused_->kind() == ControlKind::CommandButton)
    target = static_cast<CommandButton*>(focused_);
  else
    target = findButton(&CommandButton::isDefault);
  if (target == nullptr || !target->reachable())
    return false;
  target->personClick();
  return true;
}

bool Form::pressEscape() {
  CommandButton* target = findButton(&CommandButton::isCancel);
  if (target == nullptr || !target->reachable())
    return false;
  target->personClick();
  return true;
}

bool Form::pressSpace() {
  if (focused_ == nullptr || !focused_->reachable())
    return false;
  switch (focused_->kind()) {
    case ControlKind::CommandButton:
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
      focused_->personClick();
      return true;
    default:
      return false;
  }
}

void Form::changed() const {
  if (viewUpdate)
    viewUpdate();
}

}  // namespace parvex
