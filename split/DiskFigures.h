#pragma once

#include <cstdint>
#include <string>

#include "platform/Drives.h"
#include "split/PathStyle.h"

namespace parvex {

// What a free-space query says about a disk, in bytes. Sizes beyond the 64-bit range stand at
// its maximum rather than wrapping.
struct DiskBytes {
  std::int64_t free = 0;
  std::int64_t total = 0;
  std::int64_t used = 0;
  std::int64_t cluster = 0;  // the unit a file takes room in
};

DiskBytes MeasureDisk(const DiskFreeSpace& figures);

// Queries the root of a drive; a failed query counts as an empty, unreadable disk (all 0).
DiskBytes MeasureDrive(Drives& drives, const std::string& drive);

// The name the free-space query takes for a drive: a Windows drive "a:" has the root "a:\\"; a
// POSIX drive is its mount point, which is its own root.
std::string DriveRoot(const std::string& drive, PathStyle style = kHostPathStyle);

// A file name on a drive, joined with exactly one separator ('\\' on Windows, '/' on POSIX).
std::string OnDrive(const std::string& drive, const std::string& name,
                    PathStyle style = kHostPathStyle);

}  // namespace parvex
