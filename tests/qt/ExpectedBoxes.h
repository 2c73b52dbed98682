#pragma once

namespace parvex::qt {

// While one lives, the running test means to answer the message boxes that show.
class ExpectingBoxes {
 public:
  ExpectingBoxes() { ++Count(); }
  ~ExpectingBoxes() { --Count(); }
  ExpectingBoxes(const ExpectingBoxes&) = delete;
  ExpectingBoxes& operator=(const ExpectingBoxes&) = delete;
  static bool Any() { return Count() > 0; }

 private:
  static int& Count() {
    static int count = 0;
    return count;
  }
};

// A box a test has answered, which may stay on show a moment longer.
inline constexpr const char* kAnsweredBox = "parvexExpected";

// From now on a message box that no test expects fails the running test and is closed with its
// Escape answer, rather than the suite waiting on it; in a death test's own process, which cannot
// report a failure, it ends that process with the box's text.
void FailOnUnexpectedBoxes();

}  // namespace parvex::qt
