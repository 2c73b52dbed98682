// The mount-table monitor wakes on a real mount and an unmount.
#include "platform/linux/MountMonitor.h"

#include <poll.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "posix/PrivateMounts.h"
#include "support/TempFolder.h"

namespace parvex {
namespace {

// Whether the monitor's descriptor becomes readable within a few seconds and reports a change.
bool ReportsAChange(MountMonitor& monitor) {
  pollfd ready{monitor.Descriptor(), POLLIN, 0};
  return ::poll(&ready, 1, 5000) == 1 && monitor.TakeChanges();
}

TEST(MountMonitorTest, AMountAndAnUnmountAreReported) {
  if (const std::string refusal = testing::PrivateMountNamespace(); !refusal.empty())
    GTEST_SKIP() << "no mount namespace of the test's own (" << refusal << ")";
  MountMonitor monitor;
  ASSERT_GE(monitor.Descriptor(), 0);
  testing::TempFolder folder;
  testing::TestMount disk(folder.path(), folder / "DISK", "tmpfs", 0, "size=64k");
  if (!disk.mounted())
    GTEST_SKIP() << "this machine refuses to mount tmpfs (" << disk.refusal() << ")";
  EXPECT_TRUE(ReportsAChange(monitor)) << "the mount went unnoticed";
  ASSERT_TRUE(disk.unmount()) << std::strerror(errno);
  EXPECT_TRUE(ReportsAChange(monitor)) << "the unmount went unnoticed";
}

}  // namespace
}  // namespace parvex
