#pragma once

#include <string>

#include "split/Session.h"
#include "split/SplitHost.h"

namespace parvex {

// How the first-disk check ended: the disk was accepted and sizes the pieces; it was refused and
// the person cancelled; or no refusal applied to a disk that was not accepted either.
enum class FirstDiskAnswer { Accepted, Refused, Undecided };

// Points the output name at `drive`, asks for the first blank disk and either sizes the pieces
// to it, or says why it cannot be used. Cancel in a quick split to disks ends the program.
FirstDiskAnswer CheckFirstDisk(Session& session, SplitHost& host, const std::string& drive);

}  // namespace parvex
