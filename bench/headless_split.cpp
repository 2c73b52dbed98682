// The program's own path on the headless backend: the wizard walked to its summary, then the
// Finish step timed alone, with the backend's yield counters.
//
//   bench_headless_split SOURCE     writes the pieces and the batch file beside SOURCE
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "app/Program.h"
#include "app/frmMain.h"
#include "bench/WizardRun.h"
#include "platform/headless/HeadlessToolkit.h"
#include "split/PosixFileTable.h"

int main(int argc, char** argv) {
  using namespace parvex;
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_headless_split SOURCE\n");
    return 2;
  }
  const std::string source = std::filesystem::absolute(argv[1]).string();
  try {
    headless::HeadlessToolkit toolkit;
    bench::HideAboutBoxAtStart(toolkit);
    toolkit.addDrive(std::filesystem::path(source).parent_path().string(), {});
    PosixFileTable files;
    Program program(toolkit, files);
    program.Start();
    frmMain& window = program.main();
    bench::WalkToSummary(window, source);

    const std::int64_t yieldsBefore = toolkit.yieldCount();
    const bench::Usage usage = bench::TimeFinish(window);
    bench::ResultLine("headless")
        .Add("bytes", window.job().FileSize)
        .Add("pieces", window.job().PieceCount)
        .AddUsage(usage)
        .Add("maxrss_kib", bench::PeakResidentKiB())
        .Add("yields", toolkit.yieldCount() - yieldsBefore)
        .Add("yields_before", yieldsBefore)
        .AddSeconds("longest_gap_ms",
                    std::chrono::duration<double, std::milli>(toolkit.longestYieldGap()).count())
        .Print();
  } catch (const headless::ProgramEnded&) {
    std::fprintf(stderr, "bench_headless_split: the program ended before the split was done\n");
    return 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_headless_split: %s\n", failure.what());
    return 1;
  }
  return 0;
}
