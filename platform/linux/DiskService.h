#pragma once

#include <string>
#include <vector>

namespace parvex {

// What the desktop's disk service does for the program: unmounting a disk so that it may be
// taken out, and mounting the next one.
class DiskService {
 public:
  virtual ~DiskService() = default;

  // Unmounts the file system on `device` and, where its drive takes removable media, ejects the
  // medium. Returns the service's name of the drive (empty when it knows none), whether or not
  // the unmount succeeded: a person may still take out a synced disk.
  virtual std::string Release(const std::string& device) = 0;

  // Mounts a file system on a medium in `drive` (as Release named it) that is not mounted yet;
  // where it is now mounted, or empty when there is none or it cannot be mounted.
  virtual std::string MountInDrive(const std::string& drive) = 0;

  // The devices whose file systems the service keeps from a person (an EFI system partition, a
  // recovery partition), asked within the drives' deadline; none when it does not answer.
  virtual std::vector<std::string> HiddenDevices() { return {}; }
};

}  // namespace parvex
