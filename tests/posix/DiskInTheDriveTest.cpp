// Splitting straight to disks in a drive that is mounted at one fixed folder, as an fstab floppy
// is: real tmpfs disks, taken out (unmounted, the empty folder left) and put in again, in a
// mount namespace of the test's own, so that nothing it mounts outlives it.
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "app/Program.h"
#include "app/frmMain.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/Person.h"
#include "platform/posix/PosixFileTable.h"
#include "support/TempFolder.h"

namespace parvex::testing {
namespace {

constexpr int kNextDisk = msgbox::kOkCancel | msgbox::kExclamation;
constexpr int kWriterBox = msgbox::kRetryCancel | msgbox::kExclamation;
const char* const kNextDiskPrompt = "Please insert the next disk.";
const char* const kBatchDiskPrompt = "Please insert the next disk. It will hold the batch file.";
const char* const kNotReady =
    "Error 71: Disk not ready\rSorry, error trapping is not complete yet.";
const char* const kWriteProtected =
    "Error 70: Permission denied\rSorry, error trapping is not complete yet.";

// The scripted desktop with one drive whose disks always appear at the same folder, measured by
// the real file system there.
class FixedDrive final : public Drives {
 public:
  explicit FixedDrive(std::string drive) : drive_(std::move(drive)) {}
  std::vector<std::string> drives() const override { return {drive_}; }
  std::string currentDrive() const override { return drive_; }
  bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) override {
    struct statvfs disk {};
    if (::statvfs(root.c_str(), &disk) != 0)
      return false;
    figures = {1, disk.f_frsize, disk.f_bavail, disk.f_blocks};
    return true;
  }

 private:
  std::string drive_;
};

struct FixedDriveDesktop {
  explicit FixedDriveDesktop(std::string name) : drive(std::move(name)) {}
  Services services() { return {ui, drive, rest.settings, rest.program, rest.dates, rest.notices}; }

  headless::HeadlessToolkit ui;
  FixedDrive drive;
  headless::HeadlessDesktop rest;
};

class DiskInTheDriveTest : public ::testing::Test {
 protected:
  DiskInTheDriveTest() : drive(folder / "floppy") {
    std::filesystem::create_directories(drive);
    std::filesystem::create_directories(folder / "shelf");
  }
  ~DiskInTheDriveTest() override {
    for (auto at = mounted_.rbegin(); at != mounted_.rend(); ++at)
      ::umount2(at->c_str(), MNT_DETACH);
  }
  void SetUp() override {
    // Mounts made in a namespace of this process alone vanish with it, whatever ends it.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
      GTEST_SKIP() << "no mount namespace of its own here (" << std::strerror(errno)
                   << "), so real disks are not mounted";
    if (MakeDisk(4096).empty())
      GTEST_SKIP() << "this machine refuses to mount tmpfs (" << refusal_ << ")";
  }

  // A blank disk of `bytes` on the shelf: a tmpfs that lives on while it is out of the drive.
  std::string MakeDisk(std::int64_t bytes) {
    const std::string at = folder / ("shelf/disk" + std::to_string(++made_));
    std::filesystem::create_directory(at);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("parvex-disk", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      refusal_ = std::strerror(errno);
      return {};
    }
    mounted_.push_back(at);
    return at;
  }
  // Puts a disk from the shelf into the drive, write-protected if asked.
  void Insert(const std::string& disk, bool writeProtected = false) {
    ASSERT_EQ(::mount(disk.c_str(), drive.c_str(), nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);
    mounted_.push_back(drive);
    if (writeProtected) {
      ASSERT_EQ(::mount(nullptr, drive.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr),
                0)
          << std::strerror(errno);
    }
  }
  // Takes the disk out: the folder stays, empty, on the file system below.
  void TakeOut() {
    ASSERT_EQ(::umount2(drive.c_str(), 0), 0) << std::strerror(errno);
    mounted_.pop_back();
  }

  // A fresh desktop with the program started on it.
  void Start() {
    program_.reset();
    desktop_ = std::make_unique<FixedDriveDesktop>(drive);
    desktop_->rest.settings.values()["Parvex/Current Version/ShowSplash"] = "False";
    program_ = std::make_unique<Program>(desktop_->services(), files);
    program_->Start();
  }
  headless::HeadlessToolkit& toolkit() { return desktop_->ui; }
  frmMain& main() { return program_->main(); }
  // Through the wizard to the summary, splitting `source` straight to the disk in the drive;
  // `atCount` runs while the count of disks is on show.
  void ToSummary(const std::string& source, const std::string& count,
                 std::function<void()> atCount = {}) {
    person::Click(main().cmdNext);
    person::Type(main().txtFTSName, source);
    person::Click(main().cmdNext);
    person::Click(main().optDirect);
    person::ChooseDrive(main().drvDirect, drive);
    toolkit().expectMessage("Please insert a blank disk in drive " + drive, msgbox::kOkOnly);
    toolkit().expectMessage(count, msgbox::kOkOnly, msgbox::kOk, std::move(atCount));
    person::Click(main().cmdNext);
    person::Click(main().cmdNext);
  }
  std::string MakeSource(std::int64_t size) {
    const std::string path = folder / "big.zip";
    WriteFile(path, PatternBytes(size));
    return path;
  }
  static std::set<std::string> FilesOn(const std::string& at) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(at))
      names.insert(entry.path().filename().string());
    return names;
  }

