#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Toolkit.h"

struct statvfs;

namespace parvex {

// One line of /proc/self/mounts.
struct MountEntry {
  std::string device;
  std::string mountPoint;
  std::string type;
  bool operator==(const MountEntry&) const = default;
};

// Parses the mount table text; the octal escapes of the kernel (\040 for a space) are decoded.
std::vector<MountEntry> ParseMounts(std::string_view text);

// True for a file system where a person keeps files: not a kernel pseudo file system, nothing
// under /proc, /sys or /dev, and no runtime tmpfs under /run.
bool HoldsFiles(const MountEntry& entry);

// The mount points of the mount table that hold files, in mount order, each named once.
std::vector<std::string> FileSystemRoots(std::string_view mountsText);

// The drives of this machine: FileSystemRoots of /proc/self/mounts, directories only.
std::vector<std::string> MountedDrives();

// The drive that holds an absolute path: the longest mount point that is a prefix of it by whole
// components. Empty when none is.
std::string DriveHolding(const std::vector<std::string>& drives, std::string_view path);

// The free-space figures of a statvfs result: one sector per cluster of f_frsize bytes.
DiskFreeSpace FiguresOf(const struct statvfs& info);

// Queries the file system that holds `root`; false when statvfs fails.
bool StatvfsFreeSpace(const std::string& root, DiskFreeSpace& figures);

}  // namespace parvex
