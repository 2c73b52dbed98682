#pragma once

#include <chrono>
#include <string>

#include "platform/Services.h"

namespace parvex {

// How long the window thread waits for the notification service before it goes on without it.
inline constexpr std::chrono::milliseconds kNoticeDeadline{1000};

// Posts one notification to the desktop's notification service (org.freedesktop.Notifications)
// on the bus at `address`, or on the person's session bus when `address` is empty. The call runs
// on a thread of its own and is given up after `deadline`. True when the service took it; false
// when there is no bus, no service, or no answer in time.
bool PostDesktopNotice(const std::string& summary, const std::string& body,
                       const std::string& address = {},
                       std::chrono::milliseconds deadline = kNoticeDeadline);

// The notices of a Linux desktop: each one posted on the person's session bus.
class DesktopNotices final : public Notices {
 public:
  // Without a notification service the person is told nothing more than before.
  void notify(const std::string& summary, const std::string& body) override {
    PostDesktopNotice(summary, body);
  }
};

}  // namespace parvex
