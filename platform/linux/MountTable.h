#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace parvex {

// One file system of the mount table.
struct MountEntry {
  std::string device;  // the first field: what is mounted, as /dev/sdb1
  std::string mountPoint;
  std::string type;
  // The folder of its file system that is mounted: "/" but for a bind mount of a part of it.
  std::string root = "/";
  bool operator==(const MountEntry&) const = default;
};

// The mount table of this process as libmount reads it, in mount order.
std::vector<MountEntry> ReadMountTable();

// A mount table given as text, in the form of /proc/self/mounts or /proc/self/mountinfo; the
// kernel's escapes (\040 for a space) are decoded. Lines libmount cannot read are left out.
std::vector<MountEntry> ParseMountTable(std::string_view text);

// True for a file system where a person keeps files: not a kernel pseudo file system, nothing
// under /proc, /sys or /dev, and no runtime tmpfs under /run.
bool HoldsFiles(const MountEntry& entry);

// Whether `path` is `folder` or lies inside it, by whole components.
bool IsUnder(std::string_view path, std::string_view folder);

}  // namespace parvex
