#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace parvex {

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

// The drives a person saves to: what the drive lists show and what the disk checks ask.
class Drives {
 public:
  virtual ~Drives() = default;

  virtual std::vector<std::string> drives() const = 0;
  // What a drive list shows for each of these drives, in their order; the names alone unless the
  // desktop knows more.
  virtual std::vector<std::string> captions(const std::vector<std::string>& drives) {
    return drives;
  }
  virtual std::string currentDrive() const = 0;
  // Fills the figures of the drive whose root is given; false when the query failed.
  virtual bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) = 0;

  // Before a person takes out the disk mounted at `root`, whose files are on it already: lets
  // the desktop unmount it (and eject removable media) where it can, and notes the drive.
  // A drive whose disks always appear at the same root (a drive letter) has nothing to do.
  virtual ReleasedDisk releaseDisk(const std::string& root) { return {root, root, {}, {}}; }
  // After the person has put another disk into the drive that `released` left: where that disk
  // is mounted now (mounting it when it is in the drive but not mounted); empty when none is.
  virtual std::string findDisk(const ReleasedDisk& released) { return released.root; }
};

}  // namespace parvex
