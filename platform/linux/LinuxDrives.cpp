#include "platform/linux/LinuxDrives.h"

#include <filesystem>
#include <system_error>

#include "platform/linux/DiskLocation.h"
#include "platform/linux/MountTable.h"
#include "platform/linux/MountedDrives.h"

namespace parvex {

namespace {

// The device mounted at `root`: the last mount there, which hides those before it.
std::string DeviceAt(const std::vector<MountEntry>& table, const std::string& root) {
  std::string device;
  for (const MountEntry& entry : table) {
    if (entry.mountPoint == root)
      device = entry.device;
  }
  return device;
}

}  // namespace

LinuxDrives::LinuxDrives(std::unique_ptr<DiskService> service,
                         std::vector<std::string> mediaFolders)
    : service_(std::move(service)), mediaFolders_(std::move(mediaFolders)) {}

LinuxDrives::~LinuxDrives() = default;

std::vector<std::string> LinuxDrives::drives() const {
  return MountedDrives();
}

std::string LinuxDrives::currentDrive() const {
  const std::vector<std::string> all = MountedDrives();
  std::error_code failure;
  const std::filesystem::path here = std::filesystem::current_path(failure);
  std::string drive = failure ? std::string() : DriveHolding(all, here.string());
  if (drive.empty())
    drive = all.empty() ? std::string("/") : all.front();
  return drive;
}

bool LinuxDrives::diskFreeSpace(const std::string& root, DiskFreeSpace& figures) const {
  return StatvfsFreeSpace(root, figures);
}

ReleasedDisk LinuxDrives::releaseDisk(const std::string& root) {
  ReleasedDisk released{root, DeviceAt(ReadMountTable(), root), {}, {}};
  if (service_ && IsDeviceNode(released.device))
    released.drive = service_->Release(released.device);
  for (const MountEntry& entry : ReadMountTable())
    released.mounted.push_back({entry.device, entry.mountPoint});
  return released;
}

std::string LinuxDrives::findDisk(const ReleasedDisk& released) {
  std::string found = LocateDisk(released, ReadMountTable(), mediaFolders_);
  if (found.empty() && service_ && !released.drive.empty())
    found = service_->MountInDrive(released.drive);
  return found;
}

}  // namespace parvex
