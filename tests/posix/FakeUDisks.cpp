/*
 * Plays udisks2 on a private bus, with drives and block devices that a test describes. Each Add
 * exports one Object, whose address sd-bus passes back to the static functions in Handlers; these
 * answer from its fields, log method calls and ask onMount and onUnmount for the outcome. Add must
 * come before Start, because afterwards the service's thread uses the connection and the objects.
 * The mutex covers the call log and the changes to mount points, which the test reads through
 * Calls and MountPointsOf.
 */
#include "posix/FakeUDisks.h"
#include "posix/PrivateBus.h"

#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>

namespace parvex::testing {

namespace {

constexpr char kPrefix[] = "/org/freedesktop/UDisks2";

// The length counts the NUL, so /dev/sdb1 with its 9 characters goes out as 10 bytes.
int AppendByteText(sd_bus_message* reply, const std::string& text) {
  // udisks sends these texts with their terminating NUL.
  return sd_bus_message_append_array(reply, 'y', text.c_str(), text.size() + 1);
}

// A D-Bus object path cannot be empty, so a block without a drive reports the root path "/"
// instead.
std::string DrivePath(const std::string& name) {
  return name.empty() ? "/" : std::string(kPrefix) + "/drives/" + name;
}

}  // namespace

// isDrive tells which of drive and block is filled; the other stays at its defaults. sd-bus keeps
// the plain address as userdata, so an Object must not move while its slots live.
struct FakeUDisks::Object {
  FakeUDisks* owner;
  bool isDrive;
  Drive drive;
  Block block;
};

// The service's property getters and method handlers.
struct Handlers {
  static FakeUDisks::Object& Of(void* userdata) {
    return *static_cast<FakeUDisks::Object*>(userdata);
  }
  // Takes the mutex itself, so a handler must not hold it when it calls this: std::mutex cannot be
  // locked twice by one thread.
  static void Log(FakeUDisks::Object& object, const std::string& call) {
    const std::lock_guard lock(object.owner->mutex_);
    object.owner->calls_.push_back(call);
  }

  static int Device(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                    void* userdata, sd_bus_error*) {
    return AppendByteText(reply, Of(userdata).block.device);
  }
  static int Drive(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* userdata, sd_bus_error*) {
    return sd_bus_message_append(reply, "o", DrivePath(Of(userdata).block.drive).c_str());
  }
  static int HintIgnore(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                        void* userdata, sd_bus_error*) {
    return sd_bus_message_append(reply, "b", Of(userdata).block.hintIgnore ? 1 : 0);
  }
  static int MountPoints(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                         void* userdata, sd_bus_error*) {
    FakeUDisks::Object& object = Of(userdata);
    const std::lock_guard lock(object.owner->mutex_);
    // The container is opened and closed even when there are no mount points, so an unmounted
    // block answers with an empty array and not with an error.
    int r = sd_bus_message_open_container(reply, 'a', "ay");
    for (const std::string& point : object.block.mountPoints) {
      if (r >= 0)
        r = AppendByteText(reply, point);
    }
    return r < 0 ? r : sd_bus_message_close_container(reply);
  }
  static int MediaRemovable(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                            void* userdata, sd_bus_error*) {
    return sd_bus_message_append(reply, "b", Of(userdata).drive.mediaRemovable ? 1 : 0);
  }

