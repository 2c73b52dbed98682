/*
 * Clears selected options in the same parent container before setting its own value, so the Click
 * raised last finds the choice already settled.
 */
#include "platform/OptionButton.h"

namespace parvex {

void OptionButton::select() {
  if (value_)
    return;
  for (Control* sibling : parent().children()) {
    if (sibling == this || sibling->kind() != ControlKind::OptionButton)
      continue;
    auto& option = static_cast<OptionButton&>(*sibling);
    if (option.value_) {
      option.value_ = false;
      option.changed();
    }
  }
  value_ = true;
  changed();
  raiseClick();
}

}  // namespace parvex
