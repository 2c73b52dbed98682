#pragma once

#include <string>

#include "split/Session.h"
#include "split/SplitHost.h"

namespace parvex {

// What the wizard does after the first-disk check: go on with the pieces sized to the disk, go
// back to the piece sizes, or stay where it is.
enum class FirstDiskAnswer { Accepted, Refused, Undecided };

// Points the output name at `drive`, asks for the first blank disk and either sizes the pieces
// to it, or says why it cannot be used. Cancel in a quick split to disks ends the program.
FirstDiskAnswer CheckFirstDisk(Session& session, SplitHost& host, const std::string& drive);

}  // namespace parvex
