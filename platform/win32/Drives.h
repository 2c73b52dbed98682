#pragma once

#include <string>
#include <vector>

#include "platform/Toolkit.h"

namespace parvex {

// The drives of this machine as GetLogicalDrives reports them, named by letter and colon in
// lower case ("a:", "c:"), in letter order.
std::vector<std::string> LogicalDrives();

// Whether a drive ("a:") takes removable disks, as GetDriveTypeW tells on its root.
bool IsRemovableDrive(const std::string& drive);

// The drive of the working folder ("c:"); empty when the working folder is on no lettered drive.
std::string WorkingDrive();

// GetDiskFreeSpaceW on a root ("a:\\"); false when the query fails. An empty drive fails here,
// with no box of the system's asking for a disk.
bool DriveFreeSpace(const std::string& root, DiskFreeSpace& figures);

}  // namespace parvex
