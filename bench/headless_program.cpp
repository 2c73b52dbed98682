// The whole program on the headless backend, from start to exit, as a person would run it.
//
//   bench_headless_program SOURCE
//       the quick split: SOURCE on the command line, Okay in the dialog; the program splits the
//       file into 3½-inch pieces beside it and ends
//   bench_headless_program SOURCE PIECE_SIZE [--to-summary]
//       the wizard: the file typed in, PIECE_SIZE typed as the size, Next up to the summary,
//       Finish, then Close; --to-summary ends the run on the summary instead
//
// Prints one result line: the time the summary took to come up and the longest time between
// two yields meanwhile; the same for Finish, the stretches before its first and after its last
// yield (the batch file) included; the yields of the whole run and the longest gap between two
// of them; and the peak resident memory on the summary page and at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/Program.h"
#include "app/frmDnDST.h"
#include "app/frmMain.h"
#include "bench/Measure.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/Person.h"
#include "platform/posix/PosixFileTable.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

// Counts the yields and the longest time the window would have stood still between two of
// them. Stands in for the backend's own yield so that scripted actions cost nothing per step.
class TimedToolkit final : public parvex::headless::HeadlessToolkit {
 public:
  void yield() override {
    const Clock::time_point now = Clock::now();
    if (primed_ && now - last_ > longest_)
      longest_ = now - last_;
    last_ = now;
    primed_ = true;
    ++yields_;
  }

  long long yields() const { return yields_; }
  Clock::duration longestGap() const { return longest_; }

  // Times one step of the script, the stretches before its first and after its last yield
  // included.
  template <typename Step>
  void Time(Step&& step, double& seconds, double& longestMs) {
    const Clock::duration longestBefore = longest_;
    longest_ = {};
    const Clock::time_point start = Clock::now();
    last_ = start;
    primed_ = true;
    step();
    const Clock::time_point end = Clock::now();
    longest_ = std::max(longest_, end - last_);
    seconds = std::chrono::duration<double>(end - start).count();
    longestMs = Milliseconds(longest_);
    longest_ = std::max(longest_, longestBefore);
  }

 private:
  long long yields_ = 0;
  bool primed_ = false;
  Clock::time_point last_{};
  Clock::duration longest_{};
};

void Require(bool condition, const std::string& what) {
  if (!condition)
    throw std::runtime_error(what);
}

struct Figures {
  double summarySeconds = 0;
  double summaryLongestMs = 0;
  long summaryPeakKiB = 0;
  double finishSeconds = 0;
  double finishLongestMs = 0;
};

void Print(const TimedToolkit& toolkit, const Figures& figures, long long pieces) {
  parvex::bench::ResultLine("headless-inner")
      .Add("pieces", pieces)
      .AddSeconds("summary_s", figures.summarySeconds)
      .AddSeconds("summary_gap_ms", figures.summaryLongestMs)
      .Add("summary_maxrss_kib", figures.summaryPeakKiB)
      .AddSeconds("finish_s", figures.finishSeconds)
      .AddSeconds("finish_gap_ms", figures.finishLongestMs)
      .Add("yields", toolkit.yields())
      .AddSeconds("longest_gap_ms", Milliseconds(toolkit.longestGap()))
      .Add("maxrss_kib", parvex::bench::PeakResidentKiB())
      .Print();
}

void QuickSplit(TimedToolkit& toolkit, parvex::Program& program) {
  toolkit.onModal("frmDnDST", [](parvex::Form& dialog) {
    parvex::person::Click(static_cast<parvex::frmDnDST&>(dialog).cmdOkay);
  });
  try {
    program.Start();
  } catch (const parvex::headless::ProgramEnded&) {
    Require(program.main().job().PageIndex == 6, "the quick split ended before it was done");
    Print(toolkit, {}, program.main().job().PieceCount);
    return;
  }
  throw std::runtime_error("the quick split did not end the program");
}

void Wizard(TimedToolkit& toolkit, parvex::Program& program, const std::string& source,
            const std::string& pieceSize, bool toSummary) {
  using namespace parvex;
  program.Start();
  frmMain& window = program.main();
  Require(window.job().PageIndex == 0, "the wizard did not start on its welcome page");
  person::Click(window.cmdNext);
  person::Type(window.txtFTSName, source);
  person::Click(window.cmdNext);
  Require(window.job().PageIndex == 2, "the file to split was refused");
  person::SelectAll(window.txtExact);
  person::Type(window.txtExact, pieceSize);
  person::Click(window.cmdNext);
  person::Click(window.cmdNext);
  Figures figures;
  toolkit.Time([&] { person::Click(window.cmdNext); }, figures.summarySeconds,
               figures.summaryLongestMs);
  Require(window.job().PageIndex == 5, "the wizard did not reach its summary");
  figures.summaryPeakKiB = bench::PeakResidentKiB();
  if (toSummary) {
    Print(toolkit, figures, window.job().PieceCount);
    return;
  }
  toolkit.Time([&] { person::Click(window.cmdNext); }, figures.finishSeconds,
               figures.finishLongestMs);
  Require(window.job().PageIndex == 6 && window.lblDone.caption() == "Done!",
          "the split did not finish");
  try {
    person::Click(window.cmdCancel);
  } catch (const headless::ProgramEnded&) {
    Print(toolkit, figures, window.job().PieceCount);
    return;
  }
  throw std::runtime_error("Close did not end the program");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace parvex;
  const bool toSummary = argc == 4 && std::strcmp(argv[3], "--to-summary") == 0;
  if (argc < 2 || argc > 4 || (argc == 4 && !toSummary)) {
    std::fprintf(stderr, "usage: bench_headless_program SOURCE [PIECE_SIZE [--to-summary]]\n");
    return 2;
  }
  const std::string source = std::filesystem::absolute(argv[1]).string();
  try {
    TimedToolkit toolkit;
    headless::HeadlessDesktop desktop;
    desktop.settings.writeSetting(desktop.program.version().productName, "Current Version",
                                  "ShowSplash", "False");
    desktop.drives.addDrive(std::filesystem::path(source).parent_path().string(), {});
    // Without a size the program starts as a file dropped on it: the quick split.
    if (argc == 2)
      desktop.program.setCommandLine(source);
    PosixFileTable files;
    Program program(desktop.services(toolkit), files);
    if (argc == 2) {
      QuickSplit(toolkit, program);
    } else {
      Wizard(toolkit, program, source, argv[2], toSummary);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_headless_program: %s\n", failure.what());
    return 1;
  }
  return 0;
}
