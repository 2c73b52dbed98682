#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Toolkit.h"
#include "platform/linux/DiskService.h"

namespace parvex {

// The drives of a Linux desktop: the mounted file systems that hold files, each a mount point
// together with its device, followed from disk to disk through the mount table and, where the
// system has one, the desktop's disk service.
class LinuxDrives {
 public:
  // `service` may be null; `mediaFolders` are where the desktop mounts removable media.
  LinuxDrives(std::unique_ptr<DiskService> service, std::vector<std::string> mediaFolders);
  ~LinuxDrives();
  LinuxDrives(const LinuxDrives&) = delete;
  LinuxDrives& operator=(const LinuxDrives&) = delete;

  std::vector<std::string> drives() const;
  // The drive that holds the working folder.
  std::string currentDrive() const;
  bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) const;
  ReleasedDisk releaseDisk(const std::string& root);
  std::string findDisk(const ReleasedDisk& released);

 private:
  std::unique_ptr<DiskService> service_;
  std::vector<std::string> mediaFolders_;
};

}  // namespace parvex
