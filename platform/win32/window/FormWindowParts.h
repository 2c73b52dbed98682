#pragma once

// What the parts of FormWindow share: the view of one control and a few small helpers.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Label.h"
#include "platform/win32/window/FormWindow.h"

namespace parvex::win32 {

inline constexpr wchar_t kPanelClass[] = L"ParvexPanel";
inline constexpr UINT_PTR kEditSubclass = 1;
// A progress bar has this many steps, whatever its model's 64-bit figures.
inline constexpr int kBarSteps = 10000;
// A frame of the screen: figures are copied into the windows at most this often.
inline constexpr ULONGLONG kFrameMilliseconds = 16;
inline constexpr UINT_PTR kPullTimer = 1;

struct FormWindow::View {
  Control* control = nullptr;
  HWND window = nullptr;
  // The etched border and caption of a frame, drawn by a group box inside its panel.
  HWND groupBox = nullptr;
  // What was last copied to the window, so that frequent updates stay cheap.
  Bounds bounds;
  FontSpec font;
  bool visible = true;
  bool enabled = true;
  bool fresh = true;
  std::wstring caption;
  std::vector<std::string> drives;
  int barStep = -1;
  // The program is setting the window's text: the edit control's own report is not a person's.
  bool mirroring = false;
  wchar_t highSurrogate = 0;
};

// A label that shows a figure: a value with words that say what it counts.
bool IsFigure(const Label& label);
// A figure's window text, by which a screen reader names it: its words, then its value.
std::wstring FigureText(const Label& label);

// A picture box that shows the logo rather than holding a page.
bool ShowsLogo(const Control& control);
std::wstring WindowText(HWND window);

}  // namespace parvex::win32
