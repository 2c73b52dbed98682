#pragma once

#include <string>

#include "platform/Control.h"

namespace parvex {

// A borderless panel that holds other controls (a wizard page), or shows a picture.
class PictureBox : public Control, public Container {
 public:
  PictureBox(Container& parent, std::string name, Bounds bounds)
      : Control(parent, std::move(name), bounds) {}

  ControlKind kind() const override { return ControlKind::PictureBox; }
  Form& form() override { return Control::form(); }
  bool shown() const override { return visible() && parent().shown(); }

  // Name of the picture it shows; empty for a panel.
  const std::string& picture() const { return picture_; }
  void setPicture(std::string picture) { picture_ = std::move(picture); }

 private:
  std::string picture_;
};

}  // namespace parvex
