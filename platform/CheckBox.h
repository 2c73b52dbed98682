#pragma once

#include <string>

#include "platform/Control.h"

namespace parvex {

// A check box. Its Click belongs to a person's click, which toggles it first; the program sets
// the mark without an event.
class CheckBox : public Control {
 public:
  CheckBox(Container& parent, std::string name, Bounds bounds, std::string caption)
      : Control(parent, std::move(name), bounds), caption_(std::move(caption)) {}

  ControlKind kind() const override { return ControlKind::CheckBox; }
  const std::string& caption() const { return caption_; }

  bool checked() const { return checked_; }
  void setChecked(bool checked) {
    if (checked_ == checked)
      return;
    checked_ = checked;
    changed();
  }

  void personClick() override {
    setChecked(!checked_);
    raiseClick();
  }

 private:
  std::string caption_;
  bool checked_ = false;
};

}  // namespace parvex
