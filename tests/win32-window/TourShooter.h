#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/Shooter.h"

namespace parvex::win32 {

class WindowToolkit;

// The screenshot tour's pictures on the Win32 backend, for tests/win32-window/screenshots.sh
// only: each window as a .bmp in the folder that PARVEX_SCREENSHOT_DIR names, with every caption
// that does not fit its control noted in clipped.txt.
class TourShooter final : public Shooter {
 public:
  TourShooter(WindowToolkit& toolkit, std::wstring folder, std::string file);
  ~TourShooter() override;
  TourShooter(const TourShooter&) = delete;
  TourShooter& operator=(const TourShooter&) = delete;

  // The shooter the environment asks for, or none.
  static std::unique_ptr<TourShooter> FromEnvironment(WindowToolkit& toolkit);
  // The file the tour splits (PARVEX_SCREENSHOT_FILE).
  const std::string& file() const { return file_; }

  void walk(Step step) override;
  std::vector<Form*> formsOnShow() const override;
  bool ready(const Form& form) override;
  void shoot(const Form& form, const std::string& name) override;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  static void CALLBACK RunLater(HWND, UINT, UINT_PTR timer, DWORD);
  void tick();
  // Acts from a timer of its own, once the tick has returned: the action may open nested loops.
  void later(std::function<void()> action);
  // A message box on show: shot once, then answered; false when none is on show.
  bool answerMessageBox();
  // Saves the window's picture; `form` is the form it shows, null for a message box.
  void save(HWND window, const Form* form, const std::string& name);
  void reportClipped(HWND window, const Form* form, const std::string& name);

  WindowToolkit& toolkit_;
  std::wstring folder_;
  std::string file_;
  UINT_PTR timer_ = 0;
  Step step_;
  std::set<HWND> shotBoxes_;
  std::function<void()> pending_;
  int messages_ = 0;
};

}  // namespace parvex::win32
