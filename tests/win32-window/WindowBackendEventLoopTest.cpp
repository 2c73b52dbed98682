// Yields, modal showings, the close box, unloading and the end of the program on the Win32
// backend.
#include <windows.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "WindowBackendFixture.h"

namespace parvex::win32 {
namespace {

TEST_F(WindowBackendTest, AQueuedClickEndsALoopOfYields) {
  bool stopped = false;
  form.cmdStop.Click = [&] { stopped = true; };
  // Just after a pass, as in a loop that yields after every step: the queue's status lets the
  // click through before a frame's time has passed.
  ui.yield();
  PostClick(windowOf(form.cmdStop));
  int rounds = 0;
  while (!stopped && rounds < 100000) {
    ui.yield();
    ++rounds;
  }
  EXPECT_TRUE(stopped);
  EXPECT_LT(rounds, 3);
}

TEST_F(WindowBackendTest, AModalShowingEndsWhenAHandlerHidesTheWindow) {
  TestForm dialog(ui);
  dialog.cmdOk.Click = [&] { dialog.hide(); };
  dialog.show();
  // Queued now, handled by the modal loop.
  PostClick(ui.controlWindow(dialog, dialog.cmdOk));
  dialog.showModal();
  EXPECT_FALSE(dialog.visible());
  EXPECT_FALSE(IsWindowVisible(ui.window(dialog)));
  // The window behind takes input again.
  EXPECT_TRUE(IsWindowEnabled(ui.window(form)));
}

TEST_F(WindowBackendTest, TheCloseBoxAsksTheModel) {
  int asked = 0;
  form.Closing = [&] { ++asked; };
  PostMessageW(ui.window(form), WM_SYSCOMMAND, SC_CLOSE, 0);
  settle();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(IsWindowVisible(ui.window(form)));
}

TEST_F(WindowBackendTest, AnUnloadedFormGetsAFreshWindowOnTheNextShowing) {
  const HWND first = ui.window(form);
  form.unload();
  EXPECT_EQ(ui.window(form), nullptr);
  form.show();
  settle();
  EXPECT_NE(ui.window(form), nullptr);
  EXPECT_FALSE(IsWindow(first) && IsWindowVisible(first));
}

// Writes a file when it is destroyed.
struct MarkOnDestruction {
  std::filesystem::path file;
  ~MarkOnDestruction() { std::ofstream(file) << "destroyed"; }
};

TEST(WindowToolkitEndTest, EndingTheProgramRunsTheEndHooksThenStopsAtOnce) {
  // The same folder for the child process that the death test runs the statement in.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "parvex end test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path hook = folder / "hook";
  const std::filesystem::path destructor = folder / "destructor";
  EXPECT_EXIT(
      {
        MarkOnDestruction windowsStillOpen{destructor};
        TestToolkit ui;
        TestForm form(ui);
        form.show();
        ui.atEnd([&] { std::ofstream(hook) << "files closed"; });
        ui.endProgram();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(std::filesystem::exists(hook));
  // No destructor ran after the end: nothing more happens once the program ends.
  EXPECT_FALSE(std::filesystem::exists(destructor));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace parvex::win32
