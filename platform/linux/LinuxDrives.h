#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Drives.h"
#include "platform/linux/DiskService.h"
#include "platform/linux/MountTable.h"

namespace parvex {

// The home folder of the person running the program.
std::string HomeFolder();

// The drives of a Linux desktop: the file systems a person saves to, each a mount point together
// with its device, followed from disk to disk through the mount table and, where the system has
// one, the desktop's disk service. What a file system answers (its free space, a disk's label) is
// asked on a thread of its own and waited for up to kDriveDeadline, so a mount that does not
// answer never holds the caller longer.
class LinuxDrives final : public Drives {
 public:
  // `service` may be null; `mediaFolders` are where the desktop mounts removable media.
  LinuxDrives(std::unique_ptr<DiskService> service, std::vector<std::string> mediaFolders,
              std::string home = HomeFolder());
  ~LinuxDrives() override;
  LinuxDrives(const LinuxDrives&) = delete;
  LinuxDrives& operator=(const LinuxDrives&) = delete;

  // From the mount table alone; the labels of disks new to the list are read meanwhile.
  std::vector<std::string> drives() const override;
  // What a list shows for a drive: a removable disk whose label has been read as label and mount
  // point, any other as its name.
  std::string caption(const std::string& drive) const;
  std::vector<std::string> captions(const std::vector<std::string>& drives) override;
  // The drive that holds the working folder.
  std::string currentDrive() const override;
  // False when the query failed or the file system has not answered in time; a drive that has
  // not answered an earlier query is waited for again, without a second query piling up.
  bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) override;
  ReleasedDisk releaseDisk(const std::string& root) override;
  std::string findDisk(const ReleasedDisk& released) override;

  // Where labels come from; a test's stand-in may never answer.
  void setLabelReader(std::function<std::string(const std::string& device)> reader) {
    readLabel_ = std::move(reader);
  }

 private:
  std::vector<std::string> listed(const std::vector<MountEntry>& table) const;

  std::unique_ptr<DiskService> service_;
  std::vector<std::string> mediaFolders_;
  std::string home_;
  std::function<std::string(const std::string&)> readLabel_;
  mutable std::map<std::string, std::shared_future<std::optional<DiskFreeSpace>>> freeSpace_;
  // By device, for the removable disks now listed.
  mutable std::map<std::string, std::shared_future<std::string>> labels_;
  // Devices whose label was not read in time: no list waits for them again.
  mutable std::set<std::string> late_;
  mutable std::map<std::string, std::string> deviceOf_;
};

}  // namespace parvex
