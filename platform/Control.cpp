/*
 * Keeps a control's common state and passes changes on to its view and form. The setters here
 * return early on an equal value and otherwise store it before calling viewUpdate, so a view reads
 * the new state. Hiding or disabling also lets the form move the focus before the view hears of
 * it.
 */
#include "platform/Control.h"

#include <algorithm>

#include "platform/Form.h"

namespace parvex {

Control::Control(Container& parent, std::string name, Bounds bounds)
    : parent_(parent), name_(std::move(name)), bounds_(bounds) {
  parent_.children_.push_back(this);
}

Control::~Control() {
  // The container must outlive the control, since both steps go through parent_.
  form().forget(*this);
  std::erase(parent_.children_, this);
}

void Control::setBounds(const Bounds& bounds) {
  if (bounds_ == bounds)
    return;
  bounds_ = bounds;
  changed();
}

void Control::setHeight(int height) {
  setBounds({bounds_.left, bounds_.top, bounds_.width, height});
}

void Control::setVisible(bool visible) {
  if (visible_ == visible)
    return;
  visible_ = visible;
  // The focus moves first, so that no view sees a hidden control keep it.
  if (!visible)
    form().keepFocusReachable();
  changed();
}

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled)
    return;
  enabled_ = enabled;
  if (!enabled)
    form().keepFocusReachable();
  changed();
}

void Control::setFont(const FontSpec& font) {
  if (font_ == font)
    return;
  font_ = font;
  changed();
}

bool Control::reachable() const {
  return visible_ && enabled_ && parent_.shown();
}

void Control::personClick() {
  raiseClick();
}

void Control::changed() const {
  if (viewUpdate)
    viewUpdate();
}

void Control::raiseClick() const {
  Raise(Click);
}

}  // namespace parvex
