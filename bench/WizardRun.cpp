/*
 * Plays a person at the wizard window, so that a benchmark can reach the summary untimed and then
 * time the last press alone. WalkToSummary has to come first, because TimeFinish presses the same
 * button on whatever page is showing.
 */
#include "bench/WizardRun.h"

#include <stdexcept>

#include "app/frmMain.h"
#include "platform/Toolkit.h"
#include "platform/headless/Person.h"

namespace parvex::bench {

namespace {

void Require(bool condition, const std::string& what) {
  if (!condition)
    throw std::runtime_error(what);
}

void Next(frmMain& window) {
  person::Click(window.cmdNext);
}

}  // namespace

void HideAboutBoxAtStart(Toolkit& toolkit) {
  // Both callers write this before Program::Start.
  toolkit.writeSetting(toolkit.version().productName, "Current Version", "ShowSplash", "False");
}

void WalkToSummary(frmMain& window, const std::string& source) {
  Require(window.job().PageIndex == 0, "the wizard did not start on its welcome page");
  Next(window);
  person::Type(window.txtFTSName, source);
  Next(window);
  Require(window.job().PageIndex == 2, "the file to split was refused");
  // The size is only checked, not typed, so runs stay comparable: a changed default stops the run
  // here.
  Require(window.txtExact.text() == "1457664", "the piece size is not the 3\u00bd-inch size");
  Next(window);
  Next(window);
  Next(window);
  Require(window.job().PageIndex == 5, "the wizard did not reach its summary");
}

Usage TimeFinish(frmMain& window) {
  const Stopwatch watch;
  Next(window);
  // Taken before the check below, so the figures cover the press alone.
  const Usage usage = watch.Elapsed();
  Require(window.job().PageIndex == 6 && window.lblDone.caption() == "Done!",
          "the split did not finish");
  return usage;
}

}  // namespace parvex::bench
