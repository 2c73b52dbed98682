/*
 * Plays the desktop's notification service on a private bus and records what is posted to it. The
 * constructor starts the daemon, connects and exports the object; Start claims the service's name
 * and starts the thread that runs Serve. From there sd-bus calls the static handlers, which find
 * the FakeNotifications through the userdata pointer, and Notify hands each notice to Take. The
 * mutex guards only the list of notices, which the service's thread fills and the test's thread
 * copies out.
 */
#include "posix/FakeNotifications.h"
#include "posix/PrivateBus.h"

#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace parvex::testing {

namespace {

constexpr char kName[] = "org.freedesktop.Notifications";

FakeNotifications& Of(void* userdata) {
  return *static_cast<FakeNotifications*>(userdata);
}

int GetCapabilities(sd_bus_message* call, void* userdata, sd_bus_error*) {
  sd_bus_message* reply = nullptr;
  int r = sd_bus_message_new_method_return(call, &reply);
  if (r >= 0) {
    if (Of(userdata).markup())
      r = sd_bus_message_append(reply, "as", 2, "body", "body-markup");
    else
      r = sd_bus_message_append(reply, "as", 1, "body");
  }
  if (r >= 0)
    r = sd_bus_send(nullptr, reply, nullptr);
  // Reached on failure too: sd-bus takes a null message here, so a reply that was never created
  // needs no check.
  sd_bus_message_unref(reply);
  return r;
}

int GetServerInformation(sd_bus_message* call, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(call, "ssss", "fake", "parvex tests", "1", "1.2");
}

// Reads the hints a{sv}, keeping the desktop entry.
int ReadHints(sd_bus_message* call, std::string& desktopEntry) {
  int r = sd_bus_message_enter_container(call, 'a', "{sv}");
  // Entering returns 0 at the end of the array, which ends the loop without an error; a
  // desktop-entry hint that holds no string is skipped like the other keys.
  while (r >= 0 && (r = sd_bus_message_enter_container(call, 'e', "sv")) > 0) {
    const char* key = nullptr;
    if ((r = sd_bus_message_read(call, "s", &key)) < 0)
      return r;
    const char* value = nullptr;
    if (std::string(key) == "desktop-entry" && sd_bus_message_enter_container(call, 'v', "s") > 0) {
      if ((r = sd_bus_message_read(call, "s", &value)) < 0)
        return r;
      desktopEntry = value;
      r = sd_bus_message_exit_container(call);
    } else {
      r = sd_bus_message_skip(call, "v");
    }
    if (r >= 0)
      r = sd_bus_message_exit_container(call);
  }
  return r < 0 ? r : sd_bus_message_exit_container(call);
}

int Notify(sd_bus_message* call, void* userdata, sd_bus_error*) {
  FakeNotifications::Notice notice;
  const char* appName = nullptr;
  std::uint32_t replaces = 0;
  const char* appIcon = nullptr;
  const char* summary = nullptr;
  const char* body = nullptr;
  // The reads must follow the order of the signature susssasa{sv}i, since the message is consumed
  // from front to back.
  int r = sd_bus_message_read(call, "susss", &appName, &replaces, &appIcon, &summary, &body);
  if (r >= 0)
    r = sd_bus_message_skip(call, "as");
  if (r >= 0)
    r = ReadHints(call, notice.desktopEntry);
  std::int32_t expires = 0;
  if (r >= 0)
    r = sd_bus_message_read(call, "i", &expires);
  if (r < 0)
    return r;
  notice.appName = appName;
  notice.appIcon = appIcon;
  notice.summary = summary;
  notice.body = body;
  FakeNotifications& service = Of(userdata);
  // Sleeps on the service's only thread: with 3 s here, a caller that waits 300 ms gives up first,
  // and the destructor's join waits for the sleep to end.
  std::this_thread::sleep_for(service.answerAfter());
  // Recorded before the reply goes out, so a client that has its answer finds the notice in
  // Notices at once.
  service.Take(std::move(notice));
  return sd_bus_reply_method_return(call, "u", 1u);
}

const sd_bus_vtable kTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetCapabilities", "", "as", GetCapabilities, 0),
    SD_BUS_METHOD("GetServerInformation", "", "ssss", GetServerInformation, 0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", Notify, 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

FakeNotifications::FakeNotifications(bool markup, std::chrono::milliseconds answerAfter)
    : markup_(markup), answerAfter_(answerAfter) {
  daemon_ = StartPrivateBus(address_, failure_);
  if (daemon_ < 0)
    return;
  // Being a bus client must be set before the start; it makes sd-bus say Hello to the daemon,
  // without which no name can be requested.
  if (sd_bus_new(&bus_) < 0 || sd_bus_set_address(bus_, address_.c_str()) < 0 ||
      sd_bus_set_bus_client(bus_, 1) < 0 || sd_bus_start(bus_) < 0) {
    failure_ = "the service cannot connect to its bus";
    return;
  }
  if (sd_bus_add_object_vtable(bus_, &slot_, "/org/freedesktop/Notifications", kName, kTable,
                               this) < 0)
    failure_ = "the service's object cannot be added";
}

FakeNotifications::~FakeNotifications() {
  stop_ = true;
  if (thread_.joinable())
    thread_.join();
  sd_bus_slot_unref(slot_);
  if (bus_ != nullptr)
    sd_bus_flush_close_unref(bus_);
  // The test for a positive pid matters: kill with -1 would signal every process the user may
  // signal.
  if (daemon_ > 0) {
    ::kill(daemon_, SIGTERM);
    ::waitpid(daemon_, nullptr, 0);
  }
}

void FakeNotifications::Start() {
  if (!failure_.empty())
    return;
  if (sd_bus_request_name(bus_, kName, 0) < 0) {
    failure_ = "the service's name cannot be owned";
    return;
  }
  thread_ = std::thread([this] { Serve(); });
}

void FakeNotifications::Serve() {
  while (!stop_) {
    if (sd_bus_process(bus_, nullptr) > 0)
      continue;
    sd_bus_wait(bus_, 50'000);
  }
}

void FakeNotifications::Take(Notice notice) {
  const std::lock_guard lock(mutex_);
  notices_.push_back(std::move(notice));
}

std::vector<FakeNotifications::Notice> FakeNotifications::Notices() const {
  const std::lock_guard lock(mutex_);
  return notices_;
}

}  // namespace parvex::testing
