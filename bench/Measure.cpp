#include "bench/Measure.h"

#include <cstdio>

namespace parvex::bench {

namespace {

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

rusage SelfUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage;
}

}  // namespace

Stopwatch::Stopwatch() : start_(SelfUsage()), wallStart_(std::chrono::steady_clock::now()) {}

Usage Stopwatch::Elapsed() const {
  const auto wallEnd = std::chrono::steady_clock::now();
  const rusage end = SelfUsage();
  Usage usage;
  usage.userSeconds = Seconds(end.ru_utime) - Seconds(start_.ru_utime);
  usage.systemSeconds = Seconds(end.ru_stime) - Seconds(start_.ru_stime);
  usage.wallSeconds = std::chrono::duration<double>(wallEnd - wallStart_).count();
  return usage;
}

long PeakResidentKiB() {
  return SelfUsage().ru_maxrss;
}

ResultLine::ResultLine(const std::string& path) : text_("RESULT path=" + path) {}

ResultLine& ResultLine::Add(const std::string& name, const std::string& value) {
  text_ += " " + name + "=" + value;
  return *this;
}

ResultLine& ResultLine::Add(const std::string& name, long long value) {
  return Add(name, std::to_string(value));
}

ResultLine& ResultLine::AddSeconds(const std::string& name, double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", seconds);
  return Add(name, std::string(text));
}

ResultLine& ResultLine::AddUsage(const Usage& usage) {
  return AddSeconds("user_s", usage.userSeconds)
      .AddSeconds("sys_s", usage.systemSeconds)
      .AddSeconds("cpu_s", usage.cpuSeconds())
      .AddSeconds("wall_s", usage.wallSeconds);
}

void ResultLine::Print() const {
  std::printf("%s\n", text_.c_str());
  std::fflush(stdout);
}

}  // namespace parvex::bench
