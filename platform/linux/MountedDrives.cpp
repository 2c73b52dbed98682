#include "platform/linux/MountedDrives.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>

namespace parvex {

namespace {

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<std::string> FileSystemRoots(const std::vector<MountEntry>& table) {
  std::vector<std::string> roots;
  for (const MountEntry& entry : table) {
    if (!HoldsFiles(entry))
      continue;
    if (std::find(roots.begin(), roots.end(), entry.mountPoint) != roots.end())
      continue;
    roots.push_back(entry.mountPoint);
  }
  return roots;
}

std::vector<std::string> MountedDrives() {
  std::vector<std::string> drives = FileSystemRoots(ReadMountTable());
  // Bind mounts of single files (as containers have for /etc/hosts) are no drives.
  std::erase_if(drives, [](const std::string& root) { return !IsDirectory(root); });
  return drives;
}

std::string DriveHolding(const std::vector<std::string>& drives, std::string_view path) {
  std::string best;
  for (const std::string& drive : drives) {
    if (IsUnder(path, drive) && drive.size() > best.size())
      best = drive;
  }
  return best;
}

DiskFreeSpace FiguresOf(const struct statvfs& info) {
  DiskFreeSpace figures;
  figures.sectorsPerCluster = 1;
  figures.bytesPerSector = info.f_frsize;
  figures.freeClusters = info.f_bavail;
  figures.totalClusters = info.f_blocks;
  return figures;
}

bool StatvfsFreeSpace(const std::string& root, DiskFreeSpace& figures) {
  struct statvfs info {};
  if (::statvfs(root.c_str(), &info) != 0)
    return false;
  figures = FiguresOf(info);
  return true;
}

}  // namespace parvex
