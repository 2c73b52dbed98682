// The piece writer's steps, in order, as its design lists them.
#include <algorithm>
#include <cstdint>
#include <iterator>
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

using testing::BlankDisk;
using testing::kFourPieces;
using testing::kNextDisk;
using testing::kNextDiskBox;
using testing::Lines;
using testing::Plan;
using testing::WriteFile;
using Rig = testing::SplitRig;

// Everything the writer does that the person or the disk sees, in order: file operations, yields,
// every setting of a bar ("current 90/0": its Max and Value after the setting), status texts,
// pointers and message boxes.
class StepTrace {
 public:
  explicit StepTrace(Rig& rig) : rig_(rig) {
    SplitTestWindow& w = rig.window;
    rig.ui.onYield = [this] { Add("yield"); };
    w.prgCurrent.viewUpdate = [this, &w] { Add("current " + Figures(w.prgCurrent)); };
    w.prgOverall.viewUpdate = [this, &w] { Add("overall " + Figures(w.prgOverall)); };
    w.lblStatus.viewUpdate = [this, &w] { Add("status " + w.lblStatus.caption()); };
    w.viewUpdate = [this, &w] { Add("pointer " + std::to_string(w.mousePointer())); };
  }

  void Add(const std::string& event) {
    TakeOperations();
    events_.push_back(event);
  }

  // The events, with the two bar settings that stand together between other events in one order,
  // as that order is free.
  Lines Events() {
    TakeOperations();
    return InBarOrder(events_);
  }

  static Lines InBarOrder(Lines events) {
    auto isBar = [](const std::string& e) {
      return e.starts_with("current ") || e.starts_with("overall ");
    };
    for (auto run = events.begin(); run != events.end();) {
      auto end = std::find_if_not(run, events.end(), isBar);
      std::sort(run, end);
      run = end == events.end() ? end : std::next(end);
    }
    return events;
  }

 private:
  static std::string Figures(const ProgressBar& bar) {
    return std::to_string(bar.max()) + "/" + std::to_string(bar.value());
  }
  void TakeOperations() {
    const Lines log = rig_.Log();
    for (; taken_ < log.size(); ++taken_)
      events_.push_back(log[taken_]);
  }

  Rig& rig_;
  std::size_t taken_ = 0;
  Lines events_;
};

// The chunks of one piece, by their sizes, and the batch text of a plan, written out by hand.
using Chunks = std::vector<std::int32_t>;

std::string Win95BatchOf(const std::string& copyLine) {
  return "@Echo off\r\nEcho Created with Parvex.\r\nEcho.\r\nEcho Reading source files...\r\n" +
         copyLine + "\r\nEcho.\r\nEcho Finished writing msie301.zip\r\nPAUSE";
}

// The writer's steps as its design lists them for one plan of at most nine pieces, to compare
// the trace with.
class StepList {
 public:
  struct Figures {
    Plan plan;
    Chunks full;  // of every piece but the last
    Chunks last;
    std::string batch;
  };

  StepList(const Figures& figures, std::int64_t currentMax, std::int64_t currentValue,
           std::int64_t overallMax, std::int64_t overallValue, bool direct, bool olderBatch)
      : plan_(figures.plan),
        current_{currentMax, currentValue},
        overall_{overallMax, overallValue} {
    const Chunks& full = figures.full;
    const Chunks& last = figures.last;
    const std::int64_t fullCount = std::int64_t(full.size());
    const std::int64_t lastCount = std::int64_t(last.size());
    Add("pointer 13");
    Add("Close 1");
    Add("OpenForReading 1 msie301.zip");
    // The older batch file describes pieces about to be replaced.
    if (olderBatch)
      Add("Delete msie301.BAT");
    Add("yield");
    SetCurrent(2 * fullCount, current_.value);
    SetCurrent(current_.max, 0);
    SetOverall(2 * (lastCount + fullCount * (plan_.count - 1)), overall_.value);
    SetOverall(overall_.max, 0);
    for (std::int32_t n = 1; n < plan_.count; ++n) {
      Add("yield");
      Add("status " + StatusOf(n));
      Add("yield");
      Create(n, direct);
      Add("yield");
      Transfers(n, full);
      // A piece on a disk that leaves the drive is synced before it is closed.
      if (direct)
        Add("Sync 2");
      Add("Close 2");
      SetCurrent(current_.max, 0);
      if (direct)
        Add("box " + kNextDisk);
    }
    Add("yield");
    Add("status " + StatusOf(plan_.count));
    SetCurrent(2 * lastCount, current_.value);
    SetCurrent(current_.max, 0);
    Add("yield");
    Create(plan_.count, direct);
    Add("yield");
    Transfers(plan_.count, last);
    if (direct)
      Add("Sync 2");
    Add("Close 2");
    Add("Close 1");
    Add("status Working on .BAT file.");
    Add("Close 2");
    // Written under a temporary name, on the disk, then renamed into place.
    Add("CreateNew 2 msie301.$$$");
    Add("Write 2 @1 " + std::to_string(figures.batch.size()));
    Add(direct ? "Sync 2" : "Flush 2");
    Add("Close 2");
    Add("Rename msie301.$$$ msie301.BAT");
    Add("pointer 0");
    Add("status ");
  }

