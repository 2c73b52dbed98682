#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace parvex {

// What the desktop says about the disks in its drives, apart from the toolkit, so that the engine
// reads these figures without knowing any window.

// The four figures of a free-space query of a drive's root.
struct DiskFreeSpace {
  std::uint64_t sectorsPerCluster = 0;
  std::uint64_t bytesPerSector = 0;
  std::uint64_t freeClusters = 0;
  std::uint64_t totalClusters = 0;
  bool operator==(const DiskFreeSpace&) const = default;
};

// A file system mounted from a device, as the mount table names them.
struct MountedDisk {
  std::string device;
  std::string mountPoint;
  bool operator==(const MountedDisk&) const = default;
};

// A disk that has left its drive, and what finding the next disk in that drive compares with.
struct ReleasedDisk {
  std::string root;    // where the disk was mounted
  std::string device;  // what holds the drive's disks; the drive itself where drives are letters
  std::string drive;   // the desktop disk service's name of the drive; empty without one
  std::vector<MountedDisk> mounted;  // every file system still mounted once the disk had left
};

}  // namespace parvex
