/*
 * Sends one notification over D-Bus and reports whether the service accepted it. The work runs
 * through WithinDeadline: connect, ask the service whether it reads markup, prepare the body
 * accordingly, then call Notify and wait for the reply. Bus and message handles are owned by
 * unique pointers, so an early return releases what was acquired. Failures come back as false and
 * not as exceptions, except that a failed markup query merely means the body is sent unescaped.
 */
#include "platform/linux/DesktopNotice.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Utf8.h"
#include "platform/WithinDeadline.h"

namespace parvex {

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kObject[] = "/org/freedesktop/Notifications";
constexpr char kAppId[] = "org.parvex.parvex";

struct BusUnref {
  // Flushes before closing, so that messages still queued are written out first.
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusUnref>;
struct MessageUnref {
  void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

Bus Connect(const std::string& address) {
  sd_bus* bus = nullptr;
  if (address.empty()) {
    if (sd_bus_open_user(&bus) < 0)
      return nullptr;
    return Bus(bus);
  }
  if (sd_bus_new(&bus) < 0)
    return nullptr;
  // Owned from here on, so the failure return below releases the bus.
  Bus owned(bus);
  // Address and client mode must be set before the start. Client mode makes the connection
  // introduce itself to a bus daemon, which sd_bus_open_user arranges by itself in the other
  // branch.
  if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
      sd_bus_start(bus) < 0)
    return nullptr;
  return owned;
}

// D-Bus carries valid UTF-8 only; a name in another encoding shows its odd bytes as U+FFFD.
std::string ValidUtf8(const std::string& text) {
  std::u32string characters = DecodeUtf8(text);
  for (char32_t& c : characters) {
    // Code points in this range are lone surrogates, which valid UTF-8 cannot hold; 0xDCE9, for
    // one, becomes U+FFFD.
    if (c >= 0xDC80 && c <= 0xDCFF)
      c = 0xFFFD;
  }
  return EncodeUtf8(characters);
}

// A body that the service reads as markup must not have its names taken for tags.
std::string EscapedMarkup(const std::string& text) {
  std::string escaped;
  // One pass over the source text, so the ampersands it adds are not escaped again: "a<b&c" gives
  // "a&lt;b&amp;c".
  for (const char c : text) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else
      escaped += c;
  }
  return escaped;
}

bool ReadsMarkup(sd_bus* bus, std::uint64_t timeout) {
  sd_bus_message* raw = nullptr;
  if (sd_bus_message_new_method_call(bus, &raw, kService, kObject, kService, "GetCapabilities") < 0)
    return false;
  const Message call(raw);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int called = sd_bus_call(bus, call.get(), timeout, &error, &reply);
  // Only the return code is used, so the error's details can be released at once.
  sd_bus_error_free(&error);
  const Message answer(reply);
  char** capabilities = nullptr;
  if (called < 0 || sd_bus_message_read_strv(answer.get(), &capabilities) < 0)
    return false;
  bool markup = false;
  // Goes on after a match because the caller owns every string as well as the array. The array
  // itself may be null when the list is empty.
  for (char** capability = capabilities; capability != nullptr && *capability != nullptr;
       ++capability) {
    markup = markup || std::string(*capability) == "body-markup";
    std::free(*capability);
  }
  std::free(capabilities);
  return markup;
}

bool Post(const std::string& summary, const std::string& body, const std::string& address,
          std::chrono::milliseconds deadline) {
  const Bus bus = Connect(address);
  if (!bus)
    return false;
  // sd-bus counts in microseconds, so 1000 ms becomes 1000000. Both calls get the full time each;
  // the limit on the whole is the one in PostDesktopNotice.
  const auto timeout = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(deadline).count());
  // The text is made valid before it is escaped, and escaped only for a service that reads markup,
  // since another would show "&lt;" literally.
  const std::string text =
      ReadsMarkup(bus.get(), timeout) ? EscapedMarkup(ValidUtf8(body)) : ValidUtf8(body);
  sd_bus_message* raw = nullptr;
  if (sd_bus_message_new_method_call(bus.get(), &raw, kService, kObject, kService, "Notify") < 0)
    return false;
  const Message call(raw);
  // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (the
  // service's own).
  if (sd_bus_message_append(call.get(), "susssasa{sv}i", "Parvex", 0u, kAppId,
                            ValidUtf8(summary).c_str(), text.c_str(), 0, 1, "desktop-entry", "s",
                            kAppId, -1) < 0)
    return false;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int called = sd_bus_call(bus.get(), call.get(), timeout, &error, &reply);
  sd_bus_error_free(&error);
  const Message answer(reply);
  // The reply's content is not read; that it came without an error is the answer.
  return called >= 0;
}

}  // namespace

bool PostDesktopNotice(const std::string& summary, const std::string& body,
                       const std::string& address, std::chrono::milliseconds deadline) {
  // Captures by value because the work can outlast this call once the deadline has passed, when
  // references to the caller's strings would dangle. No result in time counts as false.
  return WithinDeadline(deadline, [=] { return Post(summary, body, address, deadline); })
      .value_or(false);
}

}  // namespace parvex
