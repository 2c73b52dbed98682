#include "platform/linux/MountedDrives.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace parvex {

namespace {

// Kernel and desktop file systems that hold no files of a person.
constexpr std::string_view kPseudoTypes[] = {
    "proc",          "sysfs",     "cgroup",    "cgroup2",     "devpts",          "devtmpfs",
    "securityfs",    "pstore",    "debugfs",   "tracefs",     "configfs",        "fusectl",
    "mqueue",        "hugetlbfs", "bpf",       "binfmt_misc", "autofs",          "efivarfs",
    "rpc_pipefs",    "nsfs",      "selinuxfs", "squashfs",    "fuse.gvfsd-fuse", "fuse.portal",
    "fuse.snapfuse", "nfsd",      "ramfs",
};

bool IsUnder(std::string_view path, std::string_view folder) {
  if (path.size() < folder.size() || path.substr(0, folder.size()) != folder)
    return false;
  return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

bool IsOctal(char c) {
  return c >= '0' && c <= '7';
}

// Undoes the kernel's escapes of space, tab, newline and backslash.
std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      const int code = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      out.push_back(static_cast<char>(code));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<MountEntry> ParseMounts(std::string_view text) {
  std::vector<MountEntry> entries;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device;
    std::string mountPoint;
    std::string type;
    if (!(fields >> device >> mountPoint >> type))
      continue;
    entries.push_back({Unescape(device), Unescape(mountPoint), Unescape(type)});
  }
  return entries;
}

bool HoldsFiles(const MountEntry& entry) {
  if (entry.mountPoint.empty() || entry.mountPoint.front() != '/')
    return false;
  if (std::ranges::find(kPseudoTypes, entry.type) != std::end(kPseudoTypes))
    return false;
  for (const std::string_view system : {"/proc", "/sys", "/dev"}) {
    if (IsUnder(entry.mountPoint, system))
      return false;
  }
  if (entry.type == "tmpfs" && IsUnder(entry.mountPoint, "/run"))
    return false;
  return true;
}

std::vector<std::string> FileSystemRoots(std::string_view mountsText) {
  std::vector<std::string> roots;
  for (const MountEntry& entry : ParseMounts(mountsText)) {
    if (!HoldsFiles(entry))
      continue;
    if (std::find(roots.begin(), roots.end(), entry.mountPoint) != roots.end())
      continue;
    roots.push_back(entry.mountPoint);
  }
  return roots;
}

std::vector<std::string> MountedDrives() {
  std::ifstream in("/proc/self/mounts");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> drives = FileSystemRoots(text);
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
