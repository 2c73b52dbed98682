#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessServices.h"
#include "split/BatchText.h"
#include "split/FileError.h"
#include "split/HostFileTable.h"
#include "split/Naming.h"
#include "split/Session.h"
#include "split/SplitFile.h"
#include "support/FaultyFileTable.h"
#include "support/HostNames.h"
#include "support/SplitTestWindow.h"
#include "support/TempFolder.h"

namespace parvex {
namespace {

using headless::HeadlessToolkit;
using headless::ProgramEnded;
using testing::PathOf;
using testing::PatternBytes;
using testing::ReadFile;
using testing::TempFolder;
using testing::Utf8Of;
using testing::WriteFile;
using Lines = std::vector<std::string>;

constexpr int kErrorBox = 53;
constexpr int kNextDiskBox = 49;
const std::string kNextDisk = "Please insert the next disk.";
const std::string kWontWork =
    "This disk won't work.  Try another... (add a more descriptive error message!)";

std::string ErrorBoxText(const std::string& failure) {
  return failure + "\rSorry, error trapping is not complete yet.";
}

// The writer's box for an output name that is the file being split.
std::string ClashBoxText(const std::string& name) {
  return "Error 58: File already exists\r" + name +
         " is the file being split under another name; remove or rename that name and press "
         "Retry.";
}

// Names of everything in a folder, sorted.
Lines Names(const TempFolder& folder) {
  Lines names;
  for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder.path()))) {
    names.push_back(Utf8Of(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

DiskFreeSpace BlankDisk(std::uint64_t bytes) {
  return {1, 1, bytes, bytes};
}

// A headless toolkit that also lets the test look around at every yield.
class WatchedToolkit : public HeadlessToolkit {
 public:
  void yield() override {
    HeadlessToolkit::yield();
    if (onYield)
      onYield();
  }
  std::function<void()> onYield;
};

struct Plan {
  std::int32_t fileSize;
  std::int32_t pieceSize;
  std::int32_t count;
  std::int32_t last;
};

constexpr Plan kWorkedExample{3000000, 1457664, 3, 84672};
// Two chunks a piece, one for the last: small enough to count every operation.
constexpr Plan kFourPieces{200000, 65534, 4, 3398};

// What one split runs with: a toolkit, real files behind a double that can fail, the job and a
// window, all in a folder of its own.
struct Rig {
  Rig() { CloseFilesAtEnd(session); }

  void Prepare(const Plan& plan, const std::string& sourceName = "msie301.zip",
               const std::string& base = "msie301.") {
    source = PatternBytes(plan.fileSize);
    WriteFile(dir / sourceName, source);
    job.SourcePath = dir / sourceName;
    job.BasePath = dir / base;
    job.FileSize = plan.fileSize;
    job.PieceSize = plan.pieceSize;
    job.PieceCount = plan.count;
    job.LastPieceSize = plan.last;
  }

  void Split() {
    SplitFile(session, window.controls(), job.SourcePath, job.BasePath, job.PieceSize,
              job.PieceCount, job.LastPieceSize);
  }

  std::string Piece(std::int64_t n) const { return ReadFile(PieceName(job.BasePath, n)); }
  std::string Batch() const { return ReadFile(BatchName(job.BasePath)); }
  bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

  // The double's log without the folder, so that runs in two folders compare.
  Lines Log() const {
    Lines log = files.Log();
    const std::string prefix = dir.path() + "/";
    for (std::string& entry : log) {
      for (auto at = entry.find(prefix); at != std::string::npos; at = entry.find(prefix)) {
        entry.erase(at, prefix.size());
      }
    }
    return log;
  }

  // Every file in the folder with its bytes.
  std::vector<std::pair<std::string, std::string>> Outputs() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (const std::string& name : Names(dir))
      all.emplace_back(name, ReadFile(dir / name));
    return all;
  }

  WatchedToolkit ui;
  headless::HeadlessDesktop desktop;
  HostFileTable disk;
  FaultyFileTable files{disk};
  SplitJob job;
  Session session{desktop.services(ui), files, job};
  SplitTestWindow window{ui};
  TempFolder dir;
  std::string source;
};

// The states a bar went through, a run of single steps written as "max:first-last".
class BarTrace {
 public:
  explicit BarTrace(ProgressBar& bar) : bar_(bar) {
    bar_.viewUpdate = [this] {
      const State now{bar_.max(), bar_.value()};
      if (states_.empty() || states_.back() != now)
        states_.push_back(now);
    };
  }

  Lines Runs() const {
    Lines runs;
    for (std::size_t i = 0; i < states_.size();) {
      std::size_t j = i;
      while (j + 1 < states_.size() && states_[j + 1].max == states_[i].max &&
             states_[j + 1].value == states_[j].value + 1) {
        ++j;
      }
      std::string run = std::to_string(states_[i].max) + ":" + std::to_string(states_[i].value);
      if (j > i)
        run += "-" + std::to_string(states_[j].value);
      runs.push_back(run);
      i = j + 1;
    }
    return runs;
  }

 private:
  struct State {
    std::int64_t max;
    std::int64_t value;
    bool operator==(const State&) const = default;
  };
  ProgressBar& bar_;
  std::vector<State> states_;
};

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
      rig.window.drvDirect.setDrive(rig.dir.path());
      rig.window.optDirect.select();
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
      rig.window.optDOS.select();
    WriteFile(rig.dir / "msie301.BAT", std::string(500, 'x'));
    std::string shownStatus;
    rig.window.lblStatus.viewUpdate = [&] { shownStatus = rig.window.lblStatus.caption(); };

    WriteRecombineBatch(rig.session, rig.window.controls(), rig.dir / "msie301.",
                        "/downloads/msie301.zip", 3);

    EXPECT_EQ(ReadFile(rig.dir / "msie301.BAT"), lines + c.copy + ending);
    EXPECT_EQ(ReadFile(rig.dir / "msie301.BAT").size(), c.msDos ? 183u : 191u);
    EXPECT_EQ(shownStatus, "Working on .BAT file.");
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::Two));
  }
}

