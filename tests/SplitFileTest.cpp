// The pieces and the batch file a split leaves, and the bars, status and pointer the person sees.
#include <algorithm>
#include <cstdint>
#include <fstream>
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
using testing::kFourPieces;
using testing::kWorkedExample;
using testing::Lines;
using testing::Names;
using testing::Plan;
using testing::ReadFile;
using testing::WriteFile;
using Rig = testing::SplitRig;

TEST(SplitFileTest, PiecesLaidEndToEndAreTheSource) {
  const struct {
    const char* name;
    Plan plan;
  } cases[] = {
      {"three 3.5-inch pieces", kWorkedExample},
      {"one byte more than a disk", {1457665, 1457664, 2, 1}},
      {"pieces of three transfers", {3278404, 32767 * 97 + 5, 2, 100000}},
      {"pieces a multiple of the chunk", {65534 * 2 + 100, 65534, 3, 100}},
      {"last piece as large as the others", {65534 * 3, 65534, 3, 65534}},
      {"one chunk and one byte", {32768, 32767, 2, 1}},
      {"pieces smaller than a chunk", {100, 30, 4, 10}},
      {"four-digit piece numbers", {1001, 1, 1001, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(std::int64_t{c.plan.count - 1} * c.plan.pieceSize + c.plan.last, c.plan.fileSize);
    Rig rig;
    rig.Prepare(c.plan);
    // Older, longer files under the last piece's and the batch file's names are replaced whole.
    const std::string stale(std::size_t(c.plan.pieceSize) + 5000, 'x');
    std::ofstream(PieceName(rig.job.BasePath, c.plan.count), std::ios::binary) << stale;
    std::ofstream(BatchName(rig.job.BasePath), std::ios::binary) << stale;

    rig.Split();

    std::string joined;
    for (std::int32_t n = 1; n <= c.plan.count; ++n) {
      const std::string piece = rig.Piece(n);
      ASSERT_EQ(piece.size(), std::size_t(n < c.plan.count ? c.plan.pieceSize : c.plan.last))
          << "piece " << n;
      joined += piece;
    }
    EXPECT_TRUE(joined == rig.source);
    EXPECT_FALSE(rig.Exists(PieceName(rig.job.BasePath, c.plan.count + 1)));
    EXPECT_EQ(rig.Batch(),
              RecombineBatchText(BatchForm::Windows95, "msie301.", "msie301.zip", c.plan.count));
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::One));
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::Two));
    // At most 48 chunks move in one transfer, whatever the piece's size.
    for (const std::string& entry : rig.files.Log()) {
      if (entry.starts_with("Read ") || entry.starts_with("Write ")) {
        const long size = std::stol(entry.substr(entry.rfind(' ') + 1));
        ASSERT_TRUE(size >= 1 && size <= 48 * 32767) << entry;
      }
    }
  }
}

TEST(SplitFileTest, WorkedExampleShowsItsProgress) {
  Rig rig;
  rig.Prepare(kWorkedExample);
  SplitTestWindow& w = rig.window;
  w.prgCurrent.setMax(7);
  w.prgCurrent.setValue(5);
  w.prgOverall.setMax(7);
  w.prgOverall.setValue(5);
  w.lblStatus.setCaption("Ready");
  const BarTrace current(w.prgCurrent);
  const BarTrace overall(w.prgOverall);
  Lines shown;
  w.lblStatus.viewUpdate = [&] { shown.push_back("status " + w.lblStatus.caption()); };
  w.viewUpdate = [&] { shown.push_back("pointer " + std::to_string(w.mousePointer())); };

  rig.Split();

  EXPECT_EQ(current.Runs(), (Lines{"90:5", "90:0-90", "90:0-90", "90:0", "6:0-6"}));
  EXPECT_EQ(overall.Runs(), (Lines{"186:5", "186:0-186"}));
  EXPECT_EQ(shown, (Lines{"pointer 13", "status Working on file 1 of 3.",
                          "status Working on file 2 of 3.", "status Working on file 3 of 3.",
                          "status Working on .BAT file.", "pointer 0", "status "}));
  const Lines log = rig.Log();
  const auto lastRead = std::find_if(log.rbegin(), log.rend(),
                                     [](const std::string& e) { return e.starts_with("Read "); });
  ASSERT_NE(lastRead, log.rend());
  // Piece 3 whole in one read, its last chunk ending with byte 3000000.
  EXPECT_EQ(*lastRead, "Read 1 @2915329 84672");
  EXPECT_EQ(rig.Piece(3).back(), rig.source.back());
}

