#pragma once

#include <cstdint>
#include <string>

#include "platform/Control.h"

namespace parvex {

// A progress bar. Its figures are 64-bit so that the largest plans fit; the view scales them.
class ProgressBar : public Control {
 public:
  ProgressBar(Container& parent, std::string name, Bounds bounds)
      : Control(parent, std::move(name), bounds) {}

  ControlKind kind() const override { return ControlKind::ProgressBar; }

  std::int64_t max() const { return max_; }
  std::int64_t value() const { return value_; }
  void setMax(std::int64_t max) {
    max_ = max;
    changed();
  }
  void setValue(std::int64_t value) {
    value_ = value;
    changed();
  }

 private:
  std::int64_t max_ = 100;
  std::int64_t value_ = 0;
};

}  // namespace parvex
