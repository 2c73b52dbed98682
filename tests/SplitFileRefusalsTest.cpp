// What the writer refuses: to write over the file being split, and a batch file for a set that is
// not the source.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "split/BatchText.h"
#include "split/FileError.h"
#include "split/Naming.h"
#include "split/SplitFile.h"
#include "support/HostNames.h"
#include "support/SplitRig.h"

namespace parvex {
namespace {

using headless::ProgramEnded;
using testing::ClashBoxText;
using testing::ErrorBoxText;
using testing::kErrorBox;
using testing::kFourPieces;
using testing::Plan;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;
using Rig = testing::SplitRig;

// Each case makes an output name lead back to the source: by its own name, by a hard link, or
// through a linked folder. The run must stop at the clash box with the source's bytes untouched.
TEST(SplitFileTest, RefusesToWriteOverTheFileBeingSplit) {
  // 100 bytes cut as 40 + 40 + 20, so a clash at piece 2 leaves exactly one full piece behind it.
  constexpr Plan plan{100, 40, 3, 20};
  const struct {
    const char* name;
    std::string sourceName;
    std::function<void(const TempFolder&)> arrange;
    std::string base;
    std::string clash;
    int piecesWritten;
  } cases[] = {
      {"piece 1 by the same name", "backup.001", {}, "backup.", "backup.001", 0},
      {"piece 2 by a hard link", "data.bin",
       [](const TempFolder& d) {
         // Two names for one file: comparing names cannot tell that they are the same, yet
         // truncating backup.002 would empty data.bin too.
         std::filesystem::create_hard_link(d / "data.bin", d / "backup.002");
       },
       "backup.", "backup.002", 1},
#ifndef _WIN32
      // Symbolic links: Windows makes them only with a privilege, and wine only pretends to.
      {"piece 1 through a linked folder", "backup.001",
       [](const TempFolder& d) { std::filesystem::create_directory_symlink(d.path(), d / "via"); },
       "via/backup.", "backup.001", 0},
#endif
      // The older batch file goes before the first piece, so the clash shows before any piece.
      {"the batch file", "backup.BAT", {}, "backup.", "backup.BAT", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Prepare(plan, c.sourceName, c.base);
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (c.arrange)
      c.arrange(rig.dir);
    rig.ui.expectMessage(ClashBoxText(c.clash), kErrorBox, msgbox::kCancel);

    EXPECT_THROW(rig.Split(), ProgramEnded);

    EXPECT_TRUE(ReadFile(rig.dir / c.sourceName) == rig.source);
    for (int n = 1; n <= c.piecesWritten; ++n) {
      // Piece n starts at offset (n - 1) * 40, so piece 1 of the hard link case must hold bytes 0
      // to 39 of the source.
      EXPECT_EQ(rig.Piece(n), rig.source.substr(std::size_t(n - 1) * 40, 40));
    }
  }
}

// An older batch file would describe pieces that are being replaced. It must therefore be gone
// before piece 1 is touched, and a run that stops at any of these points must leave neither the
// old one nor a new one.
TEST(SplitFileTest, TheOlderBatchFileGoesFirstAndARunThatStopsLeavesNone) {
  const struct {
    const char* name;
    std::function<void(Rig&)> stop;  // arranges how the run stops; none runs to the end
  } cases[] = {
      {"runs to the end", {}},
      {"Cancel when piece 2 cannot be written",
       [](Rig& r) {
         // Each of the four pieces goes out in a single write, so the second write is the whole of
         // piece 2.
         r.files.FailOn(FileOp::Write, 2, 61);
         r.ui.expectMessage(ErrorBoxText("Error 61: Disk full"), kErrorBox, msgbox::kCancel);
       }},
      {"Cancel when the batch text cannot be written",
       [](Rig& r) {
         // Writes 1 to 4 belong to the pieces, which makes the fifth the batch text.
         r.files.FailOn(FileOp::Write, 5, 61);
         r.ui.expectMessage(ErrorBoxText("Error 61: Disk full"), kErrorBox, msgbox::kCancel);
       }},
      {"the program ends in the middle of piece 3",
       [](Rig& r) {
         // The third creation in the folder is piece 3, so the first yield that sees a count of 3
         // falls while that piece is open.
         r.ui.onYield = [&r] {
           if (r.files.Calls(FileOp::CreateInFolder) == 3)
             r.ui.endProgram();
         };
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Prepare(kFourPieces);
    const std::string batch = BatchName(rig.job.BasePath);
    WriteFile(batch, "the batch file of an older split");
    for (int n = 1; n <= 4; ++n)
      WriteFile(PieceName(rig.job.BasePath, n), "an older piece");
    bool goneBeforeThePieces = false;
    // The first yield comes after the older batch file is deleted and before piece 1 is created.
    // Finding the old text still in piece 1 at that moment proves the order of the two steps.
    rig.ui.atYield(
        1, [&] { goneBeforeThePieces = !rig.Exists(batch) && rig.Piece(1) == "an older piece"; });
    if (c.stop)
      c.stop(rig);

    bool ended = false;
    // The end of the program arrives as an exception. It is caught here so that the same checks
    // run for the stopped runs and for the one that finishes.
    try {
      rig.Split();
    } catch (const ProgramEnded&) {
      ended = true;
    }

    EXPECT_TRUE(goneBeforeThePieces);
    EXPECT_EQ(ended, bool(c.stop));
    // Only the run with nothing to stop it may have a batch file at the end, and that is a new
    // one, since the older one was seen to be gone.
    EXPECT_EQ(rig.Exists(batch), !c.stop);
    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::Two));
  }
}

// What the writer throws instead of writing the batch file.
std::string RefusalOf(Rig& rig) {
  // Only a FileError counts as a refusal. ProgramEnded is not caught here, so a run ended from a
  // message box still fails the calling test instead of passing for a refusal.
  try {
    rig.Split();
  } catch (const FileError& failure) {
    return FailureMessage(failure, "(no explanation)");
  }
  // Split returned normally; this text equals none of the expected refusals, so the comparison
  // fails and shows it.
  return "(no refusal)";
}

// The source is changed either between its measuring and the split, or after piece 1 has been
// copied. Both must end in the same refusal, whether the change shows in the length, the
// modification time, the file's identity or a read that ends early.
TEST(SplitFileTest, ASourceThatChangesWhileItIsCutGetsNoBatchFile) {
  const std::string changed =
      "Error 75: Path/File access error\rThe file to split changed while it was being split, so "
      "the pieces do not make it up and no batch file was written; once nothing is changing it, "
      "go back to its name and split it again.";
  // A time long past, so that a rewrite now cannot leave the modification time as it was.
  const auto aWhileAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  const struct {
    const char* name;
    std::function<void(const std::string&)> change;  // at the tenth yield
    // Runs after Prepare has fixed the plan at 200000 bytes and before Split. Cutting the file to
    // 199999 bytes leaves it a single byte short of that plan.
    std::function<void(const std::string&)> before = {};
    int piecesMade = 4;  // the pieces begun before the change was found
  } cases[] = {
#ifndef _WIN32
      // Windows: the split holds the source open against writers, so it cannot change in place.
      {"appended to",
       [](const std::string& path) { std::ofstream(path, std::ios::app) << "more"; }},
      {"rewritten in place, its length kept",
       [](const std::string& path) {
         // Opening with in and out together keeps the contents; out alone would truncate the file
         // and change its length.
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         // Offset 150000 lies in piece 3, which spans 131068 to 196601 and has not been read yet
         // at the tenth yield.
         file.seekp(150000);
         file << "rewritten";
       }},
      // Windows: the source is held open, and wine refuses to rename another file over it.
      {"replaced by another file of the same length and time",
       [&](const std::string& path) {
         WriteFile(path + ".new", ReadFile(path));
         // The time is set after the contents are written, as writing would move it again. With
         // bytes, length and time all equal, only the file's identity tells the two apart.
         std::filesystem::last_write_time(path + ".new", aWhileAgo);
         std::filesystem::rename(path + ".new", path);
       }},
      // A read then ends early; no Retry could make it whole.
      {"cut short in piece 2",
       [](const std::string& path) { std::filesystem::resize_file(path, 100000); },
       {},
       2},
#endif
      {"longer than when its size was measured",
       {},
       [](const std::string& path) { std::ofstream(path, std::ios::app) << "more"; }},
      {"shorter than when its size was measured",
       {},
       [](const std::string& path) { std::filesystem::resize_file(path, 199999); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Prepare(kFourPieces);
    const std::string source = rig.job.SourcePath;
    // Prepare has to come first, because the source must exist before its time can be set back.
    std::filesystem::last_write_time(source, aWhileAgo);
    if (c.before)
      c.before(source);
    // The tenth yield is the last one of piece 1: one at the start, three around creating the
    // piece, then six for its two chunks. Piece 1 is copied by then and piece 2 is not begun.
    if (c.change)
      rig.ui.atYield(10, [&] { c.change(source); });

    EXPECT_EQ(RefusalOf(rig), changed);

    EXPECT_FALSE(rig.Exists(BatchName(rig.job.BasePath)));
    // For the source cut to 100000 bytes, piece 2 needs bytes up to 131067, so its read ends
    // early: pieces 1 and 2 exist, 3 and 4 do not.
    for (int n = 1; n <= 4; ++n)
      EXPECT_EQ(rig.Exists(PieceName(rig.job.BasePath, n)), n <= c.piecesMade) << "piece " << n;
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::One));
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::Two));
  }
}

// Here the source stays as it was and finished pieces are damaged while piece 3 is being made. The
// refusal must name the first piece that is missing or has the wrong length.
TEST(SplitFileTest, ASetThatIsNotWholeAtTheEndGetsNoBatchFile) {
  const std::string again =
      ", so the set of pieces is not whole and no batch file was written; press Finish to split "
      "again.";
  const struct {
    const char* name;
    std::function<void(const std::string&)> change;  // once piece 3 is begun, given the folder
    std::string refusal;
  } cases[] = {
#ifndef _WIN32
      // Windows: the piece being written is held open against removers, so the folder stays.
      {"the output folder deleted and made again",
       [](const std::string& out) {
         std::filesystem::remove_all(out);
         std::filesystem::create_directory(out);
       },
       "Error 53: File not found\rmsie301.001 is gone" + again},
#endif
      {"a piece cut short",
       [](const std::string& out) { std::filesystem::resize_file(out + "/msie301.002", 10); },
       "Error 75: Path/File access error\rmsie301.002 is no longer 65534 bytes long" + again},
      {"a piece grown",
       [](const std::string& out) { std::ofstream(out + "/msie301.002", std::ios::app) << "x"; },
       "Error 75: Path/File access error\rmsie301.002 is no longer 65534 bytes long" + again},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // The pieces get a folder of their own so that deleting it does not take the source along.
    std::filesystem::create_directory(rig.dir / "out");
    rig.Prepare(kFourPieces, "msie301.zip", "out/msie301.");
    bool changed = false;
    rig.ui.onYield = [&] {
      // The count stays at 3 over many yields until piece 4 is created, so the flag keeps the
      // change from being made again at each of them.
      if (!changed && rig.files.Calls(FileOp::CreateInFolder) == 3) {
        changed = true;
        c.change(rig.dir / "out");
      }
    };

    EXPECT_EQ(RefusalOf(rig), c.refusal);

    EXPECT_FALSE(rig.Exists(BatchName(rig.job.BasePath)));
    // The damage is reported only after the last piece: piece 4 is created after the change and
    // must still be there.
    EXPECT_TRUE(rig.Exists(PieceName(rig.job.BasePath, 4)));
  }
}

TEST(SplitFileTest, RetryAfterTheClashIsGoneWritesThePiece) {
  if (testing::RunningUnderWine()) {
    GTEST_SKIP() << "wine keeps a removed name of an open file until the file is closed, so the "
                    "clash cannot go while the source is open; Windows 10 on NTFS (POSIX delete) "
                    "removes the name at once";
  }
  Rig rig;
  rig.Prepare({100, 40, 3, 20}, "data.bin", "backup.");
  std::filesystem::create_hard_link(rig.dir / "data.bin", rig.dir / "backup.002");
  // The link is removed while the box is up, so the retried step finds the name free and can
  // create a new file under it.
  rig.ui.expectMessage(ClashBoxText("backup.002"), kErrorBox, msgbox::kRetry,
                       [&] { std::filesystem::remove(rig.dir / "backup.002"); });

  rig.Split();

  // Removing backup.002 took away one name only; the data must still be whole under the other.
  EXPECT_TRUE(ReadFile(rig.dir / "data.bin") == rig.source);
  EXPECT_TRUE(rig.Piece(1) + rig.Piece(2) + rig.Piece(3) == rig.source);
}

}  // namespace
}  // namespace parvex
