#pragma once

#include <string>

#include "platform/Control.h"

namespace parvex {

// A push button. The default button is pressed by Enter, the cancel button by Esc.
class CommandButton : public Control {
 public:
  CommandButton(Container& parent, std::string name, Bounds bounds, std::string caption)
      : Control(parent, std::move(name), bounds), caption_(std::move(caption)) {}

  ControlKind kind() const override { return ControlKind::CommandButton; }

  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption) {
    if (caption_ == caption)
      return;
    caption_ = std::move(caption);
    changed();
  }

  bool isDefault() const { return default_; }
  bool isCancel() const { return cancel_; }
  void setDefault() { default_ = true; }
  void setCancel() { cancel_ = true; }

 private:
  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
};

}  // namespace parvex
