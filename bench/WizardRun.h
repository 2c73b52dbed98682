#pragma once

#include <string>

#include "bench/Measure.h"

namespace parvex {
class Toolkit;
class frmMain;
}  // namespace parvex

namespace parvex::bench {

// Keeps the about box away at start-up, through the backend's own settings store.
void HideAboutBoxAtStart(Toolkit& toolkit);

// From the welcome page to the summary, as a person goes: the file named by typing it, the
// default 3½-inch size, the proposed output name, the Windows batch file.
void WalkToSummary(frmMain& window, const std::string& source);

// Presses Finish, runs the whole split and returns what that step cost. Fails (runtime_error)
// unless the page then says "Done!".
Usage TimeFinish(frmMain& window);

}  // namespace parvex::bench
