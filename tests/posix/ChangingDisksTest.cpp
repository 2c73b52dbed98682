// Splitting straight to disks that are real mounts: small tmpfs file systems, changed between the
// prompts the way a desktop mounts every disk under a folder of its own.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "app/Program.h"
#include "app/frmDnDST.h"
#include "app/frmMain.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/Person.h"
#include "platform/linux/LinuxDrives.h"
#include "platform/linux/UDisksService.h"
#include "platform/posix/PosixFileTable.h"
#include "posix/FakeUDisks.h"
#include "posix/PrivateMounts.h"
#include "posix/Watchdog.h"
#include "support/FaultyFileTable.h"
#include "support/TempFolder.h"

namespace parvex::testing {
namespace {

constexpr int kDiskBytes = 65536;
constexpr int kNextDisk = msgbox::kOkCancel | msgbox::kExclamation;

// The scripted desktop, with this machine's real drives.
struct RealDrivesDesktop {
  RealDrivesDesktop(std::unique_ptr<DiskService> service, std::vector<std::string> media)
      : drives(std::move(service), std::move(media)) {}
  Services services() {
    return {ui, drives, rest.settings, rest.program, rest.dates, rest.notices};
  }

  headless::HeadlessToolkit ui;
  LinuxDrives drives;
  headless::HeadlessDesktop rest;
};

class ChangingDisksTest : public ::testing::Test {
 protected:
  ChangingDisksTest() : media(folder / "media/anna") {
    // What this test mounts goes with its process, whichever way it ends.
    refusal_ = PrivateMountNamespace();
    std::filesystem::create_directories(media);
  }
  ~ChangingDisksTest() override {
    for (auto at = mounted_.rbegin(); at != mounted_.rend(); ++at)
      ::umount2(at->c_str(), MNT_DETACH);
  }

  // A device name of this test alone: tests that run at the same time share the mount table.
  std::string Device(const std::string& name) const {
    return "/dev/" + std::filesystem::path(folder.path()).filename().string() + "-" + name;
  }
  // A blank disk of kDiskBytes from `device`, mounted at the folder `label` of the media folder.
  std::string Insert(const std::string& device, const std::string& label) {
    const std::string at = media + "/" + label;
    std::filesystem::create_directories(at);
    const std::string options = "size=" + std::to_string(kDiskBytes) + ",mode=0755";
    if (!refusal_.empty())
      return {};
    if (::mount(device.c_str(), at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      refusal_ = std::strerror(errno);
      return {};
    }
    mounted_.push_back(at);
    return at;
  }
  // A disk whose file system never answers, mounted at the folder `label` of the media folder.
  std::string InsertDeadDisk(const std::string& label) {
    const std::string at = media + "/" + label;
    dead_.push_back(std::make_unique<DeadFuseMount>(at));
    return dead_.back()->mounted() ? at : std::string();
  }
  std::string DeadDiskRefusal() const { return dead_.empty() ? "" : dead_.back()->refusal(); }
  // A disk's files vanish with its tmpfs, so what it holds is kept on a shelf as it comes out.
  bool TakeOut(const std::string& at) {
    std::filesystem::copy(at, Shelf(at), std::filesystem::copy_options::recursive);
    const bool unmounted = ::umount2(at.c_str(), 0) == 0;
    EXPECT_TRUE(unmounted) << at << ": " << std::strerror(errno);
    return unmounted;
  }
  std::string Shelf(const std::string& disk) const {
    return folder / ("shelf-" + std::filesystem::path(disk).filename().string());
  }
  // The first disk, or a plain word why the machine would not mount it.
  void InsertFirstDisk(const std::string& device) {
    disks.push_back(Insert(device, "DISK1"));
    if (disks.front().empty())
      GTEST_SKIP() << "this machine refuses to mount tmpfs (" << refusal_
                   << "), so the disk changes are not checked here";
  }
  // The desktop, which outlives the program run on it.
  headless::HeadlessToolkit& Desktop(std::unique_ptr<DiskService> service = nullptr) {
    desktop_ =
        std::make_unique<RealDrivesDesktop>(std::move(service), std::vector<std::string>{media});
    desktop_->rest.settings.values()["Parvex/Current Version/ShowSplash"] = "False";
    return desktop_->ui;
  }
  void Start(const std::string& commandLine = "") {
    desktop_->rest.program.setCommandLine(commandLine);
    program_ = std::make_unique<Program>(desktop_->services(), files);
    program_->Start();
  }
  frmMain& main() { return program_->main(); }
  // Through the wizard to the summary, splitting `source` straight to the first disk.
  void ToSummary(const std::string& source, int disksNeeded = 3) {
    Start();
    person::Click(main().cmdNext);
    person::Type(main().txtFTSName, source);
    person::Click(main().cmdNext);
    person::Click(main().optDirect);
    person::ChooseDrive(main().drvDirect, disks[0]);
    desktop_->ui.expectMessage("Please insert a blank disk in drive " + disks[0], msgbox::kOkOnly);
    desktop_->ui.expectMessage("You will need to have " + std::to_string(disksNeeded) + " disks.",
                               msgbox::kOkOnly);
    person::Click(main().cmdNext);
    person::Click(main().cmdNext);
  }
  std::string MakeSource(std::int64_t size) {
    const std::string path = folder / "msie301.zip";
    WriteFile(path, PatternBytes(size));
    return path;
  }
  // At the prompt, the disk just written is on it, synced and closed.
  void ExpectWrittenAndSynced(const std::string& disk, const std::string& piece) {
    EXPECT_TRUE(std::filesystem::exists(disk + "/" + piece)) << disk;
    const std::vector<std::string> log = files.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Sync 2");
    EXPECT_EQ(log.back(), "Close 2");
  }
  std::set<std::string> FilesOn(const std::string& disk) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk))
      names.insert(entry.path().filename().string());
    return names;
  }
  // Every piece on its own disk (as taken out), the batch file on the last, and the pieces join.
  void ExpectOnePiecePerDisk(const std::string& source) {
    ASSERT_EQ(disks.size(), 3u);
    std::string joined;
    for (std::size_t n = 1; n <= 3; ++n) {
      const std::string piece = "msie301.00" + std::to_string(n);
      std::set<std::string> expected{piece};
      if (n == 3)
        expected.insert("msie301.BAT");
      const std::string shelf = Shelf(disks[n - 1]);
      EXPECT_EQ(FilesOn(shelf), expected) << "disk " << n;
      joined += ReadFile(shelf + "/" + piece);
    }
    EXPECT_TRUE(joined == ReadFile(source)) << "the pieces do not join into the file";
    EXPECT_NE(ReadFile(Shelf(disks[2]) + "/msie301.BAT").find("copy /b"), std::string::npos);
  }

