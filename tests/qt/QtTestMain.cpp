// The Qt tests run against a real QApplication; without a display they use the offscreen
// platform, and their settings go to a folder of their own.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ExpectedBoxes.h"
#include "platform/qt/EventLoop.h"

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr)
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A death test runs in a fresh copy of this program, which shares the parent's folder.
  bool ownsSettings = false;
  std::string settings;
  if (const char* inherited = std::getenv("PARVEX_QT_TEST_SETTINGS")) {
    settings = inherited;
  } else {
    settings = (std::filesystem::temp_directory_path() / "parvex-qt-settings-XXXXXX").string();
    ownsSettings = ::mkdtemp(settings.data()) != nullptr;
    if (ownsSettings)
      ::setenv("PARVEX_QT_TEST_SETTINGS", settings.c_str(), 1);
  }
  ::setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  // The program's end is a process exit, checked by death tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  int qtArgc = 1;
  parvex::qt::PreferLeanEventLoop();
  QApplication application(qtArgc, argv);
  parvex::qt::FailOnUnexpectedBoxes();
  const int result = RUN_ALL_TESTS();
  if (ownsSettings)
    std::filesystem::remove_all(settings);
  return result;
}