  TempFolder folder;
  std::string drive;
  PosixFileTable files;

 private:
  std::unique_ptr<FixedDriveDesktop> desktop_;
  std::vector<std::string> mounted_;
  std::string refusal_;
  int made_ = 0;
  std::unique_ptr<Program> program_;
};

// The accepted first disk taken out to be labelled, and a write-protected disk taken out after
// its failure: each time the writer finds the empty folder where the disk was, says the disk is
// not ready, and goes on only once the disk is back.
TEST_F(DiskInTheDriveTest, AFolderTheDiskWasMountedOnIsNeverTakenForTheDisk) {
  constexpr std::int64_t kDiskBytes = 65536;
  const std::string source = MakeSource(2 * kDiskBytes + 5000);
  const std::string disks[] = {MakeDisk(kDiskBytes), MakeDisk(kDiskBytes), MakeDisk(kDiskBytes)};
  Insert(disks[0]);
  Start();
  ToSummary(source, "You will need to have 3 disks.", [&] { TakeOut(); });

  // Out of the drive, and still out at the first Retry.
  toolkit().expectMessage(kNotReady, kWriterBox, msgbox::kRetry);
  toolkit().expectMessage(kNotReady, kWriterBox, msgbox::kRetry, [&] { Insert(disks[0]); });
  toolkit().expectMessage(kNextDiskPrompt, kNextDisk, msgbox::kOk, [&] {
    TakeOut();
    Insert(disks[1], true);
  });
  toolkit().expectMessage(kWriteProtected, kWriterBox, msgbox::kRetry, [&] { TakeOut(); });
  toolkit().expectMessage(kNotReady, kWriterBox, msgbox::kRetry, [&] { Insert(disks[1]); });
  toolkit().expectMessage(kNextDiskPrompt, kNextDisk, msgbox::kOk, [&] {
    TakeOut();
    Insert(disks[2]);
  });
  person::Click(main().cmdNext);

  EXPECT_EQ(toolkit().pendingMessages(), 0u);
  EXPECT_EQ(main().lblDone.caption(), "Done!");
  TakeOut();
  EXPECT_TRUE(FilesOn(drive).empty()) << "something was written into the empty folder";
  const std::string bytes = ReadFile(source);
  std::string joined;
  for (int n = 1; n <= 3; ++n) {
    const std::string piece = "big.00" + std::to_string(n);
    std::set<std::string> expected{piece};
    if (n == 3)
      expected.insert("big.BAT");
    EXPECT_EQ(FilesOn(disks[n - 1]), expected) << "disk " << n;
    joined += ReadFile(disks[n - 1] + "/" + piece);
  }
  EXPECT_TRUE(joined == bytes) << "the pieces do not join into the file";
}

// The count of disks on show before the split is the number of disks the split asks for: the
// batch file takes a disk of its own when the last piece leaves no room beside it, and the
// prompt for that disk says so.
TEST_F(DiskInTheDriveTest, TheCountOfDisksIsTheNumberOfDisksAskedFor) {
  const struct {
    std::int64_t fileSize;
    std::int64_t diskBytes;
    int disks;
  } cases[] = {
      {3 * 65536, 65536, 4},                // every piece fills its disk
      {2 * 65536 + 65536 - 100, 65536, 4},  // the last piece leaves less than a block
      {2 * 65536 + 60000, 65536, 3},        // a block is left beside the last piece
      {65536 + 1, 65536, 2},                // a one-byte last piece
      {3072000, 1536000, 3},                // two pieces that fill their disks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fileSize) + " bytes on disks of " + std::to_string(c.diskBytes));
    const std::string source = MakeSource(c.fileSize);
    Insert(MakeDisk(c.diskBytes));
    Start();
    ToSummary(source, "You will need to have " + std::to_string(c.disks) + " disks.");
    const std::int64_t pieces = (c.fileSize + c.diskBytes - 1) / c.diskBytes;
    int asked = 1;
    for (int n = 2; n <= c.disks; ++n) {
      const char* prompt = n <= pieces ? kNextDiskPrompt : kBatchDiskPrompt;
      toolkit().expectMessage(prompt, kNextDisk, msgbox::kOk, [&] {
        ++asked;
        TakeOut();
        Insert(MakeDisk(c.diskBytes));
      });
    }
    person::Click(main().cmdNext);

    EXPECT_EQ(toolkit().pendingMessages(), 0u);
    EXPECT_EQ(main().lblDone.caption(), "Done!");
    EXPECT_EQ(asked, c.disks);
    EXPECT_TRUE(FilesOn(drive).count("big.BAT"));
    TakeOut();
  }
}

}  // namespace
}  // namespace parvex::testing