  TempFolder folder;
  std::string media;
  std::vector<std::string> disks;
  PosixFileTable realFiles;
  FaultyFileTable files{realFiles};

 private:
  std::vector<std::string> mounted_;
  std::vector<std::unique_ptr<DeadFuseMount>> dead_;
  std::string refusal_;
  std::unique_ptr<RealDrivesDesktop> desktop_;
  std::unique_ptr<Program> program_;
};

TEST_F(ChangingDisksTest, TheWizardWritesThreeDisksThatMountUnderThreeFolders) {
  headless::HeadlessToolkit& toolkit = Desktop();
  InsertFirstDisk(Device("stick1"));
  const std::string source = MakeSource(2 * kDiskBytes + 5000);
  ToSummary(source);
  // Each stick is a device of its own and the desktop mounts it under its label.
  for (int n = 2; n <= 3; ++n) {
    toolkit.expectMessage("Please insert the next disk.", kNextDisk, msgbox::kOk, [&, n] {
      ExpectWrittenAndSynced(disks.back(), "msie301.00" + std::to_string(n - 1));
      TakeOut(disks.back());
      disks.push_back(Insert(Device("stick" + std::to_string(n)), "DISK" + std::to_string(n)));
    });
  }
  person::Click(main().cmdNext);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  EXPECT_EQ(main().lblDone.caption(), "Done!");
  TakeOut(disks.back());
  ExpectOnePiecePerDisk(source);
}

TEST_F(ChangingDisksTest, TheBatchFileGoesOnOneMoreDiskWhenTheLastPieceFillsTheLastDisk) {
  headless::HeadlessToolkit& toolkit = Desktop();
  InsertFirstDisk(Device("stick1"));
  const std::string source = MakeSource(3 * kDiskBytes);
  // The count holds the disk that only the batch file goes on, and its prompt says so.
  ToSummary(source, 4);
  for (int n = 2; n <= 4; ++n) {
    const std::string prompt = n < 4 ? "Please insert the next disk."
                                     : "Please insert the next disk. It will hold the batch file.";
    toolkit.expectMessage(prompt, kNextDisk, msgbox::kOk, [&, n] {
      // A disk kept busy by an open file could not be unmounted here.
      TakeOut(disks.back());
      disks.push_back(Insert(Device("stick" + std::to_string(n)), "DISK" + std::to_string(n)));
    });
  }
  person::Click(main().cmdNext);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  EXPECT_EQ(main().lblDone.caption(), "Done!");
  // The third disk was full; its failed batch file was removed before it came out.
  EXPECT_EQ(FilesOn(Shelf(disks[2])), std::set<std::string>{"msie301.003"});
  EXPECT_EQ(FilesOn(disks[3]), std::set<std::string>{"msie301.BAT"});
  EXPECT_EQ(std::filesystem::file_size(Shelf(disks[2]) + "/msie301.003"), kDiskBytes);
}

