// Names the split creates that are symbolic links: the link is replaced, its target never written.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessServices.h"
#include "platform/posix/PosixFileTable.h"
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

// A folder `out` to write in, beside a folder `docs` with a file the person keeps.
struct Desk {
  Desk() {
    fs::create_directory(root / "out");
    fs::create_directory(root / "docs");
    WriteFile(thesis, "the thesis, which no split may touch");
  }
  // Builds the path only; the name need not exist.
  std::string Out(const std::string& name) const { return root / ("out/" + name); }
  // The target is stored as given, so a relative one is resolved from `out`: "../docs/thesis.txt"
  // reaches the thesis.
  void Link(const std::string& target, const std::string& name) const {
    fs::create_symlink(target, Out(name));
  }
  // The name is now a regular file of its own.
  bool IsOwnFile(const std::string& name) const {
    // symlink_status looks at the name without following it. A plain status would call a link to
    // the thesis a regular file and hide a link that was never replaced.
    return fs::is_regular_file(fs::symlink_status(Out(name)));
  }

  // Members are initialised in this order, and the path of the thesis is built from the root, so
  // the root has to stay first.
  TempFolder root;
  const std::string thesis = root / "docs/thesis.txt";
  PosixFileTable files;
};

TEST(LinkedNamesTest, CreateOrReplaceReplacesTheLinkItself) {
  const struct {
    const char* name;
    std::string target;  // relative to out/
  } cases[] = {
      {"a link to a file outside the folder", "../docs/thesis.txt"},
      {"a link to a file inside the folder", "kept.txt"},
      {"a dangling link", "../docs/new.txt"},
      {"a link to a folder", "../docs"},
      {"a link to a link", "second-link"},
  };
  // Each case gets a fresh Desk, so a target damaged in one case cannot spoil or mask the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Desk desk;
    WriteFile(desk.Out("kept.txt"), "kept");
    // Present in each case but used by the last one, where data.002 leads to second-link and that
    // leads to the thesis.
    fs::create_symlink("../docs/thesis.txt", desk.Out("second-link"));
    desk.Link(c.target, "data.002");

    desk.files.CreateOrReplace(FileNumber::Two, desk.Out("data.002"));
    // The length is given as 5 because the array of the literal also holds a closing zero byte,
    // which would otherwise end up in the piece.
    desk.files.Write(FileNumber::Two, 1, std::span<const char>("piece", 5));
    desk.files.Close(FileNumber::Two);

    EXPECT_TRUE(desk.IsOwnFile("data.002"));
    EXPECT_EQ(ReadFile(desk.Out("data.002")), "piece");
    // The possible targets are checked in each case, whichever one the link named, so a write that
    // went through any of the links shows up.
    EXPECT_EQ(ReadFile(desk.thesis), "the thesis, which no split may touch");
    EXPECT_EQ(ReadFile(desk.Out("kept.txt")), "kept");
    // Opening a dangling link for creation in the ordinary way makes its target, so this file
    // would appear if the link were followed.
    EXPECT_FALSE(fs::exists(desk.root / "docs/new.txt"));
    EXPECT_TRUE(fs::is_directory(desk.root / "docs"));
  }
}

TEST(LinkedNamesTest, OpenBinaryNeverOpensOrCreatesALinksTarget) {
  Desk desk;
  // One link has a target that could be damaged, the other a target that could be created. Both
  // must be refused with the same number, before anything is opened.
  desk.Link("../docs/thesis.txt", "report.000");
  desk.Link("../docs/new.txt", "dangling.000");

  EXPECT_EQ(ErrorNumberOf([&] { desk.files.OpenBinary(FileNumber::One, desk.Out("report.000")); }),
            errors::kPathFileAccess);
  EXPECT_EQ(
      ErrorNumberOf([&] { desk.files.OpenBinary(FileNumber::One, desk.Out("dangling.000")); }),
      errors::kPathFileAccess);
  EXPECT_FALSE(desk.files.IsOpen(FileNumber::One));
  EXPECT_FALSE(fs::exists(desk.root / "docs/new.txt"));
  EXPECT_EQ(ReadFile(desk.thesis), "the thesis, which no split may touch");
}

// The case of the report: an old piece links to the thesis, the old batch file and the probe's
// name to files that are not there.
TEST(LinkedNamesTest, AWholeSplitOverLinkedNamesLeavesEveryTargetAlone) {
  Desk desk;
  const std::string source = desk.Out("data.zip");
  // The 100 bytes fall into pieces of 40, 40 and 20, matching the sizes set in the job below.
  const std::string bytes = PatternBytes(100);
  WriteFile(source, bytes);
  desk.Link("../docs/thesis.txt", "data.002");
  desk.Link("../docs/batch.txt", "data.BAT");
  desk.Link("../docs/probe.txt", "data.000");
  headless::HeadlessToolkit ui;
  headless::HeadlessDesktop desktop;
  SplitJob job;
  job.SourcePath = source;
  job.FileSize = 100;
  job.PieceCount = 3;
  job.PieceSize = 40;
  job.LastPieceSize = 20;
  // The base path ends in the dot, so a piece number or "BAT" is simply appended: "data." becomes
  // "data.002".
  job.BasePath = desk.Out("data.");
  Session session{desktop.services(ui), desk.files, job};
  SplitTestWindow window(ui);

  // The three steps run over the same session and the same links: the check of the names, the
  // probe of the folder, then the split. None of them may stop at a link or write through it.
  CheckOutputNames(session, false);
  ProbeOutputLocation(session, job.BasePath);
  SplitFile(session, window.controls(), job.SourcePath, job.BasePath, job.PieceSize, job.PieceCount,
            job.LastPieceSize);

  // data.000 is absent from this list because its link is expected to stay a link, as the last
  // check says.
  for (const char* name : {"data.001", "data.002", "data.003", "data.BAT"})
    EXPECT_TRUE(desk.IsOwnFile(name)) << name;
  // Joining the pieces in order must give back the source. This also shows that data.002 took its
  // 40 bytes itself and did not pass them on to the thesis.
  EXPECT_EQ(ReadFile(desk.Out("data.001")) + ReadFile(desk.Out("data.002")) +
                ReadFile(desk.Out("data.003")),
            bytes);
  EXPECT_EQ(ReadFile(desk.Out("data.BAT")),
            RecombineBatchText(BatchForm::Windows95, "data.", "data.zip", 3));
  EXPECT_EQ(ReadFile(desk.thesis), "the thesis, which no split may touch");
  EXPECT_FALSE(fs::exists(desk.root / "docs/batch.txt"));
  EXPECT_FALSE(fs::exists(desk.root / "docs/probe.txt"));
  EXPECT_TRUE(fs::is_symlink(desk.Out("data.000")));  // the probe proved the folder elsewhere
}

}  // namespace
}  // namespace parvex
