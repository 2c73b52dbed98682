/*
 * Holds a caption and the look it is to be drawn with. Only a caption that differs calls
 * changed(); alignment, box and transparency are just stored, so setting them announces nothing.
 */
#pragma once

#include <string>

#include "platform/Control.h"

namespace parvex {

// A caption on a window. A boxed label has a thin border and shows a figure, right-aligned.
class Label : public Control {
 public:
  Label(Container& parent, std::string name, Bounds bounds, std::string caption = {})
      : Control(parent, std::move(name), bounds), caption_(std::move(caption)) {}

  ControlKind kind() const override { return ControlKind::Label; }

  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption) {
    if (caption_ == caption)
      return;
    caption_ = std::move(caption);
    changed();
  }

  Alignment alignment() const { return alignment_; }
  bool boxed() const { return boxed_; }
  bool transparent() const { return transparent_; }
  void setAlignment(Alignment alignment) { alignment_ = alignment; }
  // Overwrites the alignment, so an earlier setAlignment() is lost, while a later one wins.
  void setBoxed() {
    boxed_ = true;
    alignment_ = Alignment::Right;
  }
  void setTransparent() { transparent_ = true; }

 private:
  std::string caption_;
  Alignment alignment_ = Alignment::Left;
  bool boxed_ = false;
  bool transparent_ = false;
};

}  // namespace parvex
