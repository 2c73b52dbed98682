#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/HeadlessServices.h"
#include "split/Naming.h"
#include "split/Session.h"
#include "split/SplitFile.h"
#include "support/FaultyFileTable.h"
#include "support/HostFileTable.h"
#include "support/SplitTestWindow.h"
#include "support/TempFolder.h"

// What the piece writer's tests share: a rig that runs one split in a folder of its own, the
// plans they cut and the boxes the writer shows.
namespace parvex::testing {

using Lines = std::vector<std::string>;

inline constexpr int kErrorBox = 53;
inline constexpr int kNextDiskBox = 49;
inline const std::string kNextDisk = "Please insert the next disk.";
inline const std::string kWontWork =
    "This disk won't work.  Try another... (add a more descriptive error message!)";

inline std::string ErrorBoxText(const std::string& failure) {
  return failure + "\rSorry, error trapping is not complete yet.";
}

// The writer's box for an output name that is the file being split.
inline std::string ClashBoxText(const std::string& name) {
  return "Error 58: File already exists\r" + name +
         " is the file being split under another name; remove or rename that name and press "
         "Retry.";
}

// Names of everything in a folder, sorted.
inline Lines Names(const TempFolder& folder) {
  Lines names;
  for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder.path()))) {
    names.push_back(Utf8Of(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline DiskFreeSpace BlankDisk(std::uint64_t bytes) {
  return {1, 1, bytes, bytes};
}

// A headless toolkit that also lets the test look around at every yield.
class WatchedToolkit : public headless::HeadlessToolkit {
 public:
  void yield() override {
    headless::HeadlessToolkit::yield();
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

inline constexpr Plan kWorkedExample{3000000, 1457664, 3, 84672};
// Two chunks a piece, one for the last: small enough to count every operation.
inline constexpr Plan kFourPieces{200000, 65534, 4, 3398};

// What one split runs with: a toolkit, real files behind a double that can fail, the job and a
// window, all in a folder of its own.
struct SplitRig {
  SplitRig() { ui.atEnd(CloseFilesAtEnd(session)); }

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

  void Split() { SplitFile(session, window.host, job); }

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

}  // namespace parvex::testing
