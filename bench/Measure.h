#pragma once

#include <sys/resource.h>

#include <chrono>
#include <string>

namespace parvex::bench {

// CPU and wall time spent between two points of one process.
struct Usage {
  double userSeconds = 0;
  double systemSeconds = 0;
  double wallSeconds = 0;
  double cpuSeconds() const { return userSeconds + systemSeconds; }
};

// Takes the process's CPU clocks (all threads) and the wall clock at construction.
class Stopwatch {
 public:
  Stopwatch();
  Usage Elapsed() const;

 private:
  rusage start_{};
  std::chrono::steady_clock::time_point wallStart_;
};

// The peak resident set of this process so far, in KiB.
long PeakResidentKiB();

// "name=value" items of the one result line that bench/run.sh parses.
class ResultLine {
 public:
  explicit ResultLine(const std::string& path);
  ResultLine& Add(const std::string& name, const std::string& value);
  ResultLine& Add(const std::string& name, long long value);
  ResultLine& AddSeconds(const std::string& name, double seconds);
  ResultLine& AddUsage(const Usage& usage);
  // Prints the line to standard output.
  void Print() const;

 private:
  std::string text_;
};

}  // namespace parvex::bench
