#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/Services.h"
#include "platform/Shooter.h"
#include "platform/Toolkit.h"

namespace parvex {

// For the screenshot scripts only: walks the program through its windows and pages as a person
// would, with an error box on the way, has the backend save a picture of each, then ends the
// program. The same walk on every backend, so that their pictures show the same states.
class ScreenshotTour {
 public:
  // `file` is the file to split; its name with ".missing" added is tried first.
  ScreenshotTour(Toolkit& toolkit, const ProgramInfo& program, Shooter& shooter, std::string file);
  ScreenshotTour(const ScreenshotTour&) = delete;
  ScreenshotTour& operator=(const ScreenshotTour&) = delete;

 private:
  // What to do next, once the step has returned; null to wait for the next step.
  std::function<void()> step();
  std::function<void()> stepQuickSplit(Form& quick);
  std::function<void()> stepWizard(Form& main);
  // Shoots the form once under the name; true when it did so now.
  bool shoot(const Form& form, const std::string& name);
  Form* formOnShow(const char* name) const;

  Toolkit& toolkit_;
  const ProgramInfo& program_;
  Shooter& shooter_;
  std::string file_;
  std::set<std::string> saved_;
  bool triedMissingFile_ = false;
};

}  // namespace parvex