TEST_F(ChangingDisksTest, TheQuickSplitLetsTheDiskServiceUnmountAndMountEachDisk) {
  FakeUDisks udisks;
  if (!udisks.Failure().empty())
    GTEST_SKIP() << "no private D-Bus bus for the stand-in disk service: " << udisks.Failure();
  InsertFirstDisk(Device("fd0"));
  // A floppy drive: one device for every disk, no mounting by the desktop on its own.
  udisks.Add(FakeUDisks::Drive{"floppy", true});
  udisks.Add(FakeUDisks::Block{"fd0", Device("fd0"), "floppy", {disks[0]}});
  int inserted = 1;
  udisks.onUnmount = [&](const FakeUDisks::Block& block) {
    return TakeOut(block.mountPoints.front());
  };
  udisks.onMount = [&](const FakeUDisks::Block& block) {
    ++inserted;
    disks.push_back(Insert(block.device, "FLOPPY" + std::to_string(inserted)));
    return disks.back();
  };
  udisks.Start();
  headless::HeadlessToolkit& toolkit = Desktop(DiskServiceAt(udisks.Address()));
  const std::string source = MakeSource(2 * kDiskBytes + 5000);
  toolkit.onModal("frmDnDST", [&](Form& form) {
    auto& dialog = static_cast<frmDnDST&>(form);
    person::Click(dialog.optDirect);
    person::ChooseDrive(dialog.drvDnDST, disks[0]);
    person::Click(dialog.cmdOkay);
  });
  toolkit.expectMessage("Please insert a blank disk in drive " + disks[0], msgbox::kOkOnly);
  toolkit.expectMessage("You will need to have 3 disks.", msgbox::kOkOnly);
  for (int n = 2; n <= 3; ++n) {
    toolkit.expectMessage("Please insert the next disk.", kNextDisk, msgbox::kOk, [&, n] {
      // Synced, then unmounted for the person: the disk may come out.
      const std::string piece = "msie301.00" + std::to_string(n - 1);
      EXPECT_FALSE(std::filesystem::exists(disks.back() + "/" + piece));
      EXPECT_TRUE(std::filesystem::exists(Shelf(disks.back()) + "/" + piece));
      EXPECT_EQ(files.Log().back(), "Close 2");
    });
  }
  Start(source);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  EXPECT_EQ(main().lblDone.caption(), "Done!");
  EXPECT_EQ(udisks.Calls(),
            (std::vector<std::string>{"Unmount fd0", "Eject floppy", "Mount fd0", "Unmount fd0",
                                      "Eject floppy", "Mount fd0", "Unmount fd0", "Eject floppy"}));
  ExpectOnePiecePerDisk(source);
}

TEST_F(ChangingDisksTest, AFirstDiskThatDoesNotAnswerIsRefusedAsADriveThatCannotBeRead) {
  headless::HeadlessToolkit& toolkit = Desktop();
  const std::string stale = InsertDeadDisk("STALE");
  if (stale.empty())
    GTEST_SKIP() << "no FUSE file system can be mounted here (" << DeadDiskRefusal() << ")";
  const std::string source = MakeSource(2 * kDiskBytes);
  const Watchdog watchdog("the first-disk check on a drive that does not answer");
  Start();
  person::Click(main().cmdNext);
  person::Type(main().txtFTSName, source);
  person::Click(main().cmdNext);
  person::Click(main().optDirect);
  person::ChooseDrive(main().drvDirect, stale);
  toolkit.expectMessage("Please insert a blank disk in drive " + stale, msgbox::kOkOnly);
  toolkit.expectMessage("This disk is not accessable, or is full.", msgbox::kRetryCancel,
                        msgbox::kCancel);
  person::Click(main().cmdNext);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  EXPECT_EQ(main().job().PageIndex, 2);
  EXPECT_TRUE(main().drvDirect.enabled());
  EXPECT_EQ(main().drvDirect.drive(), stale);
}

TEST_F(ChangingDisksTest, ANextDiskThatDoesNotAnswerIsRefusedAndAskedForAgain) {
  if (const DeadFuseMount probe(folder / "probe"); !probe.mounted())
    GTEST_SKIP() << "no FUSE file system can be mounted here (" << probe.refusal() << ")";
  headless::HeadlessToolkit& toolkit = Desktop();
  InsertFirstDisk(Device("stick1"));
  const std::string source = MakeSource(2 * kDiskBytes + 5000);
  ToSummary(source);
  std::string stale;
  toolkit.expectMessage("Please insert the next disk.", kNextDisk, msgbox::kOk, [&] {
    TakeOut(disks.back());
    stale = InsertDeadDisk("DISK2");
  });
  toolkit.expectMessage(
      "This disk won't work.  Try another... (add a more descriptive error "
      "message!)",
      msgbox::kOkOnly);
  toolkit.expectMessage("Please insert the next disk.", kNextDisk, msgbox::kCancel);
  const Watchdog watchdog("the next-disk check on a disk that does not answer");
  EXPECT_THROW(person::Click(main().cmdNext), headless::ProgramEnded);
  EXPECT_FALSE(stale.empty()) << DeadDiskRefusal();
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
}

}  // namespace
}  // namespace parvex::testing
