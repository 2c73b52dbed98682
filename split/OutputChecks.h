#pragma once

#include <string>

#include "split/Session.h"

namespace parvex {

// Proves that a file can be created under BasePath, without touching any file that is there.
void ProbeOutputLocation(Session& session, const std::string& BasePath);

// Refuses, before anything is written, a split whose pieces or batch file would be the file to
// split itself, or whose names cannot be written safely into the batch file.
void CheckOutputNames(Session& session, bool msDosForm);

}  // namespace parvex
