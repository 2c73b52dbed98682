/*
 * Picks from a mount table the drives to show a person, and reads the label and free space of a
 * single one. PersonDrives works in passes: it finds the visible mount at each point, places "/"
 * and home first, then filters the rest in table order. The choice itself touches no file system,
 * whereas DeviceLabel and StatvfsFreeSpace do and may block, so callers that must not hang need to
 * run those two elsewhere.
 */
#include "platform/linux/MountedDrives.h"

#include <libmount/libmount.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

namespace parvex {

namespace {

bool IsBlockDevice(const MountEntry& entry) {
  return entry.device.starts_with("/dev/");
}

bool IsSnap(const MountEntry& entry) {
  return IsUnder(entry.mountPoint, "/snap") || IsUnder(entry.mountPoint, "/var/lib/snapd");
}

bool InMediaFolder(std::string_view path, const std::vector<std::string>& mediaFolders) {
  return std::ranges::any_of(mediaFolders,
                             [&](const std::string& folder) { return IsUnder(path, folder); });
}

// Another person's media folder (/media/USER/…, /run/media/USER/…), or anything else of /run:
// runtime folders hold nothing a person saves to.
bool OfSomeoneElse(std::string_view path, const std::vector<std::string>& mediaFolders) {
  // The person's own folders come first, because /run/media/USER would otherwise fall to the /run
  // test below.
  if (InMediaFolder(path, mediaFolders))
    return false;
  if (IsUnder(path, "/run"))
    return true;
  if (!IsUnder(path, "/media"))
    return false;
  // /media/NAME itself is a disk mounted for everyone; a folder below it belongs to NAME.
  int components = 0;
  // For "/media/ann/DISK" the rest is "/ann/DISK", then "/DISK", then empty: two components, so it
  // belongs to ann. "/media/DISK" gives one and is for everyone.
  std::string_view rest = path.substr(std::string_view("/media").size());
  while (!rest.empty()) {
    const std::size_t start = rest.find_first_not_of('/');
    if (start == std::string_view::npos)
      break;
    ++components;
    // After the last component find() gives npos; the minimum turns that into the length, so
    // substr() yields an empty rest instead of throwing.
    rest = rest.substr(std::min(rest.size(), rest.find('/', start)));
  }
  return components >= 2;
}

// udev writes a byte it cannot put in a file name as \xHH.
std::string DecodeLinkName(const std::string& name) {
  std::string decoded;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // An escape takes four characters, so "My\x20Disk" becomes "My Disk". A backslash without two
    // hex digits after its x is copied as it is. The casts matter because isxdigit is undefined
    // for negative char values.
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
      decoded += static_cast<char>(std::strtol(name.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      decoded += name[i];
    }
  }
  return decoded;
}

struct CacheFree {
  void operator()(libmnt_cache* cache) const { mnt_unref_cache(cache); }
};

}  // namespace

std::vector<std::string> PersonDrives(const std::vector<MountEntry>& table,
                                      const DriveOwner& owner) {
  // The last mount at a point hides those before it.
  std::vector<std::string> points;
  // The pointers lead into `table`, which stays unchanged throughout. The map sorts by name, so
  // `points` keeps the order in which the mount points first appeared.
  std::map<std::string, const MountEntry*> visible;
  for (const MountEntry& entry : table) {
    if (!visible.contains(entry.mountPoint))
      points.push_back(entry.mountPoint);
    visible[entry.mountPoint] = &entry;
  }

  std::vector<std::string> drives;
  std::vector<std::string> devices;
  const auto add = [&](const MountEntry& entry) {
    if (std::ranges::find(drives, entry.mountPoint) != drives.end())
      return;
    // Only a whole file system claims its device. If home is a bind mount of a folder on
    // /dev/sdb1, the device stays unclaimed and its full mount at /data can still be listed.
    if (IsBlockDevice(entry) && entry.root == "/") {
      if (std::ranges::find(devices, entry.device) != devices.end())
        return;
      devices.push_back(entry.device);
    }
    drives.push_back(entry.mountPoint);
  };

  std::vector<std::string> holdingFiles;
  for (const std::string& point : points) {
    if (HoldsFiles(*visible[point]))
      holdingFiles.push_back(point);
  }
  // "/" and home are added before the filters below and do not pass through them, so they are
  // listed even when their device is hidden or only a part of it is mounted.
  if (visible.contains("/") && HoldsFiles(*visible["/"]))
    add(*visible["/"]);
  // Home may be a bind mount of a folder of another file system; it is still where the person is.
  const std::string home = DriveHolding(holdingFiles, owner.home);
  // When home lies on the root file system this is "/" again, and add() drops the repeat.
  if (!home.empty())
    add(*visible[home]);

  for (const std::string& point : points) {
    const MountEntry& entry = *visible[point];
    if (!HoldsFiles(entry) || entry.root != "/" || IsSnap(entry) ||
        OfSomeoneElse(point, owner.mediaFolders) ||
        std::ranges::find(owner.hiddenDevices, entry.device) != owner.hiddenDevices.end())
      continue;
    // A network share at /mnt/nas gets this far but is neither, so it is left out; the same share
    // under a media folder is listed.
    if (IsBlockDevice(entry) || InMediaFolder(point, owner.mediaFolders))
      add(entry);
  }
  return drives;
}

bool IsRemovableDisk(std::string_view drive, const std::vector<std::string>& mediaFolders) {
  return std::ranges::any_of(mediaFolders, [&](const std::string& folder) {
    // The drive must be longer than the folder, since the media folder itself is no disk.
    return IsUnder(drive, folder) && drive.size() > folder.size();
  });
}

std::string DriveCaption(const std::string& drive, const std::string& label,
                         const std::vector<std::string>& mediaFolders) {
  if (label.empty() || !IsRemovableDisk(drive, mediaFolders))
    return drive;
  return label + " (" + drive + ")";
}

std::string DeviceLabel(const std::string& device, const std::string& labelLinks) {
  std::error_code failure;
  // Both the device and the links are resolved to their final path, so a device given through a
  // symbolic link still matches.
  const std::filesystem::path target = std::filesystem::canonical(device, failure);
  if (failure)
    return {};
  // A missing link folder sets `failure`, which skips the loop and leaves the label to libmount.
  for (std::filesystem::directory_iterator link(labelLinks, failure), end; !failure && link != end;
       link.increment(failure)) {
    std::error_code unreadable;
    // Each link has an error code of its own, so a dangling one is passed over without ending the
    // search.
    if (std::filesystem::canonical(link->path(), unreadable) == target && !unreadable)
      return DecodeLinkName(link->path().filename().string());
  }
  const std::unique_ptr<libmnt_cache, CacheFree> cache(mnt_new_cache());
  if (!cache)
    return {};
  // The text belongs to the cache and goes with it on return, so the caller gets a copy.
  const char* label = mnt_cache_find_tag_value(cache.get(), target.c_str(), "LABEL");
  return label == nullptr ? std::string() : std::string(label);
}

std::string DriveHolding(const std::vector<std::string>& drives, std::string_view path) {
  std::string best;
  for (const std::string& drive : drives) {
    // The longest match wins: with "/" and "/home" listed, "/home/ann" is held by "/home".
    if (IsUnder(path, drive) && drive.size() > best.size())
      best = drive;
  }
  return best;
}

DiskFreeSpace FiguresOf(const struct statvfs& info) {
  DiskFreeSpace figures;
  // statvfs counts blocks in units of f_frsize, so with one sector per cluster the product is the
  // size in bytes: 4096 times 1000 free clusters is 4,096,000. f_bavail leaves out the blocks
  // reserved for privileged users.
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
