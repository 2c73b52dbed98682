/*
 * Holds the drive names and the chosen one, telling the view when either is set but raising Change
 * for the choice alone.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Control.h"

namespace parvex {

// A list of the drives; setting another drive raises Change.
class DriveList : public Control {
 public:
  DriveList(Container& parent, std::string name, Bounds bounds)
      : Control(parent, std::move(name), bounds) {}

  ControlKind kind() const override { return ControlKind::DriveList; }

  const std::vector<std::string>& drives() const { return drives_; }
  void setDrives(std::vector<std::string> drives) {
    drives_ = std::move(drives);
    changed();
  }

  const std::string& drive() const { return drive_; }
  void setDrive(std::string drive) {
    if (drive_ == drive)
      return;
    // Stored before Change is raised, so a handler reads the new drive, and setting the same one
    // again there ends at the test above.
    drive_ = std::move(drive);
    changed();
    Raise(Change);
  }

  std::function<void()> Change;

 private:
  std::vector<std::string> drives_;
  std::string drive_;
};

}  // namespace parvex
