#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

struct sd_bus;
struct sd_bus_slot;

namespace parvex::testing {

// A stand-in for the desktop's notification service on a private D-Bus bus of its own (a
// dbus-daemon it starts), so that the program's real sd-bus client posts to it over a real bus.
class FakeNotifications {
 public:
  struct Notice {
    std::string appName;
    std::string appIcon;
    std::string summary;
    std::string body;
    std::string desktopEntry;  // the hint of that name
  };

  // `markup`: whether the service says it reads markup in bodies. `answerAfter`: how long it
  // keeps a caller of Notify waiting.
  explicit FakeNotifications(bool markup = false,
                             std::chrono::milliseconds answerAfter = std::chrono::milliseconds(0));
  ~FakeNotifications();
  FakeNotifications(const FakeNotifications&) = delete;
  FakeNotifications& operator=(const FakeNotifications&) = delete;

  // Why the bus or the service could not be started; empty when they run.
  const std::string& Failure() const { return failure_; }
  const std::string& Address() const { return address_; }

  // Owns the service's name and answers on a thread of its own; without it the bus has no
  // notification service.
  void Start();

  std::vector<Notice> Notices() const;

  // Called by the service's handlers.
  void Take(Notice notice);
  bool markup() const { return markup_; }
  std::chrono::milliseconds answerAfter() const { return answerAfter_; }

 private:
  void Serve();

  bool markup_;
  std::chrono::milliseconds answerAfter_;
  std::string failure_;
  std::string address_;
  pid_t daemon_ = -1;
  sd_bus* bus_ = nullptr;
  sd_bus_slot* slot_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<Notice> notices_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace parvex::testing
