// The Windows program: the wizard on the Win32 backend.
#include <windows.h>

#include <memory>

#include "app/Program.h"
#include "platform/win32/DateFormats.h"
#include "platform/win32/Drives.h"
#include "platform/win32/RegistrySettings.h"
#include "platform/win32/SystemErrorBoxes.h"
#include "platform/win32/VersionResource.h"
#include "platform/win32/Win32FileTable.h"
#include "platform/win32/window/DesktopToolkit.h"
#ifdef PARVEX_SCREENSHOT_TOUR
// Only in the test build that takes the pictures (tests/win32-window).
#include "TourShooter.h"
#include "app/ScreenshotTour.h"
#endif

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // An empty floppy drive fails the call that touched it; the program says so in its own box.
  parvex::SuppressSystemErrorBoxes();
  parvex::Win32ProgramInfo info;
  parvex::Win32Drives drives;
  parvex::win32::DesktopToolkit toolkit(instance, drives, info);
  parvex::RegistrySettings settings;
  parvex::Win32DateFormats dates;
  // The Windows program tells the person in its own windows only.
  parvex::NoNotices notices;
#ifdef PARVEX_SCREENSHOT_TOUR
  const auto shooter = parvex::win32::TourShooter::FromEnvironment(toolkit);
  const auto tour =
      shooter ? std::make_unique<parvex::ScreenshotTour>(toolkit, info, *shooter, shooter->file())
              : nullptr;
#endif
  parvex::Win32FileTable files;
  parvex::Program program({toolkit, drives, settings, info, dates, notices}, files);
  program.Start();
  // The program ends through the model (Cancel, Close, the quick split), never here.
  toolkit.run();
  return 0;
}
