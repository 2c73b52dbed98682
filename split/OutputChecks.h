#pragma once

#include <string>

#include "split/Session.h"
#include "split/SplitHost.h"

namespace parvex {

// Proves that a file can be created under BasePath, without touching any file that is there.
void ProbeOutputLocation(Session& session, const std::string& BasePath);

// Refuses, before anything is written, a split whose names Windows or DOS cannot hold or the batch
// file cannot write safely, whose pieces or batch file would be the file to split itself, or
// whose outputs bear names that cannot be replaced (a folder, a file the user may not write).
// A large folder is looked through with yields to the host.
void CheckOutputNames(Session& session, SplitHost& host, bool msDosForm);

}  // namespace parvex
