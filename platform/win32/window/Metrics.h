#pragma once

#include <windows.h>

#include <map>

#include "platform/Geometry.h"

namespace parvex::win32 {

inline constexpr int kTwipsPerInch = 1440;

// Dots per inch of the monitor the window is on (the system's for a null window); 96 where the
// system cannot say per window.
int DpiOf(HWND window);

// Twips to pixels at a resolution; a rectangle rounds its edges, so neighbours keep meeting.
int Pixels(double twips, int dpi);
RECT PixelRect(const Bounds& bounds, int dpi);
double Twips(int pixels, int dpi);

// Outer size of a window whose client area has the given pixel size, at the window's dpi.
SIZE OuterPixels(SIZE client, DWORD style, DWORD exStyle, int dpi);

// The fonts of the model at one resolution, made once and kept while the window lives.
class FontCache {
 public:
  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  HFONT get(const FontSpec& spec, int dpi);
  void clear();

 private:
  struct Key {
    FontSpec spec;
    int dpi;
    bool operator<(const Key& other) const;
  };
  std::map<Key, HFONT> fonts_;
};

}  // namespace parvex::win32
