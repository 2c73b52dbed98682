/*
 * Joins two roles: it sits in a parent container and is a container itself, so shown() asks up
 * through the parents until the form answers with its own visibility.
 */
#pragma once

#include <string>

#include "platform/Control.h"

namespace parvex {

// A captioned frame around a group of controls.
class Frame : public Control, public Container {
 public:
  Frame(Container& parent, std::string name, Bounds bounds, std::string caption)
      : Control(parent, std::move(name), bounds), caption_(std::move(caption)) {}

  ControlKind kind() const override { return ControlKind::Frame; }
  Form& form() override { return Control::form(); }
  bool shown() const override { return visible() && parent().shown(); }
  const std::string& caption() const { return caption_; }

 private:
  std::string caption_;
};

}  // namespace parvex
