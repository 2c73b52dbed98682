// A mount whose file system never answers (a FUSE daemon that died, a stale network share) holds
// the drives' services no longer than their deadline, and only where the person chose it.
#include <sys/mount.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/WithinDeadline.h"
#include "platform/linux/LinuxDrives.h"
#include "posix/PrivateMounts.h"
#include "posix/Watchdog.h"
#include "support/TempFolder.h"

namespace parvex::testing {
namespace {

std::size_t ThreadsOfThisProcess() {
  std::size_t threads = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ++threads;
  return threads;
}

class DeadMountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dead_ = std::make_unique<DeadFuseMount>(stale);
    if (!dead_->mounted())
      GTEST_SKIP() << "no FUSE file system can be mounted here (" << dead_->refusal() << ")";
  }
  void TearDown() override {
    // Every call that still waits on the mount ends with it.
    dead_.reset();
  }

  TempFolder folder;
  const std::string media = folder / "media/anna";
  const std::string stale = media + "/STALE";
  std::unique_ptr<DeadFuseMount> dead_;
};

TEST_F(DeadMountTest, TheListNamesTheDriveAndItsFreeSpaceFailsAfterTheDeadlineWithoutPilingUp) {
  LinuxDrives drives(nullptr, {media}, "/root");
  std::vector<std::string> listed;
  {
    const Watchdog watchdog("listing the drives");
    listed = drives.drives();
  }
  EXPECT_NE(std::ranges::find(listed, stale), listed.end());
  EXPECT_EQ(drives.caption(stale), stale);

  DiskFreeSpace figures{7, 7, 7, 7};
  const auto started = std::chrono::steady_clock::now();
  {
    const Watchdog watchdog("the free-space query");
    EXPECT_FALSE(drives.diskFreeSpace(stale, figures));
  }
  EXPECT_GE(std::chrono::steady_clock::now() - started, kDriveDeadline)
      << "it did not wait for the drive at all";
  EXPECT_EQ(figures, (DiskFreeSpace{7, 7, 7, 7}));

  // Chosen again, the drive is waited for again, on the query that is still out.
  // A thread that was joined may still show for a moment while the kernel lets it go.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::size_t threads = ThreadsOfThisProcess();
  {
    const Watchdog watchdog("the second free-space query");
    EXPECT_FALSE(drives.diskFreeSpace(stale, figures));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_LE(ThreadsOfThisProcess(), threads) << "a second query piled up on the dead mount";
}

TEST_F(DeadMountTest, ALabelNotReadInTimeLeavesTheDiskByItsNameUntilItComes) {
  // A disk from a device whose label reading hangs, next to the dead mount.
  const std::string disk = media + "/DISK1";
  const std::string device = "/dev/" + std::filesystem::path(folder.path()).filename().string();
  const TestMount mounted(device, disk, "tmpfs", MS_NOSUID | MS_NODEV, "size=64k");
  ASSERT_TRUE(mounted.mounted()) << mounted.refusal();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LinuxDrives drives(nullptr, {media}, "/root");
  drives.setLabelReader([released](const std::string& asked) {
    released.wait();
    return asked.substr(asked.rfind('/') + 1) + " LABEL";
  });

  {
    const Watchdog watchdog("listing the drives");
    const auto listed = drives.drives();
    EXPECT_NE(std::ranges::find(listed, disk), listed.end());
  }
  EXPECT_EQ(drives.caption(disk), disk);
  release.set_value();
  const std::string labelled =
      std::filesystem::path(folder.path()).filename().string() + " LABEL (" + disk + ")";
  for (int tries = 0; tries < 100 && drives.caption(disk) != labelled; ++tries) {
    drives.drives();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(drives.caption(disk), labelled);
  EXPECT_EQ(drives.caption(stale), stale);
}

// A real labelled disk: an ext4 image on a loop device, mounted in the media folder. Its label is
// read from the device (udev's links where the machine has them) while the list is made.
TEST(LabelledDiskTest, ADiskInTheMediaFolderIsListedByItsLabelAndMountPoint) {
  TempFolder folder;
  const std::string image = folder / "disk.img";
  const std::string media = folder / "media/anna";
  const std::string disk = media + "/DISK1";
  if (std::system(("truncate -s 2M '" + image + "' && mkfs.ext4 -q -L 'My Disk' '" + image +
                   "' 2>/dev/null")
                      .c_str()) != 0)
    GTEST_SKIP() << "mkfs.ext4 cannot make a labelled disk here";
  if (const std::string refusal = PrivateMountNamespace(); !refusal.empty())
    GTEST_SKIP() << "no mount namespace of the test's own (" << refusal << ")";
  std::filesystem::create_directories(disk);
  // The kernel mounts an image only through a loop device, which mount(8) sets up and frees
  // again with the unmount.
  if (std::system(("mount -o loop '" + image + "' '" + disk + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "no loop device for a disk image here";
  struct Unmount {
    std::string at;
    ~Unmount() {
      if (::umount2(at.c_str(), 0) != 0)
        ::umount2(at.c_str(), MNT_DETACH);
    }
  } unmount{disk};
  const LinuxDrives drives(nullptr, {media}, "/root");
  const auto listed = drives.drives();
  EXPECT_NE(std::ranges::find(listed, disk), listed.end());
  EXPECT_EQ(drives.caption(disk), "My Disk (" + disk + ")");
}

}  // namespace
}  // namespace parvex::testing
