// A failure while the pieces are written: the box at the step it struck, Retry and Cancel.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "split/BatchText.h"
#include "split/FileError.h"
#include "split/Naming.h"
#include "split/SplitFile.h"
#include "support/SplitRig.h"

namespace parvex {
namespace {

using headless::ProgramEnded;
using testing::BarTrace;
using testing::ErrorBoxText;
using testing::kErrorBox;
using testing::kFourPieces;
using testing::Lines;
using testing::Plan;
using Rig = testing::SplitRig;

// Removes each failed attempt: the failing entry, the `attempt - 1` entries before it and the
// `cleanUp` entries after it.
Lines WithoutFailedAttempts(Lines log, std::size_t attempt, std::size_t cleanUp = 0) {
  // Working from the back keeps the indexes of the entries still to be examined valid after an
  // erase.
  for (std::size_t i = log.size(); i-- > 0;) {
    // A failed operation is logged with its error number after an exclamation mark, as in "Write 2
    // @1572817 1572816 !61".
    if (log[i].find(" !") == std::string::npos)
      continue;
    // The attempt must not reach back past the start of the log, or this unsigned subtraction
    // wraps round. With a failure at index 20, an attempt of 3 and a clean-up of 2, entries 18 to
    // 22 go.
    const std::size_t first = i + 1 - attempt;
    log.erase(log.begin() + static_cast<std::ptrdiff_t>(first),
              log.begin() + static_cast<std::ptrdiff_t>(i + 1 + cleanUp));
    // The loop's own decrement then goes on with the entry just before the erased ones.
    i = first;
  }
  return log;
}

// A run without failures gives the reference. Each case then fails one operation, answers Retry,
// and must give the same files and, once the failed attempts are taken out, the same log.
TEST(SplitFileTest, RetryRunsTheFailedOperationAgainAndTheOutputIsAsIfNothingFailed) {
  Rig clean;
  clean.Prepare(kFourPieces);
  clean.Split();

  // Four pieces of 2, 2, 2 and 1 chunks, each in one read and one write: writes 1-4 are the
  // pieces', 5 the batch file's; closes
  // are the source's before opening (1), the pieces' (2-5), the source's (6) and the batch
  // writer's (7, 8). A failed batch file goes before the box: its temporary file is closed and
  // deleted (the clean-up entries).
  const struct {
    const char* name;
    // The short read is set on read 4, the one-chunk last piece: half of 3398 bytes is no whole
    // chunk, so nothing is kept and the same read is made again. Half of an earlier piece would be
    // one whole chunk, 32767 of 65534 bytes, and the retry would log a smaller read.
    std::function<void(FaultyFileTable&)> inject;
    std::string failure;
    // Failures in a row, each of which brings up a box of its own.
    int times;
    // In the batch writer a retry starts again from its first step, so the count grows with the
    // step that fails: closing and creating make 2, the write 3, the flush 4, the second close 5,
    // the rename 6.
    std::size_t attempt;  // log entries of one failed attempt
    bool inBatchWriter;
    // Stays 0 when the temporary file could not be created, as there is then nothing to close and
    // delete.
    std::size_t cleanUp = 0;
  } cases[] = {
      {"disk full on a middle write", [](auto& f) { f.FailOn(FileOp::Write, 3, 61); },
       "Error 61: Disk full", 1, 1, false},
      {"disk full twice running", [](auto& f) { f.FailOn(FileOp::Write, 4, 61, 2); },
       "Error 61: Disk full", 2, 1, false},
      {"a short read", [](auto& f) { f.ShortReadOn(4); }, "Error 62: Input past end of file", 1, 1,
       false},
      {"a piece that cannot be created", [](auto& f) { f.FailOn(FileOp::CreateInFolder, 3, 70); },
       "Error 70: Permission denied", 1, 1, false},
      {"a piece that will not close", [](auto& f) { f.FailOn(FileOp::Close, 3, 57); },
       "Error 57: Device I/O error", 1, 1, false},
      {"the source that will not close", [](auto& f) { f.FailOn(FileOp::Close, 6, 57); },
       "Error 57: Device I/O error", 1, 1, false},
      {"a batch file that cannot be created", [](auto& f) { f.FailOn(FileOp::CreateNew, 1, 70); },
       "Error 70: Permission denied", 1, 2, true},
      {"a batch file write on a full disk", [](auto& f) { f.FailOn(FileOp::Write, 5, 61); },
       "Error 61: Disk full", 1, 3, true, 2},
      {"a batch file that will not reach the disk", [](auto& f) { f.FailOn(FileOp::Flush, 1, 57); },
       "Error 57: Device I/O error", 1, 4, true, 2},
      {"a batch file that will not close", [](auto& f) { f.FailOn(FileOp::Close, 8, 57); },
       "Error 57: Device I/O error", 1, 5, true, 2},
      {"a batch file that cannot take its name", [](auto& f) { f.FailOn(FileOp::Rename, 1, 70); },
       "Error 70: Permission denied", 1, 6, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Prepare(kFourPieces);
    c.inject(rig.files);
    std::string statusAtBox;
    for (int i = 0; i < c.times; ++i) {
      // The caption is read while the box is up, because the writer clears the label at the end of
      // the run.
      rig.ui.expectMessage(ErrorBoxText(c.failure), kErrorBox, msgbox::kRetry,
                           [&] { statusAtBox = rig.window.lblStatus.caption(); });
    }

    rig.Split();

    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    if (c.inBatchWriter) {
      EXPECT_EQ(statusAtBox, "Working on .BAT file.");
    }
    EXPECT_TRUE(rig.Outputs() == clean.Outputs());
    EXPECT_EQ(WithoutFailedAttempts(rig.Log(), c.attempt, c.cleanUp), clean.Log());
  }
}

// Pieces of 98 chunks, in transfers of 48, 48 and 2, and a last of 4 in one.
constexpr Plan kThreeTransfers{3278404, 32767 * 97 + 5, 2, 100000};

// After a failure the whole chunks already moved are kept, and Retry goes on at the first one that
// is not. Bars, output and log positions must all agree on where that is.
TEST(SplitFileTest, AFailurePartWayIsShownAtItsChunkAndRetryTakesUpThere) {
  // The list is shared because the yield handler goes on filling it after this lambda has
  // returned.
  const auto barsAtYields = [](Rig& rig) {
    auto states = std::make_shared<Lines>();
    rig.ui.onYield = [&rig, states] {
      states->push_back(std::to_string(rig.window.prgCurrent.value()) + "/" +
                        std::to_string(rig.window.prgOverall.value()));
    };
    return states;
  };
  Rig clean;
  clean.Prepare(kThreeTransfers);
  const auto cleanBars = barsAtYields(clean);
  clean.Split();

  const struct {
    const char* name;
    std::function<void(FaultyFileTable&)> inject;
    std::string failure;
    // Each chunk counts one step for its read and one for its write. In chunk 50, 49 whole chunks
    // give 98 and the read of the fiftieth makes 99. In chunk 3 of the last piece, the current bar
    // has 2 * 2 = 4 and the overall bar adds the 196 steps of piece 1, giving 200.
    std::string barsAtBox;  // current/overall
    // A failed write is not preceded by a new read: the data is still in hand, so it resumes at
    // 1572817 + 32767 = 1605584 with the remaining 1540049 bytes. After a failed read, the whole
    // chunks that arrived are written first and the next read asks only for the rest.
    Lines afterFailure;     // the log from the failed transfer on
  } cases[] = {
      {"a write that fails in chunk 50",
       [](auto& f) { f.FailPartWayOn(FileOp::Write, 2, 32767 + 10, 61); },
       "Error 61: Disk full",
       "99/99",
       {"Write 2 @1572817 1572816 !61", "Write 2 @1605584 1540049"}},
      {"a read that fails in the last chunk",
       [](auto& f) { f.FailPartWayOn(FileOp::Read, 3, 32767 + 2, 57); },
       "Error 57: Device I/O error",
       "194/194",
       {"Read 1 @3145633 32772 !57", "Write 2 @3145633 32767", "Read 1 @3178400 5",
        "Write 2 @3178400 5"}},
      {"a short read half way through a transfer",
       [](auto& f) { f.ShortReadOn(1); },
       "Error 62: Input past end of file",
       "48/48",
       {"Read 1 @1 1572816 !62", "Write 2 @1 786408", "Read 1 @786409 786408",
        "Write 2 @786409 786408"}},
      {"a read that fails in chunk 3 of the last piece",
       [](auto& f) { f.FailPartWayOn(FileOp::Read, 4, 32767 * 2 + 1, 57); },
       "Error 57: Device I/O error",
       "4/200",
       {"Read 1 @3178405 100000 !57", "Write 2 @1 65534", "Read 1 @3243939 34466",
        "Write 2 @65535 34466"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Prepare(kThreeTransfers);
    c.inject(rig.files);
    const auto bars = barsAtYields(rig);
    std::string barsAtBox;
    rig.ui.expectMessage(ErrorBoxText(c.failure), kErrorBox, msgbox::kRetry, [&] {
      barsAtBox = std::to_string(rig.window.prgCurrent.value()) + "/" +
                  std::to_string(rig.window.prgOverall.value());
    });

    rig.Split();

    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    EXPECT_EQ(barsAtBox, c.barsAtBox);
    // The failure may neither add a yield nor skip or repeat a bar step.
    EXPECT_EQ(*bars, *cleanBars);
    EXPECT_TRUE(rig.Outputs() == clean.Outputs());
    const Lines log = rig.Log();
    const auto failed = std::find(log.begin(), log.end(), c.afterFailure.front());
    // Stops here if the failed entry is not in the log, as the range built below would otherwise
    // start at the end.
    ASSERT_NE(failed, log.end());
    // A log that ends early is compared as far as it goes, without running past its end.
    const auto shown =
        std::min(static_cast<std::ptrdiff_t>(c.afterFailure.size()), log.end() - failed);
    EXPECT_EQ(Lines(failed, failed + shown), c.afterFailure);
  }
}

#ifndef _WIN32
// Only POSIX tables copy inside the system; elsewhere CopyRange says false and nothing changes.
// The log of a buffered run as a run that copies inside the system makes it: each chunk's read
// and the write that follows it become one copy at the read's place.
Lines AsCopiedInsideTheSystem(const Lines& log) {
  Lines copied;
  std::string pendingRead;
  for (const std::string& entry : log) {
    // Held back until its write turns up; a read that no write follows would be missing from the
    // result.
    if (entry.starts_with("Read 1 @")) {
      pendingRead = entry;
      continue;
    }
    if (!pendingRead.empty() && entry.starts_with("Write 2 @")) {
      // From "Read 1 @1 65534" this takes "1 @1", dropping the length, which the write's part
      // supplies. With "Write 2 @1 65534" the entry becomes "CopyRange 1 @1 2 @1 65534".
      const std::string from = pendingRead.substr(5, pendingRead.rfind(' ') - 5);
      copied.push_back("CopyRange " + from + " " + entry.substr(6));
      pendingRead.clear();
      continue;
    }
    // The batch file's write also starts with "Write 2 @", but no read is pending then, so it
    // passes through unchanged.
    copied.push_back(entry);
  }
  return copied;
}

// The same plan is run once through a buffer and once with copying in the system. Apart from the
// read and write pairs in the log, nothing may differ, including the number of yields and the
// values the bars pass through.
TEST(SplitFileTest, CopiedInsideTheSystemTheStepsAndTheOutputAreThoseOfReadAndWrite) {
  Rig buffered;
  buffered.Prepare(kFourPieces);
  const BarTrace bufferedCurrent(buffered.window.prgCurrent);
  const BarTrace bufferedOverall(buffered.window.prgOverall);
  buffered.Split();

  Rig copying;
  copying.files.CopyInsideTheSystem(true);
  copying.Prepare(kFourPieces);
  const BarTrace current(copying.window.prgCurrent);
  const BarTrace overall(copying.window.prgOverall);
  copying.Split();

  EXPECT_TRUE(copying.Outputs() == buffered.Outputs());
  EXPECT_EQ(copying.Log(), AsCopiedInsideTheSystem(buffered.Log()));
  EXPECT_EQ(copying.ui.yieldCount(), buffered.ui.yieldCount());
  EXPECT_EQ(current.Runs(), bufferedCurrent.Runs());
  EXPECT_EQ(overall.Runs(), bufferedOverall.Runs());
}

TEST(SplitFileTest, RetryAfterAFailedCopyCopiesTheChunkAgain) {
  Rig clean;
  clean.files.CopyInsideTheSystem(true);
  clean.Prepare(kFourPieces);
  clean.Split();

  const struct {
    int number;
    std::string failure;
  } cases[] = {{61, "Error 61: Disk full"}, {57, "Error 57: Device I/O error"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    Rig rig;
    rig.files.CopyInsideTheSystem(true);
    rig.Prepare(kFourPieces);
    // Each piece is copied in one call, so the third copy is piece 3.
    rig.files.FailOn(FileOp::CopyRange, 3, c.number);
    rig.ui.expectMessage(ErrorBoxText(c.failure), kErrorBox, msgbox::kRetry);

    rig.Split();

    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    EXPECT_TRUE(rig.Outputs() == clean.Outputs());
    EXPECT_EQ(WithoutFailedAttempts(rig.Log(), 1), clean.Log());
  }
}
#endif

// Cancel keeps what had been written by then, even part of a piece, but no batch file and no
// temporary file.
TEST(SplitFileTest, CancelInTheErrorBoxEndsWithTheEarlierPiecesAndNoBatchFile) {
  const struct {
    const char* name;
    std::function<void(FaultyFileTable&)> inject;
    std::string failure;
    std::vector<std::size_t> pieceSizes;  // what is on disk afterwards
  } cases[] = {
      {"second chunk of piece 2",
       [](auto& f) { f.FailPartWayOn(FileOp::Write, 2, 32767, 61); },
       "Error 61: Disk full",
       {65534, 32767}},
      {"batch file",
       [](auto& f) { f.FailOn(FileOp::CreateNew, 1, 70); },
       "Error 70: Permission denied",
       {65534, 65534, 65534, 3398}},
      {"batch file written, not renamed into place",
       [](auto& f) { f.FailOn(FileOp::Rename, 1, 70); },
       "Error 70: Permission denied",
       {65534, 65534, 65534, 3398}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Prepare(kFourPieces);
    c.inject(rig.files);
    rig.ui.expectMessage(ErrorBoxText(c.failure), kErrorBox, msgbox::kCancel);

    EXPECT_THROW(rig.Split(), ProgramEnded);

    std::string written;
    // With the failure 32767 bytes into write 2, piece 2 stays on disk with its first chunk only.
    for (std::size_t n = 1; n <= c.pieceSizes.size(); ++n) {
      const std::string piece = rig.Piece(static_cast<std::int64_t>(n));
      EXPECT_EQ(piece.size(), c.pieceSizes[n - 1]) << "piece " << n;
      written += piece;
    }
    // What was written, joined in order, must be the beginning of the source, so a partial piece
    // may hold no stray bytes.
    EXPECT_TRUE(rig.source.starts_with(written));
    EXPECT_FALSE(rig.Exists(PieceName(rig.job.BasePath, std::int64_t(c.pieceSizes.size()) + 1)));
    EXPECT_FALSE(rig.Exists(BatchName(rig.job.BasePath)));
    // The batch text is first written under this temporary name. It matters most when the rename
    // fails, since the file is complete by then and must still be removed.
    EXPECT_FALSE(rig.Exists(rig.job.BasePath + "$$$"));
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::One));
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::Two));
  }
}

}  // namespace
}  // namespace parvex