// Removes each failed attempt: the failing entry, the `attempt - 1` entries before it and the
// `cleanUp` entries after it.
Lines WithoutFailedAttempts(Lines log, std::size_t attempt, std::size_t cleanUp = 0) {
  for (std::size_t i = log.size(); i-- > 0;) {
    if (log[i].find(" !") == std::string::npos)
      continue;
    const std::size_t first = i + 1 - attempt;
    log.erase(log.begin() + static_cast<std::ptrdiff_t>(first),
              log.begin() + static_cast<std::ptrdiff_t>(i + 1 + cleanUp));
    i = first;
  }
  return log;
}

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
    std::function<void(FaultyFileTable&)> inject;
    std::string failure;
    int times;
    std::size_t attempt;  // log entries of one failed attempt
    bool inBatchWriter;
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

TEST(SplitFileTest, AFailurePartWayIsShownAtItsChunkAndRetryTakesUpThere) {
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
    std::string barsAtBox;  // current/overall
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
    EXPECT_EQ(*bars, *cleanBars);
    EXPECT_TRUE(rig.Outputs() == clean.Outputs());
    const Lines log = rig.Log();
    const auto failed = std::find(log.begin(), log.end(), c.afterFailure.front());
    ASSERT_NE(failed, log.end());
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
    if (entry.starts_with("Read 1 @")) {
      pendingRead = entry;
      continue;
    }
    if (!pendingRead.empty() && entry.starts_with("Write 2 @")) {
      const std::string from = pendingRead.substr(5, pendingRead.rfind(' ') - 5);
      copied.push_back("CopyRange " + from + " " + entry.substr(6));
      pendingRead.clear();
      continue;
    }
    copied.push_back(entry);
  }
  return copied;
}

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
    rig.files.FailOn(FileOp::CopyRange, 3, c.number);
    rig.ui.expectMessage(ErrorBoxText(c.failure), kErrorBox, msgbox::kRetry);

    rig.Split();

    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    EXPECT_TRUE(rig.Outputs() == clean.Outputs());
    EXPECT_EQ(WithoutFailedAttempts(rig.Log(), 1), clean.Log());
  }
}
#endif

