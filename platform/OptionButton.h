#pragma once

#include <string>

#include "platform/Control.h"

namespace parvex {

// An option button. Selecting one clears the other options of its container and raises its
// Click; selecting the one already selected changes nothing and raises nothing.
class OptionButton : public Control {
 public:
  OptionButton(Container& parent, std::string name, Bounds bounds, std::string caption)
      : Control(parent, std::move(name), bounds), caption_(std::move(caption)) {}

  ControlKind kind() const override { return ControlKind::OptionButton; }
  const std::string& caption() const { return caption_; }

  bool value() const { return value_; }
  void select();
  // Sets the initial selection while a window is being built, without an event.
  void setInitiallySelected() { value_ = true; }

  void personClick() override { select(); }

 private:
  std::string caption_;
  bool value_ = false;
};

}  // namespace parvex
