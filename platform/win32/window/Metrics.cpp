/*
 * Converts the model's twips and point sizes into pixels and font handles for a given resolution.
 * DpiOf supplies the dpi that the other functions take as a parameter, so they hold no resolution
 * of their own. Functions newer than the oldest supported Windows are looked up at run time, each
 * with an older call as its fallback. FontCache owns the fonts it hands out.
 */
#include "platform/win32/window/Metrics.h"

#include <cmath>
#include <tuple>

#include "platform/win32/WideText.h"

namespace parvex::win32 {

namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Windows 10 functions, looked up so that older systems still start the program.
template <typename Function>
Function User32Function(const char* name) {
  // Takes no reference on the module, so there is nothing to free.
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr)
    return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr)
    ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

int DpiOf(HWND window) {
  static const auto forWindow = User32Function<DpiForWindow>("GetDpiForWindow");
  if (window != nullptr && forWindow != nullptr) {
    const UINT dpi = forWindow(window);
    if (dpi > 0)
      return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

// At 96 dpi a pixel is 15 twips: 20 twips give 1.33, rounded to 1.
int Pixels(double twips, int dpi) {
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

RECT PixelRect(const Bounds& bounds, int dpi) {
  // At 96 dpi, left 20 and width 20 give edges 1 and 3; rounding the width alone would end at 2,
  // short of a neighbour starting at 40.
  return {Pixels(bounds.left, dpi), Pixels(bounds.top, dpi),
          Pixels(bounds.left + bounds.width, dpi), Pixels(bounds.top + bounds.height, dpi)};
}

double Twips(int pixels, int dpi) {
  return static_cast<double>(pixels) * kTwipsPerInch / dpi;
}

SIZE OuterPixels(SIZE client, DWORD style, DWORD exStyle, int dpi) {
  static const auto forDpi = User32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, client.cx, client.cy};
  if (forDpi != nullptr)
    forDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi));
  else
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  // The frame grows outwards from 0,0, so left and top can be negative and must be subtracted.
  return {frame.right - frame.left, frame.bottom - frame.top};
}

// Fonts differing in any of these fields need separate handles; a field left out would merge them.
bool FontCache::Key::operator<(const Key& other) const {
  return std::tie(spec.family, spec.points, spec.bold, spec.italic, dpi) <
         std::tie(other.spec.family, other.spec.points, other.spec.bold, other.spec.italic,
                  other.dpi);
}

FontCache::~FontCache() {
  clear();
}

// The handle stays the cache's: callers must not delete it, and it dies with clear().
HFONT FontCache::get(const FontSpec& spec, int dpi) {
  const Key key{spec, dpi};
  if (const auto found = fonts_.find(key); found != fonts_.end())
    return found->second;
  LOGFONTW font{};
  // A negative height asks for the character height, as point sizes are meant.
  font.lfHeight = -static_cast<LONG>(std::lround(spec.points * dpi / 72.0));
  font.lfWeight = spec.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = spec.italic ? TRUE : FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  // Where the face is missing, the system picks one of the same kind.
  font.lfPitchAndFamily =
      static_cast<BYTE>(VARIABLE_PITCH | (spec.family == "Times New Roman" ? FF_ROMAN : FF_SWISS));
  const std::wstring family = ToWide(spec.family);
  // copy() adds no terminator; the zeroed structure supplies it after at most 31 characters.
  family.copy(font.lfFaceName, LF_FACESIZE - 1);
  HFONT made = CreateFontIndirectW(&font);
  fonts_.emplace(key, made);
  return made;
}

void FontCache::clear() {
  for (const auto& [key, font] : fonts_)
    DeleteObject(font);
  fonts_.clear();
}

}  // namespace parvex::win32
