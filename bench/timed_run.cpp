// Runs a command and prints its CPU and wall time with microsecond resolution (GNU time prints
// only hundredths), for the tools that cannot time themselves.
//
//   bench_timed_run NAME COMMAND [ARGUMENT...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "bench/Measure.h"

namespace {

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_timed_run NAME COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("bench_timed_run: fork");
    return 1;
  }
  if (child == 0) {
    ::execvp(argv[2], argv + 2);
    std::perror("bench_timed_run: exec");
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) < 0) {
    std::perror("bench_timed_run: wait");
    return 1;
  }
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_timed_run: %s failed\n", argv[2]);
    return 1;
  }
  parvex::bench::Usage figures;
  figures.userSeconds = Seconds(usage.ru_utime);
  figures.systemSeconds = Seconds(usage.ru_stime);
  figures.wallSeconds = std::chrono::duration<double>(end - start).count();
  parvex::bench::ResultLine(argv[1]).AddUsage(figures).Add("maxrss_kib", usage.ru_maxrss).Print();
  return 0;
}
