#pragma once

#include "platform/Services.h"

namespace parvex {

// Whether the about box is shown at start: the "ShowSplash" setting, true when nothing is stored.
// "True" or a number other than 0 reads as true, "False" or 0 as false, ignoring case and
// surrounding blanks; any other text reads as true.
bool ShowSplashAtStart(Settings& settings, const ProgramInfo& program);
void SaveShowSplash(Settings& settings, const ProgramInfo& program, bool show);

}  // namespace parvex
