// The udisks2 client over a real D-Bus bus, against a stand-in service.
#include "platform/linux/UDisksService.h"

#include <gtest/gtest.h>

#include "posix/FakeUDisks.h"

namespace parvex::testing {
namespace {

using Calls = std::vector<std::string>;
constexpr char kDrives[] = "/org/freedesktop/UDisks2/drives/";

class UDisksServiceTest : public ::testing::Test {
 protected:
  UDisksServiceTest() {
    fake.Add(FakeUDisks::Drive{"stick", false});
    fake.Add(FakeUDisks::Drive{"reader", true});
    fake.Add(FakeUDisks::Block{"sdb1", "/dev/sdb1", "stick", {"/media/anna/STICK"}});
    fake.Add(FakeUDisks::Block{"sdc1", "/dev/sdc1", "reader", {"/media/anna/CARD"}});
    // This one is unmounted from the start and names a drive that is not added: a client that
    // ignored the drive would wrongly pick it as the disk to mount.
    fake.Add(FakeUDisks::Block{"sdd1", "/dev/sdd1", "other", {}});
    // The closing true is what makes this device turn up in HiddenDevices().
    fake.Add(FakeUDisks::Block{"nvme0n1p1", "/dev/nvme0n1p1", "", {"/boot/efi"}, true});
  }
  void SetUp() override {
    if (!fake.Failure().empty())
      GTEST_SKIP() << "no private D-Bus bus for the stand-in service: " << fake.Failure();
  }
  std::unique_ptr<DiskService> Client() {
    fake.Start();
    auto client = DiskServiceAt(fake.Address());
    // A fatal assertion cannot be used in a function that returns a value, so the tests check for
    // null again before they use the client.
    EXPECT_NE(client, nullptr);
    return client;
  }

  FakeUDisks fake;
};

TEST_F(UDisksServiceTest, ReleaseUnmountsAndEjectsOnlyRemovableMedia) {
  auto client = Client();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->Release("/dev/sdb1"), std::string(kDrives) + "stick");
  EXPECT_EQ(fake.Calls(), (Calls{"Unmount sdb1"}));
  EXPECT_TRUE(fake.MountPointsOf("sdb1").empty());
  EXPECT_EQ(client->Release("/dev/sdc1"), std::string(kDrives) + "reader");
  // Calls() gathers over the whole test, so the stick's unmount still comes first. The stick
  // itself has no Eject, as its drive was added with false.
  EXPECT_EQ(fake.Calls(), (Calls{"Unmount sdb1", "Unmount sdc1", "Eject reader"}));
  // An unknown device gives an empty drive path and causes no further call, so the count stays at
  // 3.
  EXPECT_EQ(client->Release("/dev/sdz9"), "");
  EXPECT_EQ(fake.Calls().size(), 3u);
}

TEST_F(UDisksServiceTest, AMediumThatStaysMountedIsNotEjected) {
  fake.onUnmount = [](const FakeUDisks::Block&) { return false; };
  auto client = Client();
  ASSERT_NE(client, nullptr);
  // The drive's path is returned even though the unmount was refused; what must be missing is the
  // Eject.
  EXPECT_EQ(client->Release("/dev/sdc1"), std::string(kDrives) + "reader");
  EXPECT_EQ(fake.Calls(), (Calls{"Unmount sdc1"}));
}

TEST_F(UDisksServiceTest, MountInDriveMountsTheUnmountedDiskOfThatDrive) {
  auto client = Client();
  ASSERT_NE(client, nullptr);
  // The disk in the reader is mounted already; the one of another drive is not the next disk.
  EXPECT_EQ(client->MountInDrive(std::string(kDrives) + "reader"), "");
  client->Release("/dev/sdc1");
  // The release took away the mount point of sdc1, so the same question that gave nothing before
  // now finds a disk to mount.
  EXPECT_EQ(client->MountInDrive(std::string(kDrives) + "reader"), "/media/fake/sdc1");
  EXPECT_EQ(fake.Calls(), (Calls{"Unmount sdc1", "Eject reader", "Mount sdc1"}));
  EXPECT_EQ(fake.MountPointsOf("sdd1"), Calls{});
}

TEST_F(UDisksServiceTest, TheDevicesItSaysToIgnoreAreHidden) {
  auto client = Client();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->HiddenDevices(), Calls{"/dev/nvme0n1p1"});
  EXPECT_TRUE(fake.Calls().empty());
}

TEST_F(UDisksServiceTest, WithoutTheServiceNothingHappens) {
  auto client = DiskServiceAt(fake.Address());  // the bus runs, the service never started
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->Release("/dev/sdb1"), "");
  EXPECT_EQ(client->MountInDrive(std::string(kDrives) + "stick"), "");
  EXPECT_TRUE(client->HiddenDevices().empty());
  // A reachable bus is enough to get a client, with or without the service; an address where no
  // bus listens gives null.
  EXPECT_EQ(DiskServiceAt("unix:path=/nonexistent/bus"), nullptr);
}

}  // namespace
}  // namespace parvex::testing
