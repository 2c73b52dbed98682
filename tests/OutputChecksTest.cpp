#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessServices.h"
#include "split/FileError.h"
#include "split/Naming.h"
#include "split/OutputChecks.h"
#include "split/Session.h"
#include "support/ErrorNumber.h"
#include "support/FaultyFileTable.h"
#include "support/HostFileTable.h"
#include "support/SplitTestWindow.h"
#include "support/TempFolder.h"

namespace parvex {
namespace {

namespace fs = std::filesystem;
using testing::PathOf;
using testing::ReadFile;
using testing::TempFolder;
using testing::Utf8Of;
using testing::WriteFile;
using Lines = std::vector<std::string>;

// Names of everything in a folder, sorted.
Lines Names(const TempFolder& folder) {
  Lines names;
  for (const auto& entry : fs::directory_iterator(PathOf(folder.path()))) {
    names.push_back(Utf8Of(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

using testing::ErrorNumberOf;

struct Rig {
  headless::HeadlessToolkit ui;
  headless::HeadlessDesktop desktop;
  HostFileTable disk;
  FaultyFileTable files{disk};
  SplitJob job;
  Session session{desktop.services(ui), files, job};
  SplitTestWindow window{ui};
  TempFolder dir;
};

TEST(ProbeOutputLocationTest, CreatesAndDeletesTheProbeFile) {
  Rig rig;
  ProbeOutputLocation(rig.session, rig.dir / "report.");

  const std::string probe = rig.dir / "report.000";
  EXPECT_EQ(rig.files.Log(), (Lines{"OpenBinary 1 " + probe, "CloseAll", "Delete " + probe}));
  EXPECT_TRUE(Names(rig.dir).empty());
}

TEST(ProbeOutputLocationTest, LeavesWhateverBearsTheProbesNameAsItWas) {
  const std::string keep = "report.000";
  const struct {
    const char* name;
    std::function<void(const TempFolder&)> arrange;
  } cases[] = {
      {"a file",
       [&](const TempFolder& d) { WriteFile(d / keep, std::string("old\0bytes\r\n", 11)); }},
      {"an empty file", [&](const TempFolder& d) { WriteFile(d / keep, ""); }},
      {"a folder", [&](const TempFolder& d) { fs::create_directory(d / keep); }},
#ifndef _WIN32
      // Symbolic links: Windows makes them only with a privilege, and wine only pretends to.
      {"a dangling link", [&](const TempFolder& d) { fs::create_symlink(d / "gone", d / keep); }},
#endif
      {"a file whose first spare name is taken too",
       [&](const TempFolder& d) {
         WriteFile(d / keep, "old");
         WriteFile(d / keep + "." + std::to_string(::getpid()) + "1.tmp", "other");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    c.arrange(rig.dir);
    const Lines names = Names(rig.dir);
    std::vector<std::string> contents;
    for (const std::string& name : names) {
      contents.push_back(fs::is_regular_file(rig.dir / name) ? ReadFile(rig.dir / name) : "");
    }

    ProbeOutputLocation(rig.session, rig.dir / "report.");

    EXPECT_EQ(Names(rig.dir), names);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (fs::is_regular_file(rig.dir / names[i])) {
        EXPECT_EQ(ReadFile(rig.dir / names[i]), contents[i]);
      }
    }
    // The folder was still proved writable, with a name of its own beside the probe's.
    const Lines log = rig.files.Log();
    ASSERT_EQ(log.size(), 3u);
    const std::string opened = log[0].substr(std::string("OpenBinary 1 ").size());
    EXPECT_TRUE(log[0].starts_with("OpenBinary 1 ") && opened.starts_with(rig.dir / keep + ".") &&
                opened.ends_with(".tmp"))
        << log[0];
    EXPECT_EQ(std::find(names.begin(), names.end(), fs::path(opened).filename().string()),
              names.end());
    EXPECT_EQ(log[1], "CloseAll");
    EXPECT_EQ(log[2], "Delete " + opened);
  }
}

TEST(ProbeOutputLocationTest, AMissingFolderIsPathNotFound) {
  Rig rig;
  EXPECT_EQ(ErrorNumberOf([&] { ProbeOutputLocation(rig.session, rig.dir / "no/such/report."); }),
            errors::kPathNotFound);
  EXPECT_TRUE(Names(rig.dir).empty());
}

TEST(CheckOutputNamesTest, RefusesOutputsThatAreTheFileToSplit) {
  constexpr std::int32_t kMost = 2147483647;
  enum class Link { None, Hard, Symbolic };
  const struct {
    const char* name;
    std::string source;
    Link link;
    std::string linkName;
    std::string base;
    std::int32_t pieces;
    int error;
  } cases[] = {
      {"piece 1 by the same name", "backup.001", Link::None, "", "backup.", 3, 58},
      {"the last piece by a hard link", "data.bin", Link::Hard, "backup.003", "backup.", 3, 58},
#ifndef _WIN32
      // Symbolic links: Windows makes them only with a privilege, and wine only pretends to.
      {"a piece by a symbolic link", "data.bin", Link::Symbolic, "backup.002", "backup.", 3, 58},
#endif
      {"the batch file", "backup.BAT", Link::None, "", "backup.", 3, 58},
      {"a link past the last piece", "data.bin", Link::Hard, "backup.004", "backup.", 3, 0},
      {"the probe's name, which is never written", "backup.000", Link::None, "", "backup.", 3, 0},
      {"a different file under a piece's name", "data.bin", Link::None, "backup.002", "backup.", 3,
       0},
#ifndef _WIN32
      // Symbolic links: Windows makes them only with a privilege, and wine only pretends to.
      {"piece 1 through a linked folder", "backup.001", Link::Symbolic, "via", "via/backup.", 3,
       58},
#endif
      {"piece 2147483647 of the largest split", "data.bin", Link::Hard, "backup.2147483647",
       "backup.", kMost, 58},
      {"a four-digit piece of the largest split", "backup.1000", Link::None, "", "backup.", kMost,
       58},
      {"the batch file of the largest split", "data.bin", Link::Hard, "backup.BAT", "backup.",
       kMost, 58},
#ifndef _WIN32
      // Symbolic links: Windows makes them only with a privilege, and wine only pretends to.
      {"a linked folder in the largest split", "backup.5000000", Link::Symbolic, "via",
       "via/backup.", kMost, 58},
#endif
      {"a zero-padded four-digit name is no piece", "data.bin", Link::Hard, "backup.0001",
       "backup.", kMost, 0},
      {"a number past the largest piece", "data.bin", Link::Hard, "backup.2147483648", "backup.",
       kMost, 0},
      {"another base", "data.bin", Link::Hard, "backups.001", "backup.", kMost, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    WriteFile(rig.dir / c.source, "source bytes");
    if (c.linkName == "via") {
      fs::create_directory_symlink(rig.dir.path(), rig.dir / "via");
    } else if (c.link == Link::Hard) {
      fs::create_hard_link(rig.dir / c.source, rig.dir / c.linkName);
    } else if (c.link == Link::Symbolic) {
      fs::create_symlink(rig.dir / c.source, rig.dir / c.linkName);
    } else if (!c.linkName.empty()) {
      WriteFile(rig.dir / c.linkName, "source bytes");
    }
    rig.job.SourcePath = rig.dir / c.source;
    rig.job.BasePath = rig.dir / c.base;
    rig.job.PieceCount = c.pieces;

    EXPECT_EQ(ErrorNumberOf([&] { CheckOutputNames(rig.session, rig.window.host, false); }),
              c.error);
    for (const std::string& entry : rig.files.Log())
      EXPECT_TRUE(entry.starts_with("CheckReplaceable ") || entry.starts_with("ListFolder "))
          << entry;
    EXPECT_EQ(ReadFile(rig.dir / c.source), "source bytes");
  }
}

TEST(CheckOutputNamesTest, RefusesOutputNamesThatCannotBeReplacedLookedUpOrListed) {
  const struct {
    const char* name;
    std::string folderName;
    std::int32_t pieces;  // more than 64 are found by listing the folder
    int error;
  } cases[] = {
      {"a folder under a piece's name", "backup.002", 3, 75},
      {"a folder under the batch file's name", "backup.BAT", 3, 75},
      {"a folder under a piece's name, listed", "backup.500", 1000, 75},
      {"a folder under a four-digit piece's name, listed", "backup.1000", 1000, 75},
      {"a folder past the last piece", "backup.1001", 1000, 0},
      {"a folder under the probe's name", "backup.000", 1000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    WriteFile(rig.dir / "data.bin", "source bytes");
    fs::create_directory(rig.dir / c.folderName);
    rig.job.SourcePath = rig.dir / "data.bin";
    rig.job.BasePath = rig.dir / "backup.";
    rig.job.PieceCount = c.pieces;

    EXPECT_EQ(ErrorNumberOf([&] { CheckOutputNames(rig.session, rig.window.host, false); }),
              c.error);
    EXPECT_TRUE(fs::is_directory(rig.dir / c.folderName));
  }
}

#ifndef _WIN32
// Old pieces that are plain files of their own need no lookup each; a name of the source among
// them is still found, and the window gets its yields while the long listing runs. POSIX lists
// inode numbers and kinds; Windows looks each listed name up.
TEST(CheckOutputNamesTest, ALongListingLooksUpOnlyNamesThatMayBeTheSourceAndYields) {
  for (const bool linkAmongThem : {false, true}) {
    SCOPED_TRACE(linkAmongThem ? "a hard link among the old pieces" : "old pieces only");
    Rig rig;
    WriteFile(rig.dir / "data.bin", "source bytes");
    for (int n = 1; n <= 3000; ++n) {
      const std::string name = PieceName(rig.dir / "backup.", n);
      if (linkAmongThem && n == 2500) {
        fs::create_hard_link(rig.dir / "data.bin", name);
      } else {
        WriteFile(name, "old");
      }
    }
    rig.job.SourcePath = rig.dir / "data.bin";
    rig.job.BasePath = rig.dir / "backup.";
    rig.job.PieceCount = 3000;

    EXPECT_EQ(ErrorNumberOf([&] { CheckOutputNames(rig.session, rig.window.host, false); }),
              linkAmongThem ? 58 : 0);
    // The listing's order is the file system's: the link may come before the first yield.
    if (!linkAmongThem) {
      EXPECT_GE(rig.ui.yieldCount(), 2);
    }
    // The batch file's name is looked up; of the pieces only the link, by identity alone.
    EXPECT_EQ(rig.files.Log(), (Lines{"CheckReplaceable " + BatchName(rig.job.BasePath),
                                      "ListFolder " + rig.dir.path() + "/"}));
  }
}
#endif

TEST(CheckOutputNamesTest, RefusesNamesTheBatchFileCannotHold) {
#ifdef _WIN32
  // Windows itself refuses a name with quotes when the disk is looked at, before the batch check.
  constexpr int kQuotes = 52;
#else
  constexpr int kQuotes = 64;
#endif
  const struct {
    std::string base;
    std::string source;
    bool msDos;
    int error;
  } cases[] = {
      {"report.", "report.zip", true, 0},           {"my report.", "report.zip", false, 0},
      {"my report.", "report.zip", true, 64},       {"report.", "my report.zip", true, 64},
      {"say\"hi\".", "report.zip", false, kQuotes}, {"report.", "a|b.zip", false, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base + " " + c.source + (c.msDos ? " MS-DOS" : " Windows 95"));
    Rig rig;
    rig.job.SourcePath = rig.dir / c.source;
    rig.job.BasePath = rig.dir / c.base;
    rig.job.PieceCount = 3;

    EXPECT_EQ(ErrorNumberOf([&] { CheckOutputNames(rig.session, rig.window.host, c.msDos); }),
              c.error);
    EXPECT_TRUE(Names(rig.dir).empty());
  }
}

// Piece names are found as the system finds names: ignoring case on Windows, in folders whose
// names go beyond ASCII, whether each name is looked up or the folder is listed.
TEST(CheckOutputNamesTest, FindsPiecesByNameAsTheSystemDoes) {
#ifdef _WIN32
  constexpr int kOtherCase = 58;  // the same name to Windows
#else
  constexpr int kOtherCase = 0;  // another name to POSIX
#endif
  constexpr std::int32_t kMost = 2147483647;
  const struct {
    const char* name;
    std::string folder;
    std::string base;
    std::string linkName;
    std::int32_t pieces;
    int error;
  } cases[] = {
      {"a piece in other case, looked up", "", "backup.", "BACKUP.002", 3, kOtherCase},
      {"a piece in other case, listed", "", "backup.", "Backup.1000", kMost, kOtherCase},
      {"a name beyond ASCII in other case, listed", "", "caf\xc3\xa9.", "CAF\xc3\x89.1000", kMost,
       kOtherCase},
      {"a folder beyond ASCII, looked up", "jos\xc3\xa9/", "backup.", "backup.002", 3, 58},
      {"a folder beyond ASCII, listed", "jos\xc3\xa9/", "backup.", "backup.1000", kMost, 58},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    fs::create_directory(PathOf(rig.dir / c.folder));
    WriteFile(rig.dir / "data.bin", "source bytes");
    fs::create_hard_link(PathOf(rig.dir / "data.bin"), PathOf(rig.dir / (c.folder + c.linkName)));
    rig.job.SourcePath = rig.dir / "data.bin";
    rig.job.BasePath = rig.dir / (c.folder + c.base);
    rig.job.PieceCount = c.pieces;

    EXPECT_EQ(ErrorNumberOf([&] { CheckOutputNames(rig.session, rig.window.host, false); }),
              c.error);
    EXPECT_EQ(ReadFile(rig.dir / "data.bin"), "source bytes");
  }
}

}  // namespace
}  // namespace parvex
