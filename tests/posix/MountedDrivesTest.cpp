/*
 * Checks how mount tables become the drives offered to a person, and how the next disk is found
 * after one was taken out. Table text goes through ParseMountTable into entries; HoldsFiles judges
 * single entries, PersonDrives picks and orders a list for one owner, and DriveHolding,
 * DriveCaption and DeviceLabel work on the resulting paths and devices. LocateDisk compares a
 * later table with what was recorded when the disk left. Most tests supply their tables as text,
 * so they do not depend on the machine's own mounts; a few query the running system or a temporary
 * folder.
 */
#include "platform/linux/MountedDrives.h"

#include "platform/linux/DiskLocation.h"
#include "platform/linux/LinuxDrives.h"
#include "support/TempFolder.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace parvex {
namespace {

TEST(MountedDrivesTest, ParsesFieldsAndDecodesEscapes) {
  // The doubled backslashes put the table's own octal escapes into the text: \040 is a space, \134
  // a backslash and \011 a tab. The two-field line and the empty line must be skipped without
  // disturbing the entries before them.
  const auto entries = ParseMountTable(
      "/dev/sda1 / ext4 rw,relatime 0 0\n"
      "/dev/sdb1 /media/My\\040Stick vfat rw 0 0\n"
      "odd\\134name /mnt/tab\\011here ext4 rw 0 0\n"
      "short line\n"
      "\n");
  // Only source, mount point and type are kept; options and the two numbers at the end are
  // dropped.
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
  // Type and place both decide. A tmpfs counts on /tmp but not on /run or /dev/shm. The system
  // folders match by whole components, so /devices is not taken for something under /dev. A mount
  // point that is not absolute is refused even for ext4.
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

// Lines of /proc/self/mountinfo: mount id, parent, device numbers, the mounted folder of its file
// system, mount point, options, separator, type, source, super options.
std::string Line(const char* root, const char* point, const char* type, const char* source) {
  // Mount id, parent and device numbers are the same on each line, so the expected lists below
  // cannot depend on them: mounts differ here by root, point, type and source alone. The parser
  // has to accept this layout as well as the shorter one in the first test.
  return std::string("1 0 0:1 ") + root + " " + point + " rw - " + type + " " + source + " rw\n";
}

TEST(MountedDrivesTest, TheListHoldsWhatAPersonSavesTo) {
  // Mixes what should be listed with what should not: system and runtime mounts, snaps, another
  // person's sticks, a scratch /tmp and network shares that do not hold the home folder.
  const std::string desktop =
      Line("/", "/", "ext4", "/dev/nvme0n1p2") + Line("/", "/proc", "proc", "proc") +
      Line("/", "/sys", "sysfs", "sysfs") + Line("/", "/dev", "devtmpfs", "udev") +
      Line("/", "/run", "tmpfs", "tmpfs") + Line("/", "/boot/efi", "vfat", "/dev/nvme0n1p1") +
      Line("/", "/home", "ext4", "/dev/nvme0n1p3") + Line("/", "/tmp", "tmpfs", "tmpfs") +
      Line("/", "/snap/core22/1380", "squashfs", "/dev/loop0") +
      Line("/", "/snap/firefox/4173", "squashfs", "/dev/loop1") +
      Line("/", "/run/user/1000", "tmpfs", "tmpfs") +
      Line("/", "/run/user/1000/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse") +
      Line("/", "/run/user/1001", "tmpfs", "tmpfs") +
      Line("/", "/run/user/1001/doc", "fuse.portal", "portal") +
      Line("/", "/media/anna/DISK1", "vfat", "/dev/sdb1") +
      Line("/", "/media/anna/DISK2", "vfat", "/dev/sdc1") +
      Line("/", "/media/bert/PHOTOS", "vfat", "/dev/sdd1") +
      Line("/", "/run/media/bert/STICK", "exfat", "/dev/sde1") +
      Line("/", "/media/cdrom", "iso9660", "/dev/sr0") + Line("/", "/data", "xfs", "/dev/sda1") +
      Line("/", "/mnt/remote", "fuse.sshfs", "anna@host:") +
      Line("/", "/srv/nfs", "nfs4", "server:/export");
  // A root other than "/" marks a bind mount of one file or folder. These are left out, /work
  // included, except for /home/anna, which is the home folder of the case that uses this table.
  const std::string container =
      Line("/", "/", "overlay", "overlay") + Line("/", "/proc", "proc", "proc") +
      Line("/", "/dev", "tmpfs", "tmpfs") + Line("/", "/dev/shm", "tmpfs", "shm") +
      Line("/containers/abc/resolv.conf", "/etc/resolv.conf", "ext4", "/dev/vda1") +
      Line("/containers/abc/hostname", "/etc/hostname", "ext4", "/dev/vda1") +
      Line("/containers/abc/hosts", "/etc/hosts", "ext4", "/dev/vda1") +
      Line("/srv/work", "/work", "ext4", "/dev/vda1") +
      Line("/", "/mnt/sandbox/tools", "tmpfs", "tools") +
      Line("/home/anna", "/home/anna", "ext4", "/dev/vda1");
  struct Case {
    const char* name;
    std::string table;
    const char* home;
    std::vector<std::string> drives;
    std::vector<std::string> hidden = {};
  };
  // The root comes first, then the drive that holds the home folder, then the rest in table order.
  // With home at /home/anna, /home moves ahead of /boot/efi; with home at /root, which lies on
  // "/", /home stays behind it. Holding home also admits mounts that are otherwise left out, such
  // as an nfs4 share or the btrfs folder /@home. A disk mounted twice is listed once, at its first
  // place. Of two mounts at one point the later counts: /data turns into a tmpfs and drops out,
  // while DISK1 stays because it lies in the person's media folder.
  const Case cases[] = {
      {"a desktop with sticks of two people, snaps and runtime folders",
       desktop,
       "/home/anna",
       {"/", "/home", "/boot/efi", "/media/anna/DISK1", "/media/anna/DISK2", "/media/cdrom",
        "/data"}},
      {"home on the root file system",
       desktop,
       "/root",
       {"/", "/boot/efi", "/home", "/media/anna/DISK1", "/media/anna/DISK2", "/media/cdrom",
        "/data"}},
      {"a container: bind mounts of files and folders, a sandbox tmpfs; home bound from the host",
       container,
       "/home/anna",
       {"/", "/home/anna"}},
      {"home on a network file system",
       Line("/", "/", "ext4", "/dev/sda1") + Line("/", "/home", "nfs4", "server:/home"),
       "/home/anna",
       {"/", "/home"}},
      {"a disk mounted twice, and a folder of it bound elsewhere",
       Line("/", "/", "ext4", "/dev/sda1") + Line("/", "/media/anna/DISK1", "vfat", "/dev/sdb1") +
           Line("/", "/mnt/again", "vfat", "/dev/sdb1") +
           Line("/photos", "/mnt/photos", "vfat", "/dev/sdb1"),
       "/home/anna",
       {"/", "/media/anna/DISK1"}},
      {"the last mount at a point hides the one before",
       Line("/", "/", "ext4", "/dev/sda1") + Line("/", "/data", "ext4", "/dev/sdb1") +
           Line("/", "/data", "tmpfs", "tmpfs") +
           Line("/", "/media/anna/DISK1", "vfat", "/dev/sdc1") +
           Line("/", "/media/anna/DISK1", "tmpfs", "tmpfs"),
       "/home/anna",
       {"/", "/media/anna/DISK1"}},
      {"removable media of the person under /run/media, of any source",
       Line("/", "/", "btrfs", "/dev/sda2") + Line("/@home", "/home", "btrfs", "/dev/sda2") +
           Line("/", "/run/media/anna/STICK", "fuseblk", "/dev/sdb1") +
           Line("/", "/run/media/anna/PHONE", "fuse.jmtpfs", "jmtpfs"),
       "/home/anna",
       {"/", "/home", "/run/media/anna/STICK", "/run/media/anna/PHONE"}},
  };
  // The home folder is left empty here and set for each case. The media folders stay anna's
  // throughout, even where home is /root.
  const DriveOwner anna{"", {"/media/anna", "/run/media/anna"}};
  for (const Case& c : cases) {
    // A copy for each case, so that one case's home does not carry over into the next.
    DriveOwner owner = anna;
    owner.home = c.home;
    owner.hiddenDevices = c.hidden;
    EXPECT_EQ(PersonDrives(ParseMountTable(c.table), owner), c.drives) << c.name;
  }
}

TEST(MountedDrivesTest, ARemovableDiskShowsItsLabelWithItsMountPoint) {
  const std::vector<std::string> media = {"/media/anna", "/run/media/anna"};
  struct Case {
    const char* drive;
    const char* label;
    const char* caption;
  };
  // The label is added only below a media folder: not for the media folder itself, and not for
  // /media/annabel, which merely begins with the same letters. An empty label leaves the plain
  // path, without empty brackets.
  const Case cases[] = {
      {"/media/anna/DISK1", "DISK1", "DISK1 (/media/anna/DISK1)"},
      {"/run/media/anna/3A1F-0C22", "Holiday 2024", "Holiday 2024 (/run/media/anna/3A1F-0C22)"},
      {"/media/anna/DISK2", "", "/media/anna/DISK2"},
      {"/media/anna", "MEDIA", "/media/anna"},
      {"/", "rootfs", "/"},
      {"/data", "DATA", "/data"},
      {"/media/annabel/X", "X", "/media/annabel/X"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DriveCaption(c.drive, c.label, media), c.caption) << c.drive;
}

TEST(MountedDrivesTest, LabelsComeFromUdevLinksWithTheirEscapesDecoded) {
  testing::TempFolder folder;
  const std::string device = folder / "sdb1";
  // Empty regular files take the place of device nodes, since the lookup only has to match where a
  // link leads.
  testing::WriteFile(device, "");
  testing::WriteFile(folder / "sdc1", "");
  const std::string links = folder / "by-label";
  std::filesystem::create_directory(links);
  // This link leads to the other disk, so taking any link from the folder without comparing its
  // target would give the wrong label.
  std::filesystem::create_symlink("../sdc1", links + "/OTHER");
  // The link's name holds the hexadecimal escapes as text: \x20 is a space, and \x2f a slash,
  // which a file name cannot contain directly.
  std::filesystem::create_symlink("../sdb1", links + "/My\\x20Stick\\x2f1");
  EXPECT_EQ(DeviceLabel(device, links), "My Stick/1");
  EXPECT_EQ(DeviceLabel(folder / "sdd1", links), "") << "a device that is not there";
}

TEST(MountedDrivesTest, TheDriveHoldingAPathIsTheLongestWholeComponentPrefix) {
  const std::vector<std::string> drives = {"/", "/home", "/home/anna/usb", "/media/stick"};
  struct Case {
    const char* path;
    const char* drive;
  };
  // The longest drive wins, but only at a component boundary. /home/anna/usb/piece.001 fits "/",
  // "/home" and "/home/anna/usb" and gets the last, while /homework and /media/sticks fall back to
  // "/". A slash at the end of the path changes nothing.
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
  // Without a root in the list a path may lie on no drive at all, and the answer is then empty.
  EXPECT_EQ(DriveHolding({"/home"}, "/etc"), "");
}

TEST(MountedDrivesTest, ThisMachineListsItsRootAndADriveForItsWorkingFolder) {
  const LinuxDrives drives(nullptr, OwnMediaFolders());
  const auto listed = drives.drives();
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), "/");
  char cwd[4096];
  // getcwd returns null when the path does not fit the buffer, and the buffer could not be used
  // below.
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // The expected drive is worked out from the same list, so the test holds wherever it is started.
  EXPECT_EQ(drives.currentDrive(), DriveHolding(listed, cwd));
}

TEST(MountedDrivesTest, FreeSpaceCountsFragmentsAvailableToThePerson) {
  // The values that could be confused all differ. Block counts are in units of f_frsize, so using
  // f_bsize would give sixteen times the space (65536 / 4096). f_bfree includes blocks reserved
  // for privileged users, so the 250 of f_bavail count and not the 300.
  struct statvfs info {};
  info.f_bsize = 65536;
  info.f_frsize = 4096;
  info.f_blocks = 1000;
  info.f_bfree = 300;
  info.f_bavail = 250;
  const DiskFreeSpace figures = FiguresOf(info);
  // A cluster is presented as one sector of 4096 bytes, so the free space comes to 1 * 4096 * 250
  // = 1,024,000 bytes.
  EXPECT_EQ(figures, (DiskFreeSpace{1, 4096, 250, 1000}));
}

TEST(MountedDrivesTest, FreeSpaceQueryFailsForAMissingFolder) {
  // The sevens are a mark: a failed query must return false and leave the caller's figures
  // untouched.
  DiskFreeSpace figures{7, 7, 7, 7};
  EXPECT_FALSE(StatvfsFreeSpace("/no/such/folder/anywhere", figures));
  EXPECT_EQ(figures, (DiskFreeSpace{7, 7, 7, 7}));
  ASSERT_TRUE(StatvfsFreeSpace("/", figures));
  EXPECT_EQ(figures.sectorsPerCluster, 1u);
  EXPECT_GT(figures.bytesPerSector, 0u);
  // Only relations that hold on any machine are checked, as the real numbers vary.
  EXPECT_LE(figures.freeClusters, figures.totalClusters);
}

// The table a desktop leaves after the first disk, LABEL1 on /dev/sdb1, was taken out.
constexpr char kAfterRelease[] =
    "/dev/vda / ext4 rw 0 0\n"
    "/dev/sdc1 /media/anna/PHOTOS vfat rw 0 0\n";

// Records the drive's old mount point and device together with what stayed mounted after it left.
// A later mount counts as new only if it is not among these, which is why PHOTOS on /dev/sdc1 is
// never the answer below.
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
  // The same real device wins wherever it is mounted, and its old place wins over a second one.
  // Otherwise a single new mount directly in one of the person's media folders is taken. Two new
  // disks give an empty answer, since nothing tells which is meant, and so does a new mount
  // elsewhere. A source such as "tmpfs" is shared by unrelated mounts, so /mnt/scratch is no match
  // by device and the media folder decides.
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
    // Each case starts from the same record, a disk gone from /media/anna/LABEL1; only its device
    // and the table read afterwards change.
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
  // The old place serves as a fallback, even outside the media folders, as long as something is
  // mounted there. In the third case the old mount is still present, yet NEW is chosen because it
  // was not there before.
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
    // Unlike in the test above, the recorded table still contains the disk's own mount, so finding
    // it again does not make it new: only the rule about the old place can return it.
    const std::string before = std::string("tmpfs ") + c.root + " tmpfs rw 0 0\n";
    for (const MountEntry& entry : ParseMountTable(before))
      released.mounted.push_back({entry.device, entry.mountPoint});
    EXPECT_EQ(LocateDisk(released, ParseMountTable(c.tableNow), media), c.found) << c.what;
  }
}

TEST(DiskLocationTest, MediaFoldersAreThePersonsOwn) {
  EXPECT_EQ(MediaFolders("anna"), (std::vector<std::string>{"/media/anna", "/run/media/anna"}));
  // An empty name must give no folders. Appending it would leave /media/ itself, which would take
  // in other people's disks.
  EXPECT_TRUE(MediaFolders("").empty());
}

}  // namespace
}  // namespace parvex
