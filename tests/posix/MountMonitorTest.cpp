// The mount-table monitor wakes on a real mount and an unmount.
#include "platform/linux/MountMonitor.h"

#include <poll.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace parvex {
namespace {

// Whether the monitor's descriptor becomes readable within a few seconds and reports a change.
bool ReportsAChange(MountMonitor& monitor) {
  pollfd ready{monitor.Descriptor(), POLLIN, 0};
  return ::poll(&ready, 1, 5000) == 1 && monitor.TakeChanges();
}

TEST(MountMonitorTest, AMountAndAnUnmountAreReported) {
  MountMonitor monitor;
  ASSERT_GE(monitor.Descriptor(), 0);
  testing::TempFolder folder;
  const std::string disk = folder / "DISK";
  std::filesystem::create_directory(disk);
  if (::mount(folder.path().c_str(), disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "this machine refuses to mount tmpfs (" << std::strerror(errno) << ")";
  EXPECT_TRUE(ReportsAChange(monitor)) << "the mount went unnoticed";
  ASSERT_EQ(::umount2(disk.c_str(), 0), 0);
  EXPECT_TRUE(ReportsAChange(monitor)) << "the unmount went unnoticed";
}

}  // namespace
}  // namespace parvex
