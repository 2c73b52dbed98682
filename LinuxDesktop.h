#pragma once

// The Linux desktop program's services, wired together: the Qt windows with this machine's
// drives, mount table, settings, dates and notices. The program and its Qt tests start from it.
#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"
#include "platform/linux/DesktopNotice.h"
#include "platform/linux/DiskLocation.h"
#include "platform/linux/LinuxDrives.h"
#include "platform/linux/MountMonitor.h"
#include "platform/linux/UDisksService.h"
#include "platform/qt/DesktopInfo.h"
#include "platform/qt/QtToolkit.h"
#include "platform/qt/SettingsStore.h"

namespace parvex {

struct LinuxDesktop {
  // `arguments` are the program's arguments after its own name, as the shell passed them.
  explicit LinuxDesktop(std::vector<std::string> arguments = {})
      : program(std::move(arguments)),
        drives(SystemDiskService(), OwnMediaFolders()),
        ui(drives, program) {
    // The drive lists follow the disks a person inserts and takes out.
    ui.watchDrives(mounts.Descriptor(), [this] { return mounts.TakeChanges(); });
  }
  LinuxDesktop(const LinuxDesktop&) = delete;
  LinuxDesktop& operator=(const LinuxDesktop&) = delete;

  Services services() { return {ui, ui.drives(), settings, program, dates, notices}; }

  qt::QtProgramInfo program;
  LinuxDrives drives;
  MountMonitor mounts;
  qt::QtToolkit ui;
  qt::QtSettings settings{ui};
  qt::QtDateFormats dates;
  DesktopNotices notices;
};

}  // namespace parvex
