/*
 * Reads the process's peak memory and collects measurements as name=value pairs on a single line
 * of standard output.
 */
#include "bench/Measure.h"

#include <sys/resource.h>

#include <cstdio>

namespace parvex::bench {

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives this figure in kibibytes, so it needs no conversion there.
  return usage.ru_maxrss;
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
  // Six decimals, so 1.5 becomes "1.500000".
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", seconds);
  return Add(name, std::string(text));
}

void ResultLine::Print() const {
  std::printf("%s\n", text_.c_str());
  // Flushed so that the line reaches a pipe at once.
  std::fflush(stdout);
}

}  // namespace parvex::bench