TEST(SplitFileTest, EveryTransferIsFollowedByAYieldAndTheBarsNeverRunAheadOfTheBytes) {
  Rig rig;
  rig.Prepare({3278404, 32767 * 97 + 5, 2, 100000});
  struct Mark {
    std::size_t logSize;
    std::int64_t overall;
    int pointer;
  };
  std::vector<Mark> marks;
  rig.ui.onYield = [&] {
    marks.push_back(
        {rig.files.Log().size(), rig.window.prgOverall.value(), rig.window.mousePointer()});
  };

  rig.Split();

  // The pieces' part of the log, up to the closing of the source. A transfer starts at a chunk,
  // so a write of s bytes puts ceil(s / 32767) chunks in the piece, a read's and a write's step
  // each.
  const Lines log = rig.files.Log();
  const auto sourceClosed = std::find(log.rbegin(), log.rend(), "Close 1");
  ASSERT_NE(sourceClosed, log.rend());
  const std::size_t piecesEnd = static_cast<std::size_t>(log.rend() - sourceClosed);
  std::vector<std::int64_t> movedAfter(piecesEnd + 1, 0);
  int transfers = 0;
  for (std::size_t i = 0; i < piecesEnd; ++i) {
    movedAfter[i + 1] = movedAfter[i];
    if (!log[i].starts_with("Read ") && !log[i].starts_with("Write "))
      continue;
    ++transfers;
    ASSERT_TRUE(
        std::any_of(marks.begin(), marks.end(),
                    [&](const Mark& m) { return m.logSize == i + 1; }) ||
        (i + 1 < piecesEnd && log[i].starts_with("Read ") && log[i + 1].starts_with("Write ")))
        << "no yield after " << log[i];
    if (log[i].starts_with("Write ")) {
      const std::int64_t size = std::stoll(log[i].substr(log[i].rfind(' ') + 1));
      movedAfter[i + 1] += 2 * ((size + 32766) / 32767);
    }
  }
  // Pieces of 98 and 4 chunks: 48, 48 and 2, then 4, one read and one write each.
  EXPECT_EQ(transfers, 8);
  for (const Mark& mark : marks) {
    EXPECT_EQ(mark.pointer, kPointerHourglass);
    if (mark.logSize <= piecesEnd) {
      EXPECT_LE(mark.overall, movedAfter[mark.logSize]);
    }
  }
  EXPECT_EQ(rig.window.prgOverall.value(), rig.window.prgOverall.max());
  EXPECT_EQ(movedAfter[piecesEnd], rig.window.prgOverall.max());
}

// The bars as the person sees them at every yield, "current/overall": a state held over k yields
// in a row is written "c/o*k", a run of yields that each move both bars one step "c/o-c'/o'".
// Written out from a run of the chunk-by-chunk writer: how the bytes move must not change it.
TEST(SplitFileTest, TheBarsStandAtTheSameStepsAtEveryYield) {
  const struct {
    const char* name;
    Plan plan;
    const char* yields;
  } cases[] = {
      {"pieces of two chunks and a last of one", kFourPieces,
       "0/0*4 1/1-2/2 2/2*2 3/3-4/4 0/4*3 1/5-2/6 2/6*2 3/7-4/8 0/8*3 1/9-2/10 2/10*2 3/11-4/12 "
       "0/12*5 1/13-2/14"},
      {"pieces smaller than a chunk",
       {100, 30, 4, 10},
       "0/0*6 1/1-2/2 0/2*5 1/3-2/4 0/4*5 1/5-2/6 0/6*5 1/7-2/8"},
      {"pieces of three chunks",
       {98301 * 2 + 5000, 98301, 3, 5000},
       "0/0*4 1/1-4/4 4/4*2 5/5-6/6 0/6*3 1/7-4/10 4/10*2 5/11-6/12 0/12*5 1/13-2/14"},
      {"pieces of fifty chunks, the last of forty-nine",
       {32767 * 99 - 7, 32767 * 50, 2, 32767 * 49 - 7},
       "0/0*4 1/1-98/98 98/98*2 99/99-100/100 0/100*3 1/101-96/196 96/196*2 97/197-98/198"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Prepare(c.plan);
    struct State {
      std::int64_t current;
      std::int64_t overall;
    };
    std::vector<State> states;
    rig.ui.onYield = [&] {
      states.push_back({rig.window.prgCurrent.value(), rig.window.prgOverall.value()});
    };

    rig.Split();

    const auto text = [](const State& s) {
      return std::to_string(s.current) + "/" + std::to_string(s.overall);
    };
    std::string shown;
    for (std::size_t i = 0; i < states.size();) {
      std::size_t j = i + 1;
      if (!shown.empty())
        shown += ' ';
      shown += text(states[i]);
      if (j < states.size() && states[j].current == states[i].current &&
          states[j].overall == states[i].overall) {
        while (j < states.size() && states[j].current == states[i].current &&
               states[j].overall == states[i].overall)
          ++j;
        shown += "*" + std::to_string(j - i);
      } else if (j < states.size() && states[j].current == states[i].current + 1 &&
                 states[j].overall == states[i].overall + 1) {
        while (j < states.size() && states[j].current == states[j - 1].current + 1 &&
               states[j].overall == states[j - 1].overall + 1)
          ++j;
        shown += "-" + text(states[j - 1]);
      }
      i = j;
    }
    EXPECT_EQ(shown, c.yields);
  }
}

TEST(SplitFileTest, BatchFileHoldsTheCopyLineInEitherForm) {
  const std::string lines =
      "@Echo off\r\nEcho Created with Parvex.\r\nEcho.\r\nEcho Reading source files...\r\n";
  const std::string ending = "\r\nEcho.\r\nEcho Finished writing msie301.zip\r\nPAUSE";
  const struct {
    bool msDos;
    std::string copy;
  } cases[] = {
      {false, "copy /b \"msie301.001\" + \"msie301.002\" + \"msie301.003\" \"msie301.zip\""},
      {true, "copy /b msie301.001 + msie301.002 + msie301.003 msie301.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.msDos ? "MS-DOS" : "Windows 95");
    Rig rig;
    if (c.msDos)
      rig.job.Form = BatchForm::MsDos;
    rig.job.SourcePath = "/downloads/msie301.zip";
    rig.job.PieceCount = 3;
    WriteFile(rig.dir / "msie301.BAT", std::string(500, 'x'));
    std::string shownStatus;
    rig.window.lblStatus.viewUpdate = [&] { shownStatus = rig.window.lblStatus.caption(); };

    WriteRecombineBatch(rig.session, rig.window.host, rig.job, rig.dir / "msie301.");

    EXPECT_EQ(ReadFile(rig.dir / "msie301.BAT"), lines + c.copy + ending);
    EXPECT_EQ(ReadFile(rig.dir / "msie301.BAT").size(), c.msDos ? 183u : 191u);
    EXPECT_EQ(shownStatus, "Working on .BAT file.");
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::Two));
  }
}

