#pragma once

#include <string>

namespace parvex::bench {

// The peak resident set of this process so far, in KiB.
long PeakResidentKiB();

// "name=value" items of one result line that bench/run.sh parses.
class ResultLine {
 public:
  explicit ResultLine(const std::string& path);
  ResultLine& Add(const std::string& name, const std::string& value);
  ResultLine& Add(const std::string& name, long long value);
  ResultLine& AddSeconds(const std::string& name, double seconds);
  // Prints the line to standard output.
  void Print() const;

 private:
  std::string text_;
};

}  // namespace parvex::bench