  static int Unmount(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    FakeUDisks::Object& object = Of(userdata);
    // Logged before the outcome is known, so a refused call shows up in Calls as well.
    Log(object, "Unmount " + object.block.name);
    // A block that is not mounted fails without onUnmount being asked. The callback runs with the
    // mutex free, so it may call Calls or MountPointsOf without a deadlock.
    if (object.block.mountPoints.empty() || !object.owner->onUnmount(object.block))
      return sd_bus_error_set_const(error, "org.freedesktop.UDisks2.Error.Failed", "busy");
    {
      const std::lock_guard lock(object.owner->mutex_);
      object.block.mountPoints.clear();
    }
    return sd_bus_reply_method_return(call, "");
  }
  static int Mount(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    FakeUDisks::Object& object = Of(userdata);
    Log(object, "Mount " + object.block.name);
    // An empty folder from onMount means failure and leaves the mount points as they were.
    // Otherwise the folder replaces the whole list and is also the reply: by default sdb1 gives
    // /media/fake/sdb1.
    const std::string point = object.owner->onMount(object.block);
    if (point.empty())
      return sd_bus_error_set_const(error, "org.freedesktop.UDisks2.Error.Failed", "no medium");
    {
      const std::lock_guard lock(object.owner->mutex_);
      object.block.mountPoints = {point};
    }
    return sd_bus_reply_method_return(call, "s", point.c_str());
  }
  // Only logs and succeeds; the mount points of the drive's blocks stay as they are.
  static int Eject(sd_bus_message* call, void* userdata, sd_bus_error*) {
    Log(Of(userdata), "Eject " + Of(userdata).drive.name);
    return sd_bus_reply_method_return(call, "");
  }
};

namespace {

// The offset 0 in each entry makes sd-bus pass the Object's address unchanged, which the cast in
// Handlers::Of relies on.
const sd_bus_vtable kBlockTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Device", "ay", Handlers::Device, 0, 0),
    SD_BUS_PROPERTY("PreferredDevice", "ay", Handlers::Device, 0, 0),
    SD_BUS_PROPERTY("Drive", "o", Handlers::Drive, 0, 0),
    SD_BUS_PROPERTY("HintIgnore", "b", Handlers::HintIgnore, 0, 0),
    SD_BUS_VTABLE_END,
};
const sd_bus_vtable kFilesystemTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("MountPoints", "aay", Handlers::MountPoints, 0, 0),
    SD_BUS_METHOD("Mount", "a{sv}", "s", Handlers::Mount, 0),
    SD_BUS_METHOD("Unmount", "a{sv}", "", Handlers::Unmount, 0),
    SD_BUS_VTABLE_END,
};
const sd_bus_vtable kDriveTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("MediaRemovable", "b", Handlers::MediaRemovable, 0, 0),
    SD_BUS_METHOD("Eject", "a{sv}", "", Handlers::Eject, 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

FakeUDisks::FakeUDisks() {
  daemon_ = StartPrivateBus(address_, failure_);
  if (daemon_ < 0)
    return;
  if (sd_bus_new(&bus_) < 0 || sd_bus_set_address(bus_, address_.c_str()) < 0 ||
      sd_bus_set_bus_client(bus_, 1) < 0 || sd_bus_start(bus_) < 0) {
    failure_ = "the service cannot connect to its bus";
    return;
  }
  sd_bus_slot* slot = nullptr;
  // Adds GetManagedObjects at the prefix, through which a client can list the drives and blocks
  // below it in one call.
  sd_bus_add_object_manager(bus_, &slot, kPrefix);
  slots_.push_back(slot);
}

FakeUDisks::~FakeUDisks() {
  // The thread has to end before the slots and the connection go, since it may be inside a
  // handler. The objects are members and outlive this body, so the slots that point to them are
  // released first.
  stop_ = true;
  if (thread_.joinable())
    thread_.join();
  for (sd_bus_slot* slot : slots_)
    sd_bus_slot_unref(slot);
  if (bus_ != nullptr)
    sd_bus_flush_close_unref(bus_);
  if (daemon_ > 0) {
    ::kill(daemon_, SIGTERM);
    ::waitpid(daemon_, nullptr, 0);
  }
}

void FakeUDisks::Add(Drive drive) {
  // Held by unique_ptr, so the address given to sd-bus stays the same when the vector grows.
  auto& object = objects_.emplace_back(new Object{this, true, std::move(drive), {}});
  sd_bus_slot* slot = nullptr;
  sd_bus_add_object_vtable(bus_, &slot, DrivePath(object->drive.name).c_str(),
                           "org.freedesktop.UDisks2.Drive", kDriveTable, object.get());
  slots_.push_back(slot);
}

void FakeUDisks::Add(Block block) {
  auto& object = objects_.emplace_back(new Object{this, false, {}, std::move(block)});
  const std::string path = std::string(kPrefix) + "/block_devices/" + object->block.name;
  sd_bus_slot* slot = nullptr;
  sd_bus_add_object_vtable(bus_, &slot, path.c_str(), "org.freedesktop.UDisks2.Block", kBlockTable,
                           object.get());
  slots_.push_back(slot);
  // The same path and Object get a second interface, so a block takes two slots, and what Mount
  // changes is what the MountPoints property then reports.
  sd_bus_add_object_vtable(bus_, &slot, path.c_str(), "org.freedesktop.UDisks2.Filesystem",
                           kFilesystemTable, object.get());
  slots_.push_back(slot);
}

void FakeUDisks::Start() {
  if (!failure_.empty())
    return;
  // Requested on the caller's thread before the service's thread exists, so the two never use the
  // connection at once, and the name is already owned when Start returns.
  if (sd_bus_request_name(bus_, "org.freedesktop.UDisks2", 0) < 0) {
    failure_ = "the service's name cannot be owned";
    return;
  }
  thread_ = std::thread([this] { Serve(); });
}

void FakeUDisks::Serve() {
  while (!stop_) {
    if (sd_bus_process(bus_, nullptr) > 0)
      continue;
    // Waits at most 50,000 microseconds, so an idle thread notices stop_ within about 50 ms; while
    // there is work, the loop goes on without waiting.
    sd_bus_wait(bus_, 50'000);
  }
}

std::vector<std::string> FakeUDisks::Calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

// An unknown name gives an empty list, just as a block that is not mounted does.
std::vector<std::string> FakeUDisks::MountPointsOf(const std::string& blockName) const {
  const std::lock_guard lock(mutex_);
  for (const auto& object : objects_) {
    if (!object->isDrive && object->block.name == blockName)
      return object->block.mountPoints;
  }
  return {};
}

}  // namespace parvex::testing
