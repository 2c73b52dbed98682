#include "platform/linux/MountedDrives.h"

#include "platform/linux/DiskLocation.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace parvex {
namespace {

TEST(MountedDrivesTest, ParsesFieldsAndDecodesEscapes) {
  const auto entries = ParseMountTable(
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
  const auto roots =
      FileSystemRoots(ParseMountTable("/dev/vda / ext4 rw 0 0\n"
                                      "proc /proc proc rw 0 0\n"
                                      "/dev/vdb /data ext4 rw 0 0\n"
                                      "tmpfs /dev/shm tmpfs rw 0 0\n"
                                      "/dev/vdc /data xfs rw 0 0\n"
                                      "/dev/sdb1 /media/stick vfat rw 0 0\n"));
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

// The table a desktop leaves after the first disk, LABEL1 on /dev/sdb1, was taken out.
constexpr char kAfterRelease[] =
    "/dev/vda / ext4 rw 0 0\n"
    "/dev/sdc1 /media/anna/PHOTOS vfat rw 0 0\n";

ReleasedDisk Released(const std::string& root, const std::string& device) {
  ReleasedDisk released{root, device, {}, {}};
  for (const MountEntry& entry : ParseMountTable(kAfterRelease))
    released.mounted.push_back({entry.device, entry.mountPoint});
  return released;
}

TEST(DiskLocationTest, FindsTheNextDiskWhereverTheDesktopMountedIt) {
  const std::vector<std::string> media = MediaFolders("anna");
  struct Case {
    const char* what;
    const char* device;  // of the drive whose disk left /media/anna/LABEL1
    std::string tableNow;
    const char* found;
  };
  const std::string base = kAfterRelease;
  const Case cases[] = {
      {"the same device under another label", "/dev/sdb1",
       base + "/dev/sdb1 /media/anna/LABEL2 vfat rw 0 0\n", "/media/anna/LABEL2"},
      {"the same device outside the media folder", "/dev/fd0",
       base + "/dev/fd0 /mnt/floppy vfat rw 0 0\n", "/mnt/floppy"},
      {"the same device at the old place before a second place", "/dev/sdb1",
       base + "/dev/sdb1 /media/anna/LABEL1 vfat rw 0 0\n/dev/sdb1 /srv/x vfat rw 0 0\n",
       "/media/anna/LABEL1"},
      {"a new device under the media folder", "/dev/sdb1",
       base + "/dev/sdd1 /media/anna/1A2B-3C4D vfat rw 0 0\n", "/media/anna/1A2B-3C4D"},
      {"a new device under the other media folder", "/dev/sdb1",
       base + "/dev/sdd1 /run/media/anna/DISK vfat rw 0 0\n", "/run/media/anna/DISK"},
      {"a new disk at the old place", "/dev/sdb1",
       base + "/dev/sdd1 /media/anna/LABEL1 vfat rw 0 0\n", "/media/anna/LABEL1"},
      {"nothing mounted", "/dev/sdb1", base, ""},
      {"a new mount outside the media folders", "/dev/sdb1",
       base + "/dev/sdd1 /mnt/stick vfat rw 0 0\n", ""},
      {"another person's media folder", "/dev/sdb1",
       base + "/dev/sdd1 /media/bert/DISK vfat rw 0 0\n", ""},
      {"two new disks", "/dev/sdb1",
       base + "/dev/sdd1 /media/anna/A vfat rw 0 0\n/dev/sde1 /media/anna/B vfat rw 0 0\n", ""},
      {"a pseudo source names no drive", "tmpfs",
       base + "tmpfs /media/anna/A tmpfs rw 0 0\ntmpfs /mnt/scratch tmpfs rw 0 0\n",
       "/media/anna/A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        LocateDisk(Released("/media/anna/LABEL1", c.device), ParseMountTable(c.tableNow), media),
        c.found)
        << c.what;
  }
}

// A disk with a pseudo source ("tmpfs", a FUSE name) mounted again where the last one was has the
// old one's source, place and even mount id, which the kernel reuses: the disk at the old place is
// measured, and the blank-disk check tells a new disk from the one written.
TEST(DiskLocationTest, APseudoSourceDriveKeepsItsOldPlaceWhileSomethingIsMountedThere) {
  const std::vector<std::string> media = MediaFolders("anna");
  struct Case {
    const char* what;
    const char* root;  // where the first disk was
    const char* tableNow;
    const char* found;
  };
  const Case cases[] = {
      {"in the media folder", "/media/anna/DISK", "tmpfs /media/anna/DISK tmpfs rw 0 0\n",
       "/media/anna/DISK"},
      {"outside the media folders", "/mnt/disk", "tmpfs /mnt/disk tmpfs rw 0 0\n", "/mnt/disk"},
      {"a new disk elsewhere in the media folder comes first", "/media/anna/DISK",
       "tmpfs /media/anna/DISK tmpfs rw 0 0\ntmpfs /media/anna/NEW tmpfs rw 0 0\n",
       "/media/anna/NEW"},
      {"nothing mounted there any more", "/mnt/disk", "/dev/vda / ext4 rw 0 0\n", ""},
  };
  for (const Case& c : cases) {
    ReleasedDisk released{c.root, "tmpfs", {}, {}};
    const std::string before = std::string("tmpfs ") + c.root + " tmpfs rw 0 0\n";
    for (const MountEntry& entry : ParseMountTable(before))
      released.mounted.push_back({entry.device, entry.mountPoint});
    EXPECT_EQ(LocateDisk(released, ParseMountTable(c.tableNow), media), c.found) << c.what;
  }
}

TEST(DiskLocationTest, MediaFoldersAreThePersonsOwn) {
  EXPECT_EQ(MediaFolders("anna"), (std::vector<std::string>{"/media/anna", "/run/media/anna"}));
  EXPECT_TRUE(MediaFolders("").empty());
}

}  // namespace
}  // namespace parvex
