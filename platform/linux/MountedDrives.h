#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Toolkit.h"
#include "platform/linux/MountTable.h"

struct statvfs;

namespace parvex {

// The mount points of a mount table that hold files, in mount order, each named once.
std::vector<std::string> FileSystemRoots(const std::vector<MountEntry>& table);

// The drives of this machine: FileSystemRoots of the mount table, directories only.
std::vector<std::string> MountedDrives();

// The drive that holds an absolute path: the longest mount point that is a prefix of it by whole
// components. Empty when none is.
std::string DriveHolding(const std::vector<std::string>& drives, std::string_view path);

// The free-space figures of a statvfs result: one sector per cluster of f_frsize bytes.
DiskFreeSpace FiguresOf(const struct statvfs& info);

// Queries the file system that holds `root`; false when statvfs fails.
bool StatvfsFreeSpace(const std::string& root, DiskFreeSpace& figures);

}  // namespace parvex
