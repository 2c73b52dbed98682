#pragma once

#include "platform/Toolkit.h"

namespace parvex {

// Whether the about box is shown at start: the "ShowSplash" setting, true when nothing is stored.
// "True" or a number other than 0 reads as true, "False" or 0 as false, ignoring case and
// surrounding blanks; any other text reads as true.
bool ShowSplashAtStart(Toolkit& toolkit);
void SaveShowSplash(Toolkit& toolkit, bool show);

}  // namespace parvex
