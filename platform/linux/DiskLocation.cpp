/*
 * Decides where removable disks are mounted and, by comparing the mount table at a disk's release
 * with the one now, where its successor is. LocateDisk goes from the strongest evidence to the
 * weakest: the same device node, then a single new mount in a media folder, then the old root. It
 * works on its arguments alone and mounts nothing.
 */
#include "platform/linux/DiskLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace parvex {

std::vector<std::string> MediaFolders(const std::string& user) {
  // An empty name would give "/media/", and IsUnder would then accept every person's folder below
  // it.
  if (user.empty())
    return {};
  return {"/media/" + user, "/run/media/" + user};
}

std::vector<std::string> OwnMediaFolders() {
  if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_name != nullptr)
    return MediaFolders(entry->pw_name);
  const char* user = std::getenv("USER");
  return MediaFolders(user == nullptr ? "" : user);
}

bool IsDeviceNode(const std::string& device) {
  return device.size() > 1 && device.front() == '/';
}

std::string LocateDisk(const ReleasedDisk& released, const std::vector<MountEntry>& now,
                       const std::vector<std::string>& mediaFolders) {
  if (IsDeviceNode(released.device)) {
    std::string elsewhere;
    for (const MountEntry& entry : now) {
      if (entry.device != released.device || !HoldsFiles(entry))
        continue;
      if (entry.mountPoint == released.root)
        return entry.mountPoint;
      // Only the first other place is kept, and the loop goes on because the old root may come
      // later in the table.
      if (elsewhere.empty())
        elsewhere = entry.mountPoint;
    }
    if (!elsewhere.empty())
      return elsewhere;
  }

  std::vector<std::string> newlyMounted;
  for (const MountEntry& entry : now) {
    if (!HoldsFiles(entry))
      continue;
    const bool inMediaFolder = std::ranges::any_of(
        mediaFolders, [&](const std::string& folder) { return IsUnder(entry.mountPoint, folder); });
    if (!inMediaFolder)
      continue;
    // Device and mount point must both match, so /dev/sdc1 at a point where /dev/sdb1 was before
    // counts as new.
    if (std::ranges::find(released.mounted, MountedDisk{entry.device, entry.mountPoint}) !=
        released.mounted.end())
      continue;
    if (std::ranges::find(newlyMounted, entry.mountPoint) == newlyMounted.end())
      newlyMounted.push_back(entry.mountPoint);
  }
  if (!newlyMounted.empty())
    return newlyMounted.size() == 1 ? newlyMounted.front() : std::string();

  // A pseudo source tells no disk from the next, and the kernel reuses mount ids: a file system
  // still mounted at the old place may be a new disk, so it is measured there like any other.
  if (!IsDeviceNode(released.device)) {
    const bool stillMounted = std::ranges::any_of(now, [&](const MountEntry& entry) {
      return entry.mountPoint == released.root && HoldsFiles(entry);
    });
    if (stillMounted)
      return released.root;
  }
  return {};
}

}  // namespace parvex
