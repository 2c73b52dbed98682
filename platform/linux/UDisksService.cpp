/*
 * Finds, unmounts, ejects and mounts disks through blocking D-Bus calls. Each public method takes
 * a fresh snapshot with ManagedObjects, which walks the nested reply through ReadInterfaces and
 * ReadProperty into flat DiskObject records. Release and MountInDrive then pick blocks from it and
 * act on them with CallWithOptions. The readers share the read position inside the message, so
 * each must consume exactly its own value before its caller leaves the enclosing container.
 * Release returns a drive's object path, the form in which MountInDrive expects its drive.
 */
#include "platform/linux/UDisksService.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/WithinDeadline.h"

namespace parvex {

namespace {

constexpr char kService[] = "org.freedesktop.UDisks2";
constexpr char kRoot[] = "/org/freedesktop/UDisks2";
constexpr char kBlock[] = "org.freedesktop.UDisks2.Block";
constexpr char kFilesystem[] = "org.freedesktop.UDisks2.Filesystem";
constexpr char kDrive[] = "org.freedesktop.UDisks2.Drive";
// Unmounting and mounting wait at most this long; a disk that was synced unmounts at once.
constexpr std::uint64_t kCallTimeoutMicroseconds = 20'000'000;

// What the program needs to know of one object of the service.
struct DiskObject {
  // The D-Bus object path, which Find compares and method calls are sent to; it is not a device
  // file.
  std::string path;
  std::string device;           // Block.Device
  std::string preferredDevice;  // Block.PreferredDevice
  std::string drive;            // Block.Drive; "/" for none
  bool hintIgnore = false;
  // Set by the mere presence of the Filesystem interface, whatever its properties hold.
  bool hasFilesystem = false;
  // Empty while nothing is mounted: Release then skips Unmount, and MountInDrive takes only such
  // blocks.
  std::vector<std::string> mountPoints;
  bool isDrive = false;
  bool mediaRemovable = false;
};

struct MessageUnref {
  void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// A byte-array text of udisks ends with a NUL that is no part of it.
int ReadByteText(sd_bus_message* message, std::string& text) {
  const void* data = nullptr;
  std::size_t size = 0;
  // Gives 0 at the end of an enclosing array, which ReadMountPoints relies on to stop. The data
  // belongs to the message, so it is copied out.
  const int r = sd_bus_message_read_array(message, 'y', &data, &size);
  if (r < 0)
    return r;
  text.assign(static_cast<const char*>(data), size);
  // The ten bytes of "/dev/sdb1" with its NUL become nine characters; without this, comparing with
  // a plain device name would fail.
  while (!text.empty() && text.back() == '\0')
    text.pop_back();
  return r;
}

int ReadMountPoints(sd_bus_message* message, std::vector<std::string>& mountPoints) {
  int r = sd_bus_message_enter_container(message, 'a', "ay");
  if (r < 0)
    return r;
  for (;;) {
    std::string point;
    r = ReadByteText(message, point);
    // Both the end of the array (0) and an error (negative) leave the loop; the check after it
    // tells them apart.
    if (r <= 0)
      break;
    mountPoints.push_back(point);
  }
  if (r < 0)
    return r;
  return sd_bus_message_exit_container(message);
}

int ReadBool(sd_bus_message* message, bool& value) {
  // sd-bus stores a D-Bus boolean as an int, so reading straight into a bool would write past it.
  int flag = 0;
  const int r = sd_bus_message_read(message, "b", &flag);
  value = flag != 0;
  return r;
}

int ReadObjectPath(sd_bus_message* message, std::string& value) {
  const char* path = nullptr;
  const int r = sd_bus_message_read(message, "o", &path);
  if (r >= 0 && path != nullptr)
    value = path;
  return r;
}

// Reads one property value of an interface the program looks at, skipping all others.
int ReadProperty(sd_bus_message* message, const std::string& interface, const std::string& name,
                 DiskObject& object) {
  struct Known {
    const char* interface;
    const char* name;
    const char* type;
  };
  static constexpr Known kKnown[] = {
      {kBlock, "Device", "ay"},
      {kBlock, "PreferredDevice", "ay"},
      {kBlock, "Drive", "o"},
      {kBlock, "HintIgnore", "b"},
      {kFilesystem, "MountPoints", "aay"},
      {kDrive, "MediaRemovable", "b"},
  };
  for (const Known& known : kKnown) {
    // Interface and name must both match, as different interfaces may use the same property name.
    // The names in the table are distinct, so the branches below can go by name alone.
    if (interface != known.interface || name != known.name)
      continue;
    // Entering with the expected type makes a variant of another type an error here, before a
    // reader touches its contents.
    int r = sd_bus_message_enter_container(message, 'v', known.type);
    if (r < 0)
      return r;
    if (name == "Device") {
      r = ReadByteText(message, object.device);
    } else if (name == "PreferredDevice") {
      r = ReadByteText(message, object.preferredDevice);
    } else if (name == "Drive") {
      r = ReadObjectPath(message, object.drive);
    } else if (name == "HintIgnore") {
      r = ReadBool(message, object.hintIgnore);
    } else if (name == "MountPoints") {
      r = ReadMountPoints(message, object.mountPoints);
    } else {
      r = ReadBool(message, object.mediaRemovable);
    }
    if (r < 0)
      return r;
    return sd_bus_message_exit_container(message);
  }
  // An unknown value still has to be passed over, or leaving the dictionary entry in
  // ReadInterfaces would fail.
  return sd_bus_message_skip(message, "v");
}

// Reads the a{sa{sv}} of one object.
int ReadInterfaces(sd_bus_message* message, DiskObject& object) {
  int r = sd_bus_message_enter_container(message, 'a', "{sa{sv}}");
  if (r < 0)
    return r;
  while ((r = sd_bus_message_enter_container(message, 'e', "sa{sv}")) > 0) {
    const char* interfaceName = nullptr;
    if ((r = sd_bus_message_read(message, "s", &interfaceName)) < 0)
      return r;
    const std::string interface = interfaceName;
    // An object has several interfaces, so the flag is accumulated; a later interface must not
    // clear it.
    object.hasFilesystem = object.hasFilesystem || interface == kFilesystem;
    object.isDrive = object.isDrive || interface == kDrive;
    if ((r = sd_bus_message_enter_container(message, 'a', "{sv}")) < 0)
      return r;
    while ((r = sd_bus_message_enter_container(message, 'e', "sv")) > 0) {
      const char* property = nullptr;
      if ((r = sd_bus_message_read(message, "s", &property)) < 0)
        return r;
      if ((r = ReadProperty(message, interface, property, object)) < 0)
        return r;
      if ((r = sd_bus_message_exit_container(message)) < 0)
        return r;
    }
    // After a clean end of the properties, the containers are left innermost first: the property
    // array, then the interface's entry.
    if (r < 0 || (r = sd_bus_message_exit_container(message)) < 0 ||
        (r = sd_bus_message_exit_container(message)) < 0)
      return r;
  }
  if (r < 0)
    return r;
  return sd_bus_message_exit_container(message);
}

// Every object of the service; empty when it does not answer within `timeout` microseconds
// (0: the bus's own default).
std::vector<DiskObject> ManagedObjects(sd_bus* bus, std::uint64_t timeout = 0) {
  sd_bus_message* rawCall = nullptr;
  if (sd_bus_message_new_method_call(bus, &rawCall, kService, kRoot,
                                     "org.freedesktop.DBus.ObjectManager", "GetManagedObjects") < 0)
    return {};
  const Message call(rawCall);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* raw = nullptr;
  const int called = sd_bus_call(bus, call.get(), timeout, &error, &raw);
  sd_bus_error_free(&error);
  // Takes ownership before any return; a null reply is fine, since unique_ptr calls no deleter for
  // null.
  const Message reply(raw);
  std::vector<DiskObject> objects;
  if (called < 0 || sd_bus_message_enter_container(reply.get(), 'a', "{oa{sa{sv}}}") < 0)
    return {};
  while (sd_bus_message_enter_container(reply.get(), 'e', "oa{sa{sv}}") > 0) {
    DiskObject object;
    // One object that cannot be read discards the whole list, so callers never act on a half-read
    // record.
    if (ReadObjectPath(reply.get(), object.path) < 0 || ReadInterfaces(reply.get(), object) < 0 ||
        sd_bus_message_exit_container(reply.get()) < 0)
      return {};
    objects.push_back(std::move(object));
  }
  return objects;
}

// Calls a method that takes only the options a{sv}: no authentication dialog, the program
// waits for the answer on its one thread. The reply, or null when the call failed.
Message CallWithOptions(sd_bus* bus, const std::string& path, const char* interface,
                        const char* method) {
  sd_bus_message* raw = nullptr;
  if (sd_bus_message_new_method_call(bus, &raw, kService, path.c_str(), interface, method) < 0)
    return nullptr;
  const Message call(raw);
  // The arguments after the signature are the number of entries, then the key, the variant's type
  // and its value.
  if (sd_bus_message_append(call.get(), "a{sv}", 1, "auth.no_user_interaction", "b", 1) < 0)
    return nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int called = sd_bus_call(bus, call.get(), kCallTimeoutMicroseconds, &error, &reply);
  sd_bus_error_free(&error);
  if (called < 0)
    return nullptr;
  return Message(reply);
}

// The result points into `objects` and is valid only while that vector lives unchanged; null when
// no object has the path.
const DiskObject* Find(const std::vector<DiskObject>& objects, const std::string& path) {
  for (const DiskObject& object : objects) {
    if (object.path == path)
      return &object;
  }
  return nullptr;
}

}  // namespace

UDisksService::UDisksService(sd_bus* bus) : bus_(bus) {}

UDisksService::~UDisksService() {
  // Sends what is still queued, closes the connection and drops the reference taken over by the
  // constructor.
  sd_bus_flush_close_unref(bus_);
}

std::string UDisksService::Release(const std::string& device) {
  const std::vector<DiskObject> objects = ManagedObjects(bus_);
  for (const DiskObject& block : objects) {
    if (block.device != device && block.preferredDevice != device)
      continue;
    // Counts as unmounted when there was nothing to unmount; otherwise the call has to succeed.
    const bool unmounted = !block.hasFilesystem || block.mountPoints.empty() ||
                           CallWithOptions(bus_, block.path, kFilesystem, "Unmount") != nullptr;
    // A block without a drive has "/" here; when the snapshot lists no such object, the result is
    // empty.
    const DiskObject* drive = Find(objects, block.drive);
    if (drive == nullptr)
      return {};
    // A medium still mounted is not pushed out.
    if (unmounted && drive->isDrive && drive->mediaRemovable)
      CallWithOptions(bus_, drive->path, kDrive, "Eject");
    // Returned even when unmounting or ejecting failed, so a path does not mean the medium is out.
    return drive->path;
  }
  return {};
}

std::string UDisksService::MountInDrive(const std::string& drive) {
  for (const DiskObject& block : ManagedObjects(bus_)) {
    // Of a drive with a bare whole-disk block, an ignored partition and an unmounted filesystem,
    // only the last gets a Mount call. A failed mount moves on to the next block.
    if (block.drive != drive || !block.hasFilesystem || !block.mountPoints.empty() ||
        block.hintIgnore)
      continue;
    const Message reply = CallWithOptions(bus_, block.path, kFilesystem, "Mount");
    const char* mountPoint = nullptr;
    // The text lives in the reply; the returned string copies it before the reply is released.
    if (reply && sd_bus_message_read(reply.get(), "s", &mountPoint) >= 0 && mountPoint != nullptr)
      return mountPoint;
  }
  return {};
}

std::vector<std::string> UDisksService::HiddenDevices() {
  // sd_bus_call takes its timeout in microseconds, so the shared deadline is converted.
  const auto deadline = std::chrono::duration_cast<std::chrono::microseconds>(kDriveDeadline);
  std::vector<std::string> hidden;
  for (const DiskObject& block :
       ManagedObjects(bus_, static_cast<std::uint64_t>(deadline.count()))) {
    if (!block.hintIgnore)
      continue;
    for (const std::string& name : {block.device, block.preferredDevice}) {
      // Both names are often the same: "/dev/sdb1" twice is listed once, and an empty name is left
      // out.
      if (!name.empty() && std::ranges::find(hidden, name) == hidden.end())
        hidden.push_back(name);
    }
  }
  return hidden;
}

std::unique_ptr<DiskService> SystemDiskService() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_system(&bus) < 0)
    return nullptr;
  return std::make_unique<UDisksService>(bus);
}

std::unique_ptr<DiskService> DiskServiceAt(const std::string& address) {
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0)
    return nullptr;
  // The address and the client role must be set before the start; as a bus client, the connection
  // introduces itself to the bus with Hello.
  if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
      sd_bus_start(bus) < 0) {
    // No service has taken over the connection yet, so it is released here.
    sd_bus_unref(bus);
    return nullptr;
  }
  return std::make_unique<UDisksService>(bus);
}

}  // namespace parvex
