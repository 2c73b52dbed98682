/*
 * Turns the cluster counts of a free-space query into byte figures, and builds the root and file
 * names of a drive in either path style.
 */
#include "split/DiskFigures.h"

#include <limits>

namespace parvex {

namespace {

constexpr auto kMaxBytes = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

std::int64_t SaturatingProduct(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  if (a == 0 || b == 0 || c == 0)
    return 0;
  // Dividing first finds an overflow before the multiplication could wrap; the zero test above
  // keeps the divisors from being 0.
  if (a > kMaxBytes / b)
    return static_cast<std::int64_t>(kMaxBytes);
  const std::uint64_t ab = a * b;
  if (ab > kMaxBytes / c)
    return static_cast<std::int64_t>(kMaxBytes);
  return static_cast<std::int64_t>(ab * c);
}

}  // namespace

DiskBytes MeasureDisk(const DiskFreeSpace& figures) {
  DiskBytes bytes;
  // For example, 1 sector per cluster, 512 bytes per sector and 2847 free clusters make 1457664
  // bytes.
  bytes.free =
      SaturatingProduct(figures.sectorsPerCluster, figures.bytesPerSector, figures.freeClusters);
  bytes.total =
      SaturatingProduct(figures.sectorsPerCluster, figures.bytesPerSector, figures.totalClusters);
  bytes.cluster = SaturatingProduct(figures.sectorsPerCluster, figures.bytesPerSector, 1);
  // Both lie in 0..max, so the difference cannot overflow.
  bytes.used = bytes.total - bytes.free;
  return bytes;
}

DiskBytes MeasureDrive(Drives& drives, const std::string& drive) {
  DiskFreeSpace figures;
  if (!drives.diskFreeSpace(DriveRoot(drive), figures))
    return {};
  return MeasureDisk(figures);
}

std::string DriveRoot(const std::string& drive, PathStyle style) {
  if (style == PathStyle::Windows && drive.ends_with(':'))
    return drive + "\\";
  return drive;
}

std::string OnDrive(const std::string& drive, const std::string& name, PathStyle style) {
  const bool windows = style == PathStyle::Windows;
  const char* separators = windows ? "\\/" : "/";
  const auto driveEnd = drive.find_last_not_of(separators);
  const auto nameStart = name.find_first_not_of(separators);
  // Separators are stripped from the end of the drive and the start of the name, then one is put
  // back. A drive of "/" strips to nothing, so "/" and "x" still give "/x".
  std::string joined =
      driveEnd == std::string::npos ? std::string() : drive.substr(0, driveEnd + 1);
  joined += windows ? '\\' : '/';
  if (nameStart != std::string::npos)
    joined += name.substr(nameStart);
  return joined;
}

}  // namespace parvex
