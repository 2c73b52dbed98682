#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Drives.h"
#include "platform/linux/MountTable.h"

struct statvfs;

namespace parvex {

// Whose drives a list shows: the person's home folder and the folders the desktop mounts their
// removable media under.
struct DriveOwner {
  std::string home;
  std::vector<std::string> mediaFolders;
  // Devices the desktop's disk service keeps from the person.
  std::vector<std::string> hiddenDevices = {};
};

// The drives a person saves to, from a mount table: "/", the file system that holds the home
// folder when it is another one, and every whole file system from a block device or mounted under
// one of the person's media folders. Never a pseudo file system, a bind mount of a folder, a
// second mount of a listed device, a snap, or what lies under /run or another person's media
// folder, nor a device the disk service hides. Each mount point once, as its last mount there has
// it; "/" and home first, then the rest in mount order. Nothing is asked of the file systems
// themselves.
std::vector<std::string> PersonDrives(const std::vector<MountEntry>& table,
                                      const DriveOwner& owner);

// Whether a drive is a removable disk: mounted under one of the media folders.
bool IsRemovableDisk(std::string_view drive, const std::vector<std::string>& mediaFolders);

// What a drive list shows for a drive: a removable disk with a label as the label and its mount
// point in brackets; any other drive as its name.
std::string DriveCaption(const std::string& drive, const std::string& label,
                         const std::vector<std::string>& mediaFolders);

// The label of a device's file system: udev's /dev/disk/by-label links where the system has them,
// else what libmount reads from the device itself (which needs the right to read it). Empty when
// there is none. Reads the device, so it may wait as long as the device does.
std::string DeviceLabel(const std::string& device,
                        const std::string& labelLinks = "/dev/disk/by-label");

// The drive that holds an absolute path: the longest mount point that is a prefix of it by whole
// components. Empty when none is.
std::string DriveHolding(const std::vector<std::string>& drives, std::string_view path);

// The free-space figures of a statvfs result: one sector per cluster of f_frsize bytes.
DiskFreeSpace FiguresOf(const struct statvfs& info);

// Queries the file system that holds `root`; false when statvfs fails. Waits as long as that file
// system does.
bool StatvfsFreeSpace(const std::string& root, DiskFreeSpace& figures);

}  // namespace parvex