  Lines Events() const { return StepTrace::InBarOrder(events_); }

 private:
  struct Bar {
    std::int64_t max;
    std::int64_t value;
  };

  void Add(const std::string& event) { events_.push_back(event); }
  // Into a folder, a piece is made by its name in the folder, held from the first piece on; on
  // disks, by its whole name.
  void Create(std::int32_t n, bool direct) {
    if (!direct && n == 1)
      Add("OpenFolder ");
    Add(std::string(direct ? "CreateOrReplace" : "CreateInFolder") + " 2 msie301.00" +
        std::to_string(n));
  }
  void SetCurrent(std::int64_t max, std::int64_t value) {
    current_ = {max, value};
    Add("current " + std::to_string(max) + "/" + std::to_string(value));
  }
  void SetOverall(std::int64_t max, std::int64_t value) {
    overall_ = {max, value};
    Add("overall " + std::to_string(max) + "/" + std::to_string(value));
  }
  std::string StatusOf(std::int32_t n) const {
    return "Working on file " + std::to_string(n) + " of " + std::to_string(plan_.count) + ".";
  }
  void Advance() {
    SetCurrent(current_.max, current_.value + 1);
    SetOverall(overall_.max, overall_.value + 1);
  }
  void Step() {
    Advance();
    Add("yield");
  }
  // The chunks go in one read and one write of the whole piece, then the bars take their steps,
  // a read's and a write's a chunk, each with its yield, two more yields before the last chunk.
  void Transfers(std::int32_t n, const Chunks& chunks) {
    std::int64_t size = 0;
    for (std::int32_t chunk : chunks)
      size += chunk;
    const std::int64_t from = std::int64_t{n - 1} * plan_.pieceSize + 1;
    Add("Read 1 @" + std::to_string(from) + " " + std::to_string(size));
    Add("Write 2 @1 " + std::to_string(size));
    for (std::size_t c = 0; c < chunks.size(); ++c) {
      if (c + 1 == chunks.size()) {
        Add("yield");
        Add("yield");
      }
      Step();
      Step();
    }
  }

  Plan plan_;
  Bar current_;
  Bar overall_;
  Lines events_;
};

TEST(SplitFileTest, TheWriterTakesExactlyItsListedStepsWithEveryYield) {
  const std::string four = Win95BatchOf(
      "copy /b \"msie301.001\" + \"msie301.002\" + \"msie301.003\" + \"msie301.004\" "
      "\"msie301.zip\"");
  const std::string three =
      Win95BatchOf("copy /b \"msie301.001\" + \"msie301.002\" + \"msie301.003\" \"msie301.zip\"");
  const std::string two = Win95BatchOf("copy /b \"msie301.001\" + \"msie301.002\" \"msie301.zip\"");
  const struct {
    const char* name;
    StepList::Figures figures;
    bool direct;
    bool olderBatch = false;
  } cases[] = {
      {"pieces of two chunks and a last of one",
       {kFourPieces, {32767, 32767}, {3398}, four},
       false},
      {"pieces smaller than a chunk, over an older set",
       {{100, 30, 4, 10}, {30}, {10}, four},
       false,
       true},
      {"every piece full, a multiple of the chunk",
       {{65534 * 3, 65534, 3, 65534}, {32767, 32767}, {32767, 32767}, three},
       false},
      {"direct to disks", {{70000, 40000, 2, 30000}, {32767, 7233}, {30000}, two}, true},
      {"direct to disks, three disks",
       {{110000, 40000, 3, 30000}, {32767, 7233}, {30000}, three},
       true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Plan& plan = c.figures.plan;
    Rig rig;
    rig.Prepare(plan);
    if (c.olderBatch)
      WriteFile(BatchName(rig.job.BasePath), "an older batch file");
    // The bars and the label hold what an earlier run left.
    rig.window.prgCurrent.setMax(7);
    rig.window.prgCurrent.setValue(5);
    rig.window.prgOverall.setMax(9);
    rig.window.prgOverall.setValue(9);
    rig.window.lblStatus.setCaption("Ready");
    StepTrace trace(rig);
    if (c.direct) {
      rig.desktop.drives.addDrive(rig.dir.path(), {});
      rig.job.Drive = rig.dir.path();
      rig.job.DirectToDisk = true;
      for (int disk = 1; disk < plan.count; ++disk) {
        rig.ui.expectMessage(kNextDisk, kNextDiskBox, msgbox::kOk, [&] {
          trace.Add("box " + kNextDisk);
          rig.desktop.drives.setDisk(rig.dir.path(), BlankDisk(std::uint64_t(plan.pieceSize)));
        });
      }
    }

    rig.Split();

    const Lines expected = StepList(c.figures, 7, 5, 9, 9, c.direct, c.olderBatch).Events();
    const Lines actual = trace.Events();
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(actual[i], expected[i]) << "step " << i;
    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    EXPECT_EQ(rig.Batch(), c.figures.batch);
  }
}

}  // namespace
}  // namespace parvex