// Enough pieces for a batch text of two blocks; the batch writer alone is run for them, as it
// reads none of the pieces.
constexpr std::int32_t kLongBatchPieces = 6000;

void WriteLongBatch(Rig& rig) {
  rig.Prepare({1, 1, 1, 1});
  rig.job.PieceCount = kLongBatchPieces;
  WriteRecombineBatch(rig.session, rig.window.host, rig.job, rig.job.BasePath);
}

// A batch text of more than one block reaches the file block after block, with the same bytes.
TEST(SplitFileTest, ALongBatchTextIsWrittenInBlocksWithTheSameBytes) {
  Rig rig;
  WriteLongBatch(rig);

  const std::string batch = rig.Batch();
  EXPECT_EQ(batch,
            RecombineBatchText(BatchForm::Windows95, "msie301.", "msie301.zip", kLongBatchPieces));
  Lines batchWrites;
  for (const std::string& entry : rig.Log()) {
    if (entry.starts_with("Write 2 @"))
      batchWrites.push_back(entry);
  }
  ASSERT_GE(batchWrites.size(), 2u);
  std::size_t position = 1;
  for (const std::string& entry : batchWrites) {
    EXPECT_TRUE(entry.starts_with("Write 2 @" + std::to_string(position) + " ")) << entry;
    position += std::stoul(entry.substr(entry.rfind(' ') + 1));
  }
  EXPECT_EQ(position, batch.size() + 1);
}

// A batch file of thousands of pieces lets the window repaint between its blocks; the program
// ending in one of those yields leaves no half-written batch file behind.
TEST(SplitFileTest, ALongBatchFileYieldsBetweenItsBlocksAndAnEndMeanwhileLeavesNone) {
  for (const bool endWhileWritten : {false, true}) {
    SCOPED_TRACE(endWhileWritten ? "the program ends while it is written" : "runs to the end");
    Rig rig;
    int yieldsInTheBatch = 0;
    bool batchNameSeenUnfinished = false;
    rig.ui.onYield = [&] {
      if (rig.window.lblStatus.caption() != "Working on .BAT file.")
        return;
      ++yieldsInTheBatch;
      batchNameSeenUnfinished |= rig.Exists(BatchName(rig.job.BasePath));
      if (endWhileWritten)
        rig.ui.endProgram();
    };

    bool ended = false;
    try {
      WriteLongBatch(rig);
    } catch (const ProgramEnded&) {
      ended = true;
    }

    EXPECT_EQ(ended, endWhileWritten);
    EXPECT_GE(yieldsInTheBatch, 1);
    // Until it is whole, the batch file is written under another name, which an end removes.
    EXPECT_FALSE(batchNameSeenUnfinished);
    EXPECT_FALSE(rig.Exists(rig.job.BasePath + "$$$"));
    EXPECT_EQ(rig.Exists(BatchName(rig.job.BasePath)), !endWhileWritten);
    EXPECT_EQ(Names(rig.dir),
              endWhileWritten ? Lines{"msie301.zip"} : (Lines{"msie301.BAT", "msie301.zip"}));
  }
}

}  // namespace
}  // namespace parvex
