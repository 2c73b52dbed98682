// Runs a whole process and prints the CPU time it took (user + system, microsecond resolution)
// and its wall time. With --add-cpu-of, the CPU time that another process (the X server) spent
// meanwhile is added: it works for the timed one.
//
//   bench_timed_run NAME [--add-cpu-of PID] COMMAND [ARGUMENT...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/Measure.h"

namespace {

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// CPU seconds a process has run so far. The scheduler's own figure is in nanoseconds; stat's
// clock ticks (10 ms) are the fallback.
double CpuSecondsOf(const std::string& pid) {
  std::ifstream schedstat("/proc/" + pid + "/schedstat");
  unsigned long long nanoseconds = 0;
  if (schedstat >> nanoseconds)
    return static_cast<double>(nanoseconds) / 1e9;
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command name, which may hold blanks, come after its closing ')'.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) {
    std::fprintf(stderr, "bench_timed_run: no process %s\n", pid.c_str());
    std::exit(1);
  }
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  unsigned long long user = 0;
  unsigned long long system = 0;
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index == 14)
      user = std::stoull(field);
    if (index == 15)
      system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_timed_run NAME [--add-cpu-of PID] COMMAND [ARGUMENT...]\n");
    return 2;
  }
  int first = 2;
  std::string helper;
  if (std::strcmp(argv[2], "--add-cpu-of") == 0 && argc >= 5) {
    helper = argv[3];
    first = 4;
  }
  const double helperBefore = helper.empty() ? 0 : CpuSecondsOf(helper);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("bench_timed_run: fork");
    return 1;
  }
  if (child == 0) {
    ::execvp(argv[first], argv + first);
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
  const double helperSeconds = helper.empty() ? 0 : CpuSecondsOf(helper) - helperBefore;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_timed_run: %s failed\n", argv[first]);
    return 1;
  }
  const double user = Seconds(usage.ru_utime);
  const double system = Seconds(usage.ru_stime);
  parvex::bench::ResultLine(argv[1])
      .AddSeconds("user_s", user)
      .AddSeconds("sys_s", system)
      .AddSeconds("xserver_s", helperSeconds)
      .AddSeconds("cpu_s", user + system + helperSeconds)
      .AddSeconds("wall_s", std::chrono::duration<double>(end - start).count())
      .Add("maxrss_kib", usage.ru_maxrss)
      .Print();
  return 0;
}
