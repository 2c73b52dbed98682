#pragma once

#include <string>
#include <vector>

#include "platform/Drives.h"
#include "platform/linux/MountTable.h"

namespace parvex {

// The folders under which the desktop mounts removable media for `user`: /media/USER and
// /run/media/USER.
std::vector<std::string> MediaFolders(const std::string& user);

// The media folders of the person running the program.
std::vector<std::string> OwnMediaFolders();

// Whether a mount table device names a device node, so that it identifies a drive; pseudo
// sources such as "tmpfs" or "none" are shared by unrelated file systems.
bool IsDeviceNode(const std::string& device);

// Where the disk now in the drive that `released` left is mounted, given the mount table now:
// the drive's device mounted anywhere (at the old root when it still is); else the one file system
// that holds files and was newly mounted under a media folder; else, for a drive with a pseudo
// source, the old root while a file system is mounted there. Empty when there is none, and when
// two or more new ones leave it unclear which disk is the next.
std::string LocateDisk(const ReleasedDisk& released, const std::vector<MountEntry>& now,
                       const std::vector<std::string>& mediaFolders);

}  // namespace parvex
