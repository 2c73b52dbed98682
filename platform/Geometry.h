#pragma once

#include <string>

namespace parvex {

// A control's place and size in twips, relative to its container.
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Bounds&) const = default;
};

// A size in twips; windows are placed to the half twip.
struct TwipSize {
  double width = 0;
  double height = 0;
};

inline constexpr int kTwipsPerPixel = 15;

enum class Alignment { Left, Right, Center };

struct FontSpec {
  std::string family = "MS Sans Serif";
  double points = 8.25;
  bool bold = false;
  bool italic = false;
  bool operator==(const FontSpec&) const = default;
};

}  // namespace parvex
