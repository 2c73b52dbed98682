// The Windows program: the wizard on the Win32 backend.
#include <windows.h>

#include "app/Program.h"
#include "platform/win32/DateFormats.h"
#include "platform/win32/Drives.h"
#include "platform/win32/RegistrySettings.h"
#include "platform/win32/SystemErrorBoxes.h"
#include "platform/win32/VersionResource.h"
#include "platform/win32/window/DesktopToolkit.h"
#include "split/Win32FileTable.h"
#ifdef PARVEX_SCREENSHOT_TOUR
// Only in the test build that takes the pictures (tests/win32).
#include "ScreenshotTour.h"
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
  const auto tour = parvex::win32::ScreenshotTour::FromEnvironment(toolkit);
#endif
  parvex::Win32FileTable files;
  parvex::Program program({toolkit, drives, settings, info, dates, notices}, files);
  program.Start();
  // The program ends through the model (Cancel, Close, the quick split), never here.
  toolkit.run();
  return 0;
}
