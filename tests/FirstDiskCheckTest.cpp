/*
 * Checks the arithmetic on disk figures, the joining of drive and file names, and the dialogue
 * that decides whether the first disk suits a split. Rig sets up a job, simulated drives and a
 * window; a test scripts the message boxes in order and then runs the check, which answers them
 * from the script. The check writes the output name, and for an accepted disk the piece size,
 * whose Change handler computes the piece count told to the user.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessServices.h"
#include "split/DiskFigures.h"
#include "split/FirstDiskCheck.h"
#include "split/Session.h"
#include "split/SplitPlan.h"
#include "support/HostFileTable.h"
#include "support/SplitTestWindow.h"

namespace parvex {
namespace {

using headless::ProgramEnded;

// Two of these multiplied make 2^80, far beyond 64 bits, which forces the overflow cases.
constexpr std::uint64_t kHuge = std::uint64_t{1} << 40;
constexpr std::int64_t kMaxBytes = std::numeric_limits<std::int64_t>::max();

// Free and total bytes are the cluster size times the cluster counts, and used is total minus
// free. For the disk with data that is 512 * 100 = 51200 free of 1457664, so 1406464 used.
// Products that do not fit are capped at kMaxBytes, while a zero count gives 0 however huge the
// cluster is. With free capped and no total, used goes negative.
TEST(DiskFiguresTest, MeasuresInSixtyFourBitsWithoutWrapping) {
  const struct {
    const char* name;
    DiskFreeSpace figures;
    DiskBytes bytes;
  } cases[] = {
      {"blank 3.5-inch disk", {1, 512, 2847, 2847}, {1457664, 1457664, 0}},
      {"disk with data", {1, 512, 100, 2847}, {51200, 1457664, 1406464}},
      {"failed query", {}, {0, 0, 0}},
      {"past 32 bits", {8, 512, 1048576, 2097152}, {4294967296, 8589934592, 4294967296}},
      {"past 64 bits", {kHuge, kHuge, 1, kHuge}, {kMaxBytes, kMaxBytes, 0}},
      {"free past 64 bits, no total", {kHuge, kHuge, 1, 0}, {kMaxBytes, 0, -kMaxBytes}},
      {"no clusters of a huge size", {kHuge, kHuge, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DiskBytes bytes = MeasureDisk(c.figures);
    EXPECT_EQ(bytes.free, c.bytes.free);
    EXPECT_EQ(bytes.total, c.bytes.total);
    EXPECT_EQ(bytes.used, c.bytes.used);
  }
}

TEST(DiskFiguresTest, NamesOnADriveHaveOneSeparatorAndRootsAreWhatTheQueryTakes) {
  using enum PathStyle;
  // Joining leaves one separator whether the drive, the name or neither brings one. The Windows
  // root gains a backslash only when the drive does not end in a separator, so `c:/` stays as it
  // is, though the joined name uses a backslash.
  const struct {
    PathStyle style;
    std::string drive;
    std::string name;
    std::string joined;
    std::string root;
  } cases[] = {
      // A POSIX drive is a mount point, its own root.
      {Posix, "/media/floppy", "report.zip", "/media/floppy/report.zip", "/media/floppy"},
      {Posix, "/media/floppy/", "report.zip", "/media/floppy/report.zip", "/media/floppy/"},
      {Posix, "/", "report.zip", "/report.zip", "/"},
      {Posix, "/mnt", "/report.zip", "/mnt/report.zip", "/mnt"},
      // A Windows drive is a letter and a colon; GetDiskFreeSpace takes its root "a:\".
      {Windows, "a:", "msie301.zip", "a:\\msie301.zip", "a:\\"},
      {Windows, "a:\\", "msie301.zip", "a:\\msie301.zip", "a:\\"},
      {Windows, "c:", "\\report.zip", "c:\\report.zip", "c:\\"},
      {Windows, "c:/", "report.zip", "c:\\report.zip", "c:/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive + " " + c.name);
    EXPECT_EQ(OnDrive(c.drive, c.name, c.style), c.joined);
    EXPECT_EQ(DriveRoot(c.drive, c.style), c.root);
  }
  // Each system joins in its own style.
#ifdef _WIN32
  EXPECT_EQ(OnDrive("a:", "msie301.zip"), "a:\\msie301.zip");
  EXPECT_EQ(DriveRoot("a:"), "a:\\");
#else
  EXPECT_EQ(OnDrive("/media/floppy", "msie301.zip"), "/media/floppy/msie301.zip");
  EXPECT_EQ(DriveRoot("/media/floppy"), "/media/floppy");
#endif
}

// Drives as each system names them.
#ifdef _WIN32
const std::string kFloppy = "a:";
const std::string kSystemDrive = "c:";
const std::string kSource = R"(c:\data\report.zip)";
const std::string kOnFloppy = R"(a:\report.zip)";
#else
const std::string kFloppy = "/media/floppy";
const std::string kSystemDrive = "/";
const std::string kSource = "/home/user/data/report.zip";
const std::string kOnFloppy = "/media/floppy/report.zip";
#endif
// Uses kFloppy, so it has to stay below it: strings at this level are initialised in the order
// they are written.
const std::string kInsert = "Please insert a blank disk in drive " + kFloppy;
const std::string kHasData = "This disk already has data on it.";
const std::string kNoRoom = "This disk is not accessable, or is full.";
const std::string kTooBig = "This disk has enough space for the file.";
// Free and total clusters are equal, which is what makes the disk blank.
constexpr DiskFreeSpace kBlankFloppy{1, 512, 2847, 2847};

// The main window's host over its name and size boxes; the size box plans the pieces as the
// piece-size page does.
struct Rig {
  explicit Rig(std::int32_t fileSize, DiskFreeSpace disk = kBlankFloppy, bool readable = true) {
    job.SourcePath = kSource;
    job.FileSize = fileSize;
    // The system drive holds a blank disk too, so a test that points `drive` at it gets the same
    // figures.
    desktop.drives.addDrive(kSystemDrive, kBlankFloppy);
    desktop.drives.addDrive(kFloppy, disk, readable);
    // Captures `this`, so a Rig must stay where it was built. The text has to begin with a number,
    // or std::stoi throws.
    window.txtExact.Change = [this] {
      job.PieceCount = ComputeSplitPlan(job.FileSize, std::stoi(window.txtExact.text())).PieceCount;
    };
  }
  FirstDiskAnswer Check() { return CheckFirstDisk(session, window.host, drive); }

  // Order matters: `session` is built from the toolkit, desktop, file table and job, and `window`
  // from the toolkit, so those must be declared first. Tests change `job` and `drive` after
  // construction and the check picks up the new values.
  headless::HeadlessToolkit ui;
  headless::HeadlessDesktop desktop;
  HostFileTable files;
  SplitJob job;
  Session session{desktop.services(ui), files, job};
  SplitTestWindow window{ui};
  std::string drive = kFloppy;
};

// Two disks of 1457664 bytes hold 2915328 of the 3000000, so the remaining 84672 need a third.
TEST(FirstDiskCheckTest, ABlankDiskSmallerThanTheFileSizesThePieces) {
  Rig rig(3000000);
  rig.ui.expectMessage(kInsert, msgbox::kOkOnly);
  rig.ui.expectMessage("You will need to have 3 disks.", msgbox::kOkOnly);

  EXPECT_EQ(rig.Check(), FirstDiskAnswer::Accepted);

  // Nothing left in the script means that both boxes were really shown.
  EXPECT_EQ(rig.ui.pendingMessages(), 0u);
  EXPECT_EQ(rig.window.txtFTSScript.text(), kOnFloppy);
  EXPECT_EQ(rig.window.txtExact.text(), "1457664");
}

// No free room is refused first, even for an empty file. With data on the disk, 1000 clusters of
// 512 give 512000 bytes free: a file of that size still gets the has-data text, and a smaller one
// the enough-space text. A blank disk is refused once it is at least as large as the file.
TEST(FirstDiskCheckTest, ADiskThatWillNotDoIsRefusedWithOneBox) {
  const struct {
    const char* name;
    std::int32_t fileSize;
    DiskFreeSpace disk;
    bool readable;
    std::string refusal;
  } cases[] = {
      {"data and less room than the file", 3000000, {1, 512, 1000, 2847}, true, kHasData},
      {"data and room equal to the file", 512000, {1, 512, 1000, 2847}, true, kHasData},
      {"data and more room than the file", 100000, {1, 512, 1000, 2847}, true, kTooBig},
      {"a blank disk larger than the file", 1000000, kBlankFloppy, true, kTooBig},
      {"a blank disk exactly the file's size", 1457664, kBlankFloppy, true, kTooBig},
      {"an empty drive", 3000000, {}, false, kNoRoom},
      {"a full disk", 3000000, {1, 512, 0, 2847}, true, kNoRoom},
      {"no room and an empty file", 0, {1, 512, 0, 2847}, true, kNoRoom},
      {"a huge blank disk", 2147483647, {8, 4096, 1 << 20, 1 << 20}, true, kTooBig},
      {"a disk past 64 bits", 2147483647, {kHuge, kHuge, kHuge, kHuge}, true, kTooBig},
      {"a huge disk with data and little room", 3000000, {8, 4096, 10, kHuge}, true, kHasData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.fileSize, c.disk, c.readable);
    rig.ui.expectMessage(kInsert, msgbox::kOkOnly);
    rig.ui.expectMessage(c.refusal, msgbox::kRetryCancel, msgbox::kCancel);

    EXPECT_EQ(rig.Check(), FirstDiskAnswer::Refused);

    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    // The output name is filled in even when the disk is refused, but the piece size stays empty.
    EXPECT_EQ(rig.window.txtFTSScript.text(), kOnFloppy);
    EXPECT_EQ(rig.window.txtExact.text(), "");
  }
}

TEST(FirstDiskCheckTest, CancelInTheQuickSplitToDisksEndsTheProgram) {
  Rig rig(1000000);
  // In this mode Cancel ends the program instead of returning Refused, and the headless desktop
  // reports that by throwing.
  rig.job.SplitMode = 2;
  rig.ui.expectMessage(kInsert, msgbox::kOkOnly);
  rig.ui.expectMessage(kTooBig, msgbox::kRetryCancel, msgbox::kCancel);

  EXPECT_THROW(rig.Check(), ProgramEnded);
}

TEST(FirstDiskCheckTest, RetryChecksTheNextDiskAfresh) {
  Rig rig(3000000, {1, 512, 1000, 2847});
  rig.ui.expectMessage(kInsert, msgbox::kOkOnly);
  // The callback runs while the box is being answered, so the blank disk is in place before the
  // check starts over. The altered name shows that the new run writes the output name again.
  rig.ui.expectMessage(kHasData, msgbox::kRetryCancel, msgbox::kRetry, [&] {
    rig.window.txtFTSScript.setText("changed meanwhile");
    rig.desktop.drives.setDisk(kFloppy, kBlankFloppy);
  });
  rig.ui.expectMessage(kInsert, msgbox::kOkOnly);
  rig.ui.expectMessage("You will need to have 3 disks.", msgbox::kOkOnly);

  // The outer run ends with the nested one.
  EXPECT_EQ(rig.Check(), FirstDiskAnswer::Accepted);

  EXPECT_EQ(rig.ui.pendingMessages(), 0u);
  EXPECT_EQ(rig.window.txtFTSScript.text(), kOnFloppy);
  EXPECT_EQ(rig.window.txtExact.text(), "1457664");
}

TEST(FirstDiskCheckTest, TheOutputNameIsTheSourcesNameOnTheDrive) {
  const struct {
    std::string source;
    std::string drive;
    std::string output;
  } cases[] = {
#ifdef _WIN32
      // Windows paths end folders with '\\', '/' or ':'; names on a drive are joined by '\\'.
      {R"(c:\data\report.zip)", "a:", R"(a:\report.zip)"},
      {"c:/data/report.zip", "a:", R"(a:\report.zip)"},
      {"c:report.zip", "a:", R"(a:\report.zip)"},
      {"report.zip", "a:", R"(a:\report.zip)"},
      {R"(a:\report.zip)", "c:", R"(c:\report.zip)"},
#else
      {"/home/user/data/report.zip", "/media/floppy", "/media/floppy/report.zip"},
      {"report.zip", "/media/floppy", "/media/floppy/report.zip"},
      {"/home/user/report.zip", "/", "/report.zip"},
#endif
  };
  // The scripted boxes are those of an accepted disk, and the three pieces follow from the
  // 3000000-byte file on either drive.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source + " on " + c.drive);
    Rig rig(3000000);
    rig.job.SourcePath = c.source;
    rig.drive = c.drive;
    rig.ui.expectMessage("Please insert a blank disk in drive " + c.drive, msgbox::kOkOnly);
    rig.ui.expectMessage("You will need to have 3 disks.", msgbox::kOkOnly);

    rig.Check();

    EXPECT_EQ(rig.window.txtFTSScript.text(), c.output);
  }
}

}  // namespace
}  // namespace parvex
