/*
 * Simulates drives, settings, program information and date formats in memory, so that a test
 * decides what the program finds on its machine. The drive methods share one list in which a
 * drive's name is the place where its disk is mounted now, while its device keeps the name it was
 * added under. That split carries the disk-change path: releaseDisk hands out the device,
 * mountNextDisk alters the name, and findDisk turns the device back into the current name.
 */
#include "platform/headless/HeadlessServices.h"

#include <cstdio>

namespace parvex::headless {

namespace {

// A Windows drive "a:" is queried at its root "a:\\"; a POSIX drive is its own root.
bool IsRootOf(const std::string& root, const std::string& drive) {
  return root == drive || (drive.ends_with(':') && root == drive + "\\");
}

std::string SettingKey(const std::string& app, const std::string& section, const std::string& key) {
  return app + "/" + section + "/" + key;
}

std::tm UtcParts(std::time_t when) {
  std::tm parts{};
#ifdef _WIN32
  // The two functions take their arguments in opposite order; both fill the caller's own buffer.
  gmtime_s(&parts, &when);
#else
  gmtime_r(&when, &parts);
#endif
  return parts;
}

}  // namespace

void HeadlessDrives::addDrive(std::string name, DiskFreeSpace figures, bool readable) {
  if (currentDrive_.empty())
    currentDrive_ = name;
  // Copied before the name is moved from on the next line. Nothing changes the device later, so
  // findDisk can still match it after a rename.
  std::string device = name;
  drives_.push_back({std::move(name), figures, readable, std::move(device)});
}

void HeadlessDrives::setDisk(const std::string& name, DiskFreeSpace figures, bool readable) {
  for (auto& drive : drives_) {
    if (drive.name == name) {
      drive.figures = figures;
      drive.readable = readable;
      return;
    }
  }
  throw ScriptError("no simulated drive " + name);
}

void HeadlessDrives::mountNextDisk(const std::string& name, std::string newName,
                                   DiskFreeSpace figures) {
  for (auto& drive : drives_) {
    if (drive.name == name) {
      // After addDrive("a:") and mountNextDisk("a:", "b:", ...), findDisk for device "a:" returns
      // "b:", and later calls must name the drive "b:", since "a:" now throws.
      drive.name = std::move(newName);
      drive.figures = figures;
      drive.readable = true;
      return;
    }
  }
  throw ScriptError("no simulated drive " + name);
}

std::vector<std::string> HeadlessDrives::drives() const {
  std::vector<std::string> names;
  for (const auto& drive : drives_) {
    // An empty name stands for a drive with no mounted disk, so it is left out of the list.
    if (!drive.name.empty())
      names.push_back(drive.name);
  }
  return names;
}

bool HeadlessDrives::diskFreeSpace(const std::string& root, DiskFreeSpace& figures) {
  for (const auto& drive : drives_) {
    if (IsRootOf(root, drive.name)) {
      // An unreadable drive gives the same answer as an unknown root, and `figures` stays
      // untouched in both cases.
      if (!drive.readable)
        return false;
      figures = drive.figures;
      return true;
    }
  }
  return false;
}

ReleasedDisk HeadlessDrives::releaseDisk(const std::string& root) {
  // Recorded before the lookup, so a root that matches no drive still shows up in releasedDisks().
  released_.push_back(root);
  ReleasedDisk released{root, root, {}, {}};
  for (const auto& drive : drives_) {
    if (drive.name == root)
      released.device = drive.device;
  }
  return released;
}

std::string HeadlessDrives::findDisk(const ReleasedDisk& released) {
  for (const auto& drive : drives_) {
    if (drive.device == released.device)
      return drive.name;
  }
  // Empty both for an unknown device and, through the name returned above, for a known drive
  // without a mounted disk.
  return {};
}

std::string HeadlessSettings::readSetting(const std::string& app, const std::string& section,
                                          const std::string& key, const std::string& fallback) {
  const auto found = values_.find(SettingKey(app, section, key));
  // The fallback is for a missing key only; a stored empty string is returned as it is.
  return found == values_.end() ? fallback : found->second;
}

void HeadlessSettings::writeSetting(const std::string& app, const std::string& section,
                                    const std::string& key, const std::string& value) {
  values_[SettingKey(app, section, key)] = value;
}

HeadlessProgramInfo::HeadlessProgramInfo() {
  version_.productName = "Parvex";
  version_.fileDescription = "File splitter";
  version_.title = "Parvex";
  version_.major = 2;
}

std::string UtcDateFormats::shortDate(std::time_t when) const {
  const std::tm parts = UtcParts(when);
  char text[40];
  // tm_year counts from 1900 and tm_mon from 0, so 124, 0 and 31 print as "2024-01-31".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday);
  return text;
}

std::string UtcDateFormats::shortTime(std::time_t when) const {
  const std::tm parts = UtcParts(when);
  // Two ints of up to 11 characters each, the colon and the terminator come to exactly 24.
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
  return text;
}

}  // namespace parvex::headless
