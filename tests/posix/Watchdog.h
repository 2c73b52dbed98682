#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace parvex::testing {

// Ends the test program with a plain word when a call meant never to freeze has not returned in
// a few seconds: a call stuck on a mount is not interrupted by anything else.
class Watchdog {
 public:
  explicit Watchdog(const char* what, std::chrono::seconds patience = std::chrono::seconds(15))
      : thread_([this, what, patience] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, patience, [this] { return finished_; })) {
            std::fprintf(stderr, "%s froze: it did not return within %lld seconds\n", what,
                         static_cast<long long>(patience.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
          }
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

}  // namespace parvex::testing
