#pragma once

struct libmnt_monitor;

namespace parvex {

// Watches the mount table of this process with libmount, so that the drive lists can follow the
// disks a person inserts and takes out.
class MountMonitor {
 public:
  MountMonitor();
  ~MountMonitor();
  MountMonitor(const MountMonitor&) = delete;
  MountMonitor& operator=(const MountMonitor&) = delete;

  // The descriptor that becomes readable when the table changes; -1 when it cannot be watched.
  int Descriptor() const { return descriptor_; }
  // Takes the pending changes; true when the mount table changed since the last call.
  bool TakeChanges();

 private:
  libmnt_monitor* monitor_ = nullptr;
  int descriptor_ = -1;
};

}  // namespace parvex