// Enough pieces for a batch text of two blocks; the batch writer alone is run for them, as it
// reads none of the pieces.
constexpr std::int32_t kLongBatchPieces = 6000;

void WriteLongBatch(Rig& rig) {
  rig.Prepare({1, 1, 1, 1});
  WriteRecombineBatch(rig.session, rig.window.controls(), rig.job.BasePath, rig.job.SourcePath,
                      kLongBatchPieces);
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
    for (std::size_t n = 1; n <= c.pieceSizes.size(); ++n) {
      const std::string piece = rig.Piece(static_cast<std::int64_t>(n));
      EXPECT_EQ(piece.size(), c.pieceSizes[n - 1]) << "piece " << n;
      written += piece;
    }
    EXPECT_TRUE(rig.source.starts_with(written));
    EXPECT_FALSE(rig.Exists(PieceName(rig.job.BasePath, std::int64_t(c.pieceSizes.size()) + 1)));
    EXPECT_FALSE(rig.Exists(BatchName(rig.job.BasePath)));
    EXPECT_FALSE(rig.Exists(rig.job.BasePath + "$$$"));
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::One));
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::Two));
  }
}

TEST(SplitFileTest, RefusesToWriteOverTheFileBeingSplit) {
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
    if (c.arrange)
      c.arrange(rig.dir);
    rig.ui.expectMessage(ClashBoxText(c.clash), kErrorBox, msgbox::kCancel);

    EXPECT_THROW(rig.Split(), ProgramEnded);

    EXPECT_TRUE(ReadFile(rig.dir / c.sourceName) == rig.source);
    for (int n = 1; n <= c.piecesWritten; ++n) {
      EXPECT_EQ(rig.Piece(n), rig.source.substr(std::size_t(n - 1) * 40, 40));
    }
  }
}

