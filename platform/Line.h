#pragma once

#include <string>

#include "platform/Control.h"

namespace parvex {

// A horizontal separator: etched (a frame only a few twips high) or a plain drawn line.
class Line : public Control {
 public:
  enum class Style { Etched, Plain };

  Line(Container& parent, std::string name, Bounds bounds, Style style = Style::Etched)
      : Control(parent, std::move(name), bounds), style_(style) {}

  ControlKind kind() const override { return ControlKind::Line; }
  Style style() const { return style_; }

 private:
  Style style_;
};

}  // namespace parvex
