#include "platform/linux/MountMonitor.h"

#include <libmount/libmount.h>

namespace parvex {

MountMonitor::MountMonitor() : monitor_(mnt_new_monitor()) {
  if (monitor_ == nullptr || mnt_monitor_enable_kernel(monitor_, 1) != 0)
    return;
  // The userspace table keeps the mount options udisks and mount(8) note; a change there
  // counts too.
  mnt_monitor_enable_userspace(monitor_, 1, nullptr);
  descriptor_ = mnt_monitor_get_fd(monitor_);
}

MountMonitor::~MountMonitor() {
  mnt_unref_monitor(monitor_);
}

bool MountMonitor::TakeChanges() {
  if (descriptor_ < 0)
    return false;
  bool changed = false;
  while (mnt_monitor_next_change(monitor_, nullptr, nullptr) == 0)
    changed = true;
  return changed;
}

}  // namespace parvex