TEST(SplitFileTest, TheOlderBatchFileGoesFirstAndARunThatStopsLeavesNone) {
  const struct {
    const char* name;
    std::function<void(Rig&)> stop;  // arranges how the run stops; none runs to the end
  } cases[] = {
      {"runs to the end", {}},
      {"Cancel when piece 2 cannot be written",
       [](Rig& r) {
         r.files.FailOn(FileOp::Write, 2, 61);
         r.ui.expectMessage(ErrorBoxText("Error 61: Disk full"), kErrorBox, msgbox::kCancel);
       }},
      {"Cancel when the batch text cannot be written",
       [](Rig& r) {
         r.files.FailOn(FileOp::Write, 5, 61);
         r.ui.expectMessage(ErrorBoxText("Error 61: Disk full"), kErrorBox, msgbox::kCancel);
       }},
      {"the program ends in the middle of piece 3",
       [](Rig& r) {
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
    rig.ui.atYield(
        1, [&] { goneBeforeThePieces = !rig.Exists(batch) && rig.Piece(1) == "an older piece"; });
    if (c.stop)
      c.stop(rig);

    bool ended = false;
    try {
      rig.Split();
    } catch (const ProgramEnded&) {
      ended = true;
    }

    EXPECT_TRUE(goneBeforeThePieces);
    EXPECT_EQ(ended, bool(c.stop));
    EXPECT_EQ(rig.Exists(batch), !c.stop);
    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::Two));
  }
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

// What the writer throws instead of writing the batch file.
std::string RefusalOf(Rig& rig) {
  try {
    rig.Split();
  } catch (const FileError& failure) {
    return FailureMessage(failure, "(no explanation)");
  }
  return "(no refusal)";
}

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
    std::function<void(const std::string&)> before = {};
    int piecesMade = 4;  // the pieces begun before the change was found
  } cases[] = {
#ifndef _WIN32
      // Windows: the split holds the source open against writers, so it cannot change in place.
      {"appended to",
       [](const std::string& path) { std::ofstream(path, std::ios::app) << "more"; }},
      {"rewritten in place, its length kept",
       [](const std::string& path) {
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(150000);
         file << "rewritten";
       }},
      // Windows: the source is held open, and wine refuses to rename another file over it.
      {"replaced by another file of the same length and time",
       [&](const std::string& path) {
         WriteFile(path + ".new", ReadFile(path));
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
    std::filesystem::last_write_time(source, aWhileAgo);
    if (c.before)
      c.before(source);
    if (c.change)
      rig.ui.atYield(10, [&] { c.change(source); });

    EXPECT_EQ(RefusalOf(rig), changed);

    EXPECT_FALSE(rig.Exists(BatchName(rig.job.BasePath)));
    for (int n = 1; n <= 4; ++n)
      EXPECT_EQ(rig.Exists(PieceName(rig.job.BasePath, n)), n <= c.piecesMade) << "piece " << n;
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::One));
    EXPECT_FALSE(rig.files.IsOpen(FileNumber::Two));
  }
}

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
    std::filesystem::create_directory(rig.dir / "out");
    rig.Prepare(kFourPieces, "msie301.zip", "out/msie301.");
    bool changed = false;
    rig.ui.onYield = [&] {
      if (!changed && rig.files.Calls(FileOp::CreateInFolder) == 3) {
        changed = true;
        c.change(rig.dir / "out");
      }
    };

    EXPECT_EQ(RefusalOf(rig), c.refusal);

    EXPECT_FALSE(rig.Exists(BatchName(rig.job.BasePath)));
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
  rig.ui.expectMessage(ClashBoxText("backup.002"), kErrorBox, msgbox::kRetry,
                       [&] { std::filesystem::remove(rig.dir / "backup.002"); });

  rig.Split();

  EXPECT_TRUE(ReadFile(rig.dir / "data.bin") == rig.source);
  EXPECT_TRUE(rig.Piece(1) + rig.Piece(2) + rig.Piece(3) == rig.source);
}

// Figures of a direct-to-disk split of 70000 bytes onto disks of 40000 bytes.
struct DirectRig : Rig {
  static constexpr std::int32_t kDisk = 40000;

  explicit DirectRig(bool viaQuickSplit, std::int32_t pieces = 2) {
    Prepare({kDisk * (pieces - 1) + 30000, kDisk, pieces, 30000});
    desktop.drives.addDrive("/elsewhere", BlankDisk(kDisk));
    desktop.drives.addDrive(dir.path(), {});
    window.drvDirect.setDrive(dir.path());
    if (viaQuickSplit) {
      job.SplitMode = 2;
    } else {
      window.optDirect.select();
    }
  }

  // A prompt at which the person inserts a disk of these figures and presses OK.
  void Insert(DiskFreeSpace figures, bool readable = true) {
    ui.expectMessage(kNextDisk, kNextDiskBox, msgbox::kOk, [this, figures, readable] {
      desktop.drives.setDisk(dir.path(), figures, readable);
    });
  }
};

