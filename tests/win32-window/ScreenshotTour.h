#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace parvex {
class Form;
}

namespace parvex::win32 {

class WindowToolkit;

// For tests/win32-window/screenshots.sh only (PARVEX_SCREENSHOT_DIR): walks the program through its
// windows and pages as a person would, saves a picture of each into the folder as a .bmp, notes
// every caption that does not fit its control in clipped.txt, then ends the program.
class ScreenshotTour {
 public:
  ScreenshotTour(WindowToolkit& toolkit, std::wstring folder, std::string file);
  ~ScreenshotTour();
  ScreenshotTour(const ScreenshotTour&) = delete;
  ScreenshotTour& operator=(const ScreenshotTour&) = delete;

  // The tour the environment asks for, or none.
  static std::unique_ptr<ScreenshotTour> FromEnvironment(WindowToolkit& toolkit);

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  static void CALLBACK RunLater(HWND, UINT, UINT_PTR timer, DWORD);
  void tick();
  // Acts from a timer of its own, once the tick has returned: the action may open nested loops.
  void later(std::function<void()> action);
  // Saves the window once under the name; true when it did so now.
  bool shoot(HWND window, const std::string& name);
  void reportClipped(HWND window, const std::string& name);
  Form* visibleForm(const char* name) const;
  static int visiblePage(const Form& main);

  WindowToolkit& toolkit_;
  std::wstring folder_;
  std::string file_;
  UINT_PTR timer_ = 0;
  std::set<std::string> saved_;
  std::set<HWND> shotBoxes_;
  std::function<void()> pending_;
  int messages_ = 0;
  bool triedMissingFile_ = false;
};

}  // namespace parvex::win32
