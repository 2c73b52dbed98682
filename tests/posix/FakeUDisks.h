#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

struct sd_bus;
struct sd_bus_slot;

namespace parvex::testing {

// A stand-in for udisks2 on a private D-Bus bus of its own (a dbus-daemon the test starts), so
// that the program's real sd-bus client talks to it over a real bus.
class FakeUDisks {
 public:
  struct Drive {
    std::string name;  // the object is /org/freedesktop/UDisks2/drives/<name>
    bool mediaRemovable = false;
  };
  struct Block {
    std::string name;  // the object is /org/freedesktop/UDisks2/block_devices/<name>
    std::string device;
    std::string drive;  // a Drive's name, or empty for none
    std::vector<std::string> mountPoints;
    bool hintIgnore = false;
  };

  FakeUDisks();
  ~FakeUDisks();
  FakeUDisks(const FakeUDisks&) = delete;
  FakeUDisks& operator=(const FakeUDisks&) = delete;

  // Why the bus could not be started; empty when it runs.
  const std::string& Failure() const { return failure_; }
  const std::string& Address() const { return address_; }

  // The objects, before Start.
  void Add(Drive drive);
  void Add(Block block);
  // Owns the service's name and answers calls on a thread of its own.
  void Start();

  // What a call does besides being logged; they run on the service's thread while the
  // program waits. Unmount clears the mount points and Mount mounts at the returned folder.
  std::function<bool(const Block&)> onUnmount = [](const Block&) { return true; };
  std::function<std::string(const Block&)> onMount = [](const Block& block) {
    return "/media/fake/" + block.name;
  };

  // "Unmount sdb1", "Eject reader", "Mount sdb1", in order.
  std::vector<std::string> Calls() const;
  std::vector<std::string> MountPointsOf(const std::string& blockName) const;

  // Called by the service's handlers.
  struct Object;

 private:
  void Serve();

  std::string failure_;
  std::string address_;
  pid_t daemon_ = -1;
  sd_bus* bus_ = nullptr;
  std::vector<sd_bus_slot*> slots_;
  std::vector<std::unique_ptr<Object>> objects_;
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::atomic<bool> stop_{false};
  std::thread thread_;

  friend struct Handlers;
};

}  // namespace parvex::testing