TEST(SplitFileTest, NextDiskMustBeBlankWithExactlyAPiecesRoom) {
  constexpr std::uint64_t kDisk = DirectRig::kDisk;
  const struct {
    const char* name;
    DiskFreeSpace figures;
    bool readable;
    bool viaQuickSplit;
  } refused[] = {
      {"one byte in use", {1, 1, kDisk, kDisk + 1}, true, false},
      {"an empty drive", {}, false, true},
      {"an unreadable disk", BlankDisk(kDisk), false, false},
      {"a full disk", {1, 1, 0, kDisk}, true, true},
      {"one byte too small", BlankDisk(kDisk - 1), true, false},
      {"one byte too large", BlankDisk(kDisk + 1), true, true},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    DirectRig rig(c.viaQuickSplit);
    bool pieceOneDoneFirst = false;
    rig.ui.expectMessage(kNextDisk, kNextDiskBox, msgbox::kOk, [&] {
      pieceOneDoneFirst = !rig.files.IsOpen(FileNumber::Two) && rig.Piece(1).size() == 40000 &&
                          !rig.Exists(PieceName(rig.job.BasePath, 2));
      rig.desktop.drives.setDisk(rig.dir.path(), c.figures, c.readable);
    });
    // The refused disk is let go as safely as the written one before the person is told.
    Lines releasedAtRefusal;
    rig.ui.expectMessage(kWontWork, msgbox::kOkOnly, msgbox::kOk,
                         [&] { releasedAtRefusal = rig.desktop.drives.releasedDisks(); });
    rig.Insert(BlankDisk(kDisk));

    rig.Split();

    EXPECT_EQ(releasedAtRefusal, (Lines{rig.dir.path(), rig.dir.path()}));
    EXPECT_TRUE(pieceOneDoneFirst);
    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    EXPECT_TRUE(rig.Piece(1) + rig.Piece(2) == rig.source);
    EXPECT_TRUE(rig.Exists(BatchName(rig.job.BasePath)));
  }
}

TEST(SplitFileTest, EachPieceButTheLastWaitsForAnAcceptedDisk) {
  for (const bool viaQuickSplit : {false, true}) {
    for (const std::int32_t pieces : {2, 3}) {
      SCOPED_TRACE(::testing::Message() << "quick split " << viaQuickSplit << ", " << pieces);
      DirectRig rig(viaQuickSplit, pieces);
      // Clusters of 2048 bytes that come to exactly a piece.
      for (int i = 1; i < pieces; ++i)
        rig.Insert({4, 500, 20, 20});

      rig.Split();

      // Any prompt after the last piece would be a box nobody expected.
      EXPECT_EQ(rig.ui.pendingMessages(), 0u);
      std::string joined;
      for (int n = 1; n <= pieces; ++n)
        joined += rig.Piece(n);
      EXPECT_TRUE(joined == rig.source);
    }
  }
}

TEST(SplitFileTest, DirectToDiskWritesTheBatchFileThoughTheEarlierPiecesAreOnOtherDisks) {
  DirectRig rig(false, 3);
  for (int disk = 2; disk <= 3; ++disk) {
    // The full disk goes out of the drive: its piece is no longer here.
    rig.ui.expectMessage(kNextDisk, kNextDiskBox, msgbox::kOk, [&rig, disk] {
      std::filesystem::remove(PieceName(rig.job.BasePath, disk - 1));
      rig.desktop.drives.setDisk(rig.dir.path(), BlankDisk(DirectRig::kDisk));
    });
  }

  rig.Split();

  EXPECT_EQ(rig.Piece(3).size(), 30000u);
  EXPECT_EQ(rig.Batch(), RecombineBatchText(BatchForm::Windows95, "msie301.", "msie301.zip", 3));
}

TEST(SplitFileTest, CancelAtTheNextDiskPromptEndsBeforeTheNextPiece) {
  DirectRig rig(false, 3);
  rig.ui.expectMessage(kNextDisk, kNextDiskBox, msgbox::kCancel);

  EXPECT_THROW(rig.Split(), ProgramEnded);

  EXPECT_EQ(rig.Piece(1).size(), 40000u);
  EXPECT_FALSE(rig.Exists(PieceName(rig.job.BasePath, 2)));
  EXPECT_FALSE(rig.Exists(BatchName(rig.job.BasePath)));
  EXPECT_FALSE(rig.files.IsOpen(FileNumber::One));
}

}  // namespace
}  // namespace parvex
