// The file table and the writer on real disks that are full, read-only or hold an immutable file.
// A small tmpfs is mounted where the machine allows it (as root); else a file-size limit stands in
// for the full disk.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessServices.h"
#include "platform/posix/PosixFileTable.h"
#include "posix/PrivateMounts.h"
#include "split/BatchText.h"
#include "split/FileError.h"
#include "split/Naming.h"
#include "split/OutputChecks.h"
#include "split/Session.h"
#include "split/SplitFile.h"
#include "support/ErrorNumber.h"
#include "support/SplitTestWindow.h"
#include "support/TempFolder.h"

namespace parvex {
namespace {

namespace fs = std::filesystem;
using testing::ErrorNumberOf;
using testing::PatternBytes;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// A tmpfs of its own, mounted for one test and gone after it.
class SmallTmpfs {
 public:
  explicit SmallTmpfs(const std::string& options) {
    std::string pattern = (fs::temp_directory_path() / "parvex-disk-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      return;
    path_ = pattern;
    // In a namespace of the test's own, so that no way out of the test leaves it mounted.
    mounted_ = testing::PrivateMountNamespace().empty() &&
               ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallTmpfs() {
    if (mounted_ && ::umount2(path_.c_str(), 0) != 0)
      ::umount2(path_.c_str(), MNT_DETACH);
    if (!path_.empty())
      ::rmdir(path_.c_str());
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& path() const { return path_; }
  bool Remount(unsigned long flags, const std::string& options) {
    return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | flags, options.c_str()) == 0;
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

// Room for one piece of 65534 bytes and no more: a tmpfs of 64 KiB, or where none can be mounted,
// a file-size limit that stops a piece short.
class TightSpace {
 public:
  TightSpace() : disk_("size=64k,mode=0700") {
    if (disk_.mounted())
      return;
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = 40000;
    limited_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~TightSpace() { MakeRoom(); }
  TightSpace(const TightSpace&) = delete;
  TightSpace& operator=(const TightSpace&) = delete;

  bool usable() const { return disk_.mounted() || limited_; }
  std::string folder() const { return disk_.mounted() ? disk_.path() : spare_.path(); }
  const char* what() const { return disk_.mounted() ? "a full tmpfs" : "a file-size limit"; }

  void MakeRoom() {
    if (disk_.mounted()) {
      EXPECT_TRUE(disk_.Remount(0, "size=1m"));
    } else if (limited_) {
      ::setrlimit(RLIMIT_FSIZE, &saved_);
      std::signal(SIGXFSZ, savedSignal_);
      limited_ = false;
    }
  }

 private:
  SmallTmpfs disk_;
  TempFolder spare_;
  rlimit saved_{};
  void (*savedSignal_)(int) = SIG_DFL;
  bool limited_ = false;
};

// A split of 200000 bytes in pieces of 65534 from a folder with room into another folder.
struct SplitRig {
  SplitRig() {
    source = PatternBytes(200000);
    WriteFile(sourceFolder / "msie301.zip", source);
    job.SourcePath = sourceFolder / "msie301.zip";
    job.FileSize = 200000;
    job.PieceSize = 65534;
    job.PieceCount = 4;
    job.LastPieceSize = 3398;
    CloseFilesAtEnd(session);
  }
  void Split() {
    SplitFile(session, window.controls(), job.SourcePath, job.BasePath, job.PieceSize,
              job.PieceCount, job.LastPieceSize);
  }

  TempFolder sourceFolder;
  std::string source;
  headless::HeadlessToolkit ui;
  headless::HeadlessDesktop desktop;
  PosixFileTable files;
  SplitJob job;
  Session session{desktop.services(ui), files, job};
  SplitTestWindow window{ui};
};

const std::string kDiskFullBox = "Error 61: Disk full\rSorry, error trapping is not complete yet.";

TEST(RealDisksTest, AFullDiskIsDiskFullAndRetryAfterMakingRoomFinishesTheSet) {
  for (const bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "Retry once there is room" : "Cancel");
    SplitRig rig;  // the source is written before any limit holds
    TightSpace space;
    ASSERT_TRUE(space.usable()) << "neither a tmpfs nor a file-size limit could be set up";
    SCOPED_TRACE(space.what());
    rig.job.BasePath = space.folder() + "/msie301.";
    rig.ui.expectMessage(kDiskFullBox, msgbox::kRetryCancel | msgbox::kExclamation,
                         retry ? msgbox::kRetry : msgbox::kCancel, [&] { space.MakeRoom(); });

    if (retry) {
      rig.Split();
      std::string joined;
      for (int n = 1; n <= 4; ++n)
        joined += ReadFile(PieceName(rig.job.BasePath, n));
      EXPECT_TRUE(joined == rig.source);
      EXPECT_EQ(ReadFile(BatchName(rig.job.BasePath)),
                RecombineBatchText(BatchForm::Windows95, "msie301.", "msie301.zip", 4));
    } else {
      EXPECT_THROW(rig.Split(), headless::ProgramEnded);
      std::string written;
      for (int n = 1; fs::exists(PieceName(rig.job.BasePath, n)); ++n)
        written += ReadFile(PieceName(rig.job.BasePath, n));
      EXPECT_TRUE(rig.source.starts_with(written));
      EXPECT_FALSE(fs::exists(BatchName(rig.job.BasePath)));
    }
    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::Two));
  }
}

TEST(RealDisksTest, AReadOnlyDiskRefusesReplacingAndTheProbe) {
  SmallTmpfs disk("size=64k");
  if (!disk.mounted())
    GTEST_SKIP() << "no tmpfs can be mounted here";
  WriteFile(disk.path() + "/report.001", "an older piece");
  ASSERT_TRUE(disk.Remount(MS_RDONLY, "size=64k"));
  PosixFileTable files;
  headless::HeadlessToolkit ui;
  headless::HeadlessDesktop desktop;
  SplitJob job;
  Session session{desktop.services(ui), files, job};

  EXPECT_EQ(ErrorNumberOf([&] { files.CheckReplaceable(disk.path() + "/report.001"); }),
            errors::kPermissionDenied);
  EXPECT_EQ(ErrorNumberOf([&] { ProbeOutputLocation(session, disk.path() + "/report."); }),
            errors::kPermissionDenied);
  EXPECT_EQ(ReadFile(disk.path() + "/report.001"), "an older piece");
}

// Sets or clears a file's flag (FS_IMMUTABLE_FL, FS_APPEND_FL); false where the file system has
// none.
bool SetFlag(const std::string& path, int flag, bool on) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0)
    return false;
  int flags = 0;
  bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | flag) : (flags & ~flag);
    done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(descriptor);
  return done;
}

// Files the system keeps as they are, or lets only grow: write permission does not show it, so
// the replace check asks the flags. A file with another name too is not emptied but unlinked,
// which such a flag forbids as well.
struct KeptFile {
  const char* name;
  int flag;
  bool hardLinked;
};
const KeptFile kKeptFiles[] = {
    {"immutable", FS_IMMUTABLE_FL, false},
    {"append-only", FS_APPEND_FL, false},
    {"append-only with another name", FS_APPEND_FL, true},
};

TEST(RealDisksTest, AFileNobodyMayChangeCannotBeReplaced) {
  for (const KeptFile& kept : kKeptFiles) {
    SCOPED_TRACE(kept.name);
    TempFolder folder;
    const std::string piece = folder / "report.002";
    WriteFile(piece, "kept as it is");
    if (kept.hardLinked)
      std::filesystem::create_hard_link(piece, folder / "kept");
    if (!SetFlag(piece, kept.flag, true))
      GTEST_SKIP() << "this file system (" << folder.path() << ") keeps no " << kept.name
                   << " flag";
    PosixFileTable files;

    const int checked = ErrorNumberOf([&] { files.CheckReplaceable(piece); });
    const int replaced = ErrorNumberOf([&] { files.CreateOrReplace(FileNumber::Two, piece); });
    files.Close(FileNumber::Two);
    SetFlag(piece, kept.flag, false);

    EXPECT_EQ(checked, errors::kPermissionDenied);
    EXPECT_EQ(replaced, errors::kPermissionDenied);
    EXPECT_EQ(ReadFile(piece), "kept as it is");
  }
}

// The summary refuses such an old piece before anything is written, whether the piece names are
// looked up one by one or found by listing the folder.
TEST(RealDisksTest, AnOldPieceNobodyMayChangeIsRefusedOnTheSummary) {
  for (const KeptFile& kept : kKeptFiles) {
    for (const std::int32_t pieces : {3, 100}) {
      SCOPED_TRACE(std::string(kept.name) + ", " + std::to_string(pieces) + " pieces");
      TempFolder folder;
      WriteFile(folder / "data.bin", "source bytes");
      for (std::int32_t n = 1; n <= pieces; ++n)
        WriteFile(PieceName(folder / "backup.", n), "old");
      const std::string keptPiece = PieceName(folder / "backup.", pieces - 1);
      if (kept.hardLinked)
        std::filesystem::create_hard_link(keptPiece, folder / "kept");
      if (!SetFlag(keptPiece, kept.flag, true))
        GTEST_SKIP() << "this file system (" << folder.path() << ") keeps no " << kept.name
                     << " flag";
      headless::HeadlessToolkit ui;
      headless::HeadlessDesktop desktop;
      PosixFileTable files;
      SplitJob job;
      job.SourcePath = folder / "data.bin";
      job.BasePath = folder / "backup.";
      job.PieceCount = pieces;
      Session session{desktop.services(ui), files, job};

      const int refused = ErrorNumberOf([&] { CheckOutputNames(session, false); });
      SetFlag(keptPiece, kept.flag, false);

      EXPECT_EQ(refused, errors::kPermissionDenied);
      for (std::int32_t n = 1; n <= pieces; ++n)
        EXPECT_EQ(ReadFile(PieceName(folder / "backup.", n)), "old") << "piece " << n;
    }
  }
}

}  // namespace
}  // namespace parvex
