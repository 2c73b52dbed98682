#include "platform/linux/MountedDrives.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace parvex {
namespace {

TEST(MountedDrivesTest, ParsesFieldsAndDecodesEscapes) {
  const auto entries = ParseMounts(
      "/dev/sda1 / ext4 rw,relatime 0 0\n"
      "/dev/sdb1 /media/My\\040Stick vfat rw 0 0\n"
      "odd\\134name /mnt/tab\\011here ext4 rw 0 0\n"
      "short line\n"
      "\n");
  const std::vector<MountEntry> expected = {
      {"/dev/sda1", "/", "ext4"},
      {"/dev/sdb1", "/media/My Stick", "vfat"},
      {"odd\\name", "/mnt/tab\there", "ext4"},
  };
  EXPECT_EQ(entries, expected);
}

TEST(MountedDrivesTest, KeepsOnlyFileSystemsThatHoldFiles) {
  struct Case {
    const char* type;
    const char* mountPoint;
    bool holdsFiles;
  };
  const Case cases[] = {
      {"ext4", "/", true},
      {"overlay", "/", true},
      {"vfat", "/media/stick", true},
      {"vfat", "/run/media/anna/STICK", true},
      {"tmpfs", "/tmp", true},
      {"nfs4", "/home", true},
      {"fuse.sshfs", "/mnt/remote", true},
      {"ext4", "/devices", true},
      {"proc", "/proc", false},
      {"sysfs", "/sys", false},
      {"cgroup2", "/sys/fs/cgroup", false},
      {"devpts", "/dev/pts", false},
      {"devtmpfs", "/dev", false},
      {"tmpfs", "/dev/shm", false},
      {"tmpfs", "/sys/fs/cgroup", false},
      {"tmpfs", "/run", false},
      {"tmpfs", "/run/user/1000", false},
      {"squashfs", "/snap/core/1", false},
      {"fuse.gvfsd-fuse", "/run/user/1000/gvfs", false},
      {"binfmt_misc", "/proc/sys/fs/binfmt_misc", false},
      {"autofs", "/net", false},
      {"ext4", "relative", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HoldsFiles({"dev", c.mountPoint, c.type}), c.holdsFiles)
        << c.type << " on " << c.mountPoint;
  }
}

TEST(MountedDrivesTest, RootsKeepMountOrderAndNameAnOvermountedPointOnce) {
  const auto roots = FileSystemRoots(
      "/dev/vda / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/vdb /data ext4 rw 0 0\n"
      "tmpfs /dev/shm tmpfs rw 0 0\n"
      "/dev/vdc /data xfs rw 0 0\n"
      "/dev/sdb1 /media/stick vfat rw 0 0\n");
  EXPECT_EQ(roots, (std::vector<std::string>{"/", "/data", "/media/stick"}));
}

TEST(MountedDrivesTest, TheDriveHoldingAPathIsTheLongestWholeComponentPrefix) {
  const std::vector<std::string> drives = {"/", "/home", "/home/anna/usb", "/media/stick"};
  struct Case {
    const char* path;
    const char* drive;
  };
  const Case cases[] = {
      {"/", "/"},
      {"/etc", "/"},
      {"/home", "/home"},
      {"/home/anna", "/home"},
      {"/homework", "/"},
      {"/home/anna/usb/piece.001", "/home/anna/usb"},
      {"/media/sticks", "/"},
      {"/media/stick/", "/media/stick"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DriveHolding(drives, c.path), c.drive) << c.path;
  EXPECT_EQ(DriveHolding({"/home"}, "/etc"), "");
}

TEST(MountedDrivesTest, ThisMachineHasADriveForItsWorkingFolder) {
  const auto drives = MountedDrives();
  ASSERT_FALSE(drives.empty());
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_NE(DriveHolding(drives, cwd), "");
}

TEST(MountedDrivesTest, FreeSpaceCountsFragmentsAvailableToThePerson) {
  struct statvfs info {};
  info.f_bsize = 65536;
  info.f_frsize = 4096;
  info.f_blocks = 1000;
  info.f_bfree = 300;
  info.f_bavail = 250;
  const DiskFreeSpace figures = FiguresOf(info);
  EXPECT_EQ(figures, (DiskFreeSpace{1, 4096, 250, 1000}));
}

TEST(MountedDrivesTest, FreeSpaceQueryFailsForAMissingFolder) {
  DiskFreeSpace figures{7, 7, 7, 7};
  EXPECT_FALSE(StatvfsFreeSpace("/no/such/folder/anywhere", figures));
  EXPECT_EQ(figures, (DiskFreeSpace{7, 7, 7, 7}));
  ASSERT_TRUE(StatvfsFreeSpace("/", figures));
  EXPECT_EQ(figures.sectorsPerCluster, 1u);
  EXPECT_GT(figures.bytesPerSector, 0u);
  EXPECT_LE(figures.freeClusters, figures.totalClusters);
}

}  // namespace
}  // namespace parvex
