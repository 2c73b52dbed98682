// The wizard on the Qt backend driven by real key events on its window: Enter, Space, Tab and
// typing reach what the focus says.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LinuxDesktop.h"
#include "app/Program.h"
#include "app/frmMain.h"
#include "platform/posix/PosixFileTable.h"
#include "platform/qt/QtToolkit.h"
#include "support/TempFolder.h"

namespace parvex::qt {
namespace {

class QtKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop.settings.writeSetting("Parvex", "Current Version", "ShowSplash", "False");
    // A key that ends the program would end these tests with them: fail loudly instead.
    toolkit.atEnd([] {
      std::fputs("the program ended on a key\n", stderr);
      std::abort();
    });
    program.Start();
    QCoreApplication::processEvents();
    window = toolkit.window(main());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  frmMain& main() { return program.main(); }
  QWidget* widgetOf(const Control& control) { return toolkit.widget(main(), control); }
  // A key as the window system delivers it: to the window, which hands it to its focus.
  void press(Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }
  void type(const std::string& text) {
    for (const char c : text)
      QTest::keyClick(window->windowHandle(), c);
  }
  // The control the window system's focus is on, or null for none.
  QWidget* focusedWidget() const {
    QWidget* focus = QApplication::focusWidget();
    return focus == window ? nullptr : focus;
  }

  testing::TempFolder folder;
  LinuxDesktop desktop;
  QtToolkit& toolkit = desktop.ui;
  PosixFileTable files;
  Program program{desktop.services(), files};
  QWidget* window = nullptr;
};

TEST_F(QtKeyboardTest, EnterAtStartGoesToPageOneAndTypingAfterAPageChangeLandsInTheNameBox) {
  const std::string source = folder / "msie301.zip";
  testing::WriteFile(source, testing::PatternBytes(3000000));
  EXPECT_EQ(focusedWidget(), widgetOf(main().cmdNext));
  press(Qt::Key_Return);
  ASSERT_EQ(main().job().PageIndex, 1) << "Enter at start opens no about box";
  type(source);
  EXPECT_EQ(main().txtFTSName.text(), source);
  press(Qt::Key_Return);
  ASSERT_EQ(main().job().PageIndex, 2);
  EXPECT_EQ(focusedWidget(), widgetOf(main().optDisk));
  press(Qt::Key_Enter);  // the keypad's Enter
  ASSERT_EQ(main().job().PageIndex, 3);
  type("x");
  EXPECT_EQ(main().txtFTSScript.text(), source + "x");
}

TEST_F(QtKeyboardTest, EnterOnPageOneWithAnEmptyNameDoesNothing) {
  QTest::mouseClick(widgetOf(main().cmdNext), Qt::LeftButton);
  ASSERT_EQ(main().job().PageIndex, 1);
  EXPECT_FALSE(widgetOf(main().cmdNext)->isEnabled());
  for (int i = 0; i < 3; ++i)
    press(Qt::Key_Return);
  EXPECT_EQ(main().job().PageIndex, 1);
  EXPECT_EQ(focusedWidget(), widgetOf(main().txtFTSName));
}

TEST_F(QtKeyboardTest, EnterAndSpaceWhileThePiecesAreWrittenLetTheSplitComplete) {
  const std::string source = folder / "msie301.zip";
  testing::WriteFile(source, testing::PatternBytes(8000000));
  press(Qt::Key_Return);
  type(source);
  for (int page = 2; page <= 5; ++page)
    press(Qt::Key_Return);
  ASSERT_EQ(main().job().PageIndex, 5);

  int pressesWhileWriting = 0;
  QTimer keys;
  keys.setInterval(0);
  QObject::connect(&keys, &QTimer::timeout, [&] {
    if (main().lblDone.caption() != "Please wait...")
      return;
    ++pressesWhileWriting;
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    press(Qt::Key_Space);
  });
  keys.start();
  // The worst case: Finish clicked, so the focus was on Next when it was disabled.
  QTest::mouseClick(widgetOf(main().cmdNext), Qt::LeftButton);
  keys.stop();

  EXPECT_GT(pressesWhileWriting, 0);
  EXPECT_EQ(main().lblDone.caption(), "Done!");
  EXPECT_EQ(main().job().PageIndex, 6);
  EXPECT_TRUE(std::filesystem::exists(folder / "msie301.006"));
  EXPECT_TRUE(std::filesystem::exists(folder / "msie301.BAT"));
  // Close has the focus; Restart stays the default button.
  EXPECT_EQ(focusedWidget(), widgetOf(main().cmdCancel));
  EXPECT_TRUE(main().cmdNext.isDefault());
  // The focused button is the one Enter presses, and it looks it, as on Windows.
  EXPECT_TRUE(static_cast<QPushButton*>(widgetOf(main().cmdCancel))->isDefault());
  EXPECT_FALSE(static_cast<QPushButton*>(widgetOf(main().cmdNext))->isDefault());

  // Enter still held from the writing repeats: Close waits for a fresh press.
  QTest::simulateEvent(window->windowHandle(), true, Qt::Key_Return, Qt::NoModifier,
                       QStringLiteral("\r"), true);
  EXPECT_EQ(main().lblDone.caption(), "Done!");
}

TEST_F(QtKeyboardTest, TabMovesOneStopPerPressThroughEveryPage) {
  const std::string source = folder / "msie301.zip";
  testing::WriteFile(source, testing::PatternBytes(3000000));
  press(Qt::Key_Return);
  type(source);
  press(Qt::Key_Return);
  ASSERT_EQ(main().job().PageIndex, 2);
  // Each Tab lands on the next control and the model follows it, round to where it began. The
  // read-only box with the name is a stop too, so that its text can be selected and read.
  const std::vector<const Control*> stops = {
      &main().txtExact,  &main().cmdAbout,    &main().cmdBack, &main().cmdNext,
      &main().cmdCancel, &main().lblFilename, &main().optDisk};
  std::vector<const Control*> visited;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    press(Qt::Key_Tab);
    visited.push_back(main().focused());
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(*main().focused())) << i;
  }
  EXPECT_EQ(visited, stops);
  press(Qt::Key_Backtab);
  EXPECT_EQ(main().focused(), &main().lblFilename);
  press(Qt::Key_Backtab);
  EXPECT_EQ(main().focused(), &main().cmdCancel) << "Shift+Tab leaves a box at once too";

  // Page 3: the name box, Browse, then the buttons.
  QTest::mouseClick(widgetOf(main().cmdNext), Qt::LeftButton);
  ASSERT_EQ(main().job().PageIndex, 3);
  ASSERT_EQ(main().focused(), &main().txtFTSScript);
  press(Qt::Key_Tab);
  EXPECT_EQ(main().focused(), &main().cmdFTSScriptbrowse);
  press(Qt::Key_Backtab);
  EXPECT_EQ(main().focused(), &main().txtFTSScript);
}

// The end of a split is kept: Enter on "Done!" presses Close, which ends the program.
TEST(QtKeyboardDeathTest, EnterOnDoneEndsTheProgramAndKeepsThePieces) {
  const std::filesystem::path folder =
      std::filesystem::path(std::getenv("PARVEX_QT_TEST_SETTINGS")) / "done";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string source = folder / "msie301.zip";
  testing::WriteFile(source, testing::PatternBytes(3000000));
  const std::string marker = folder / "ended";
  EXPECT_EXIT(
      {
        LinuxDesktop desktop;
        QtToolkit& toolkit = desktop.ui;
        desktop.settings.writeSetting("Parvex", "Current Version", "ShowSplash", "False");
        PosixFileTable files;
        Program program(desktop.services(), files);
        program.Start();
        frmMain& main = program.main();
        QWidget* window = toolkit.window(main);
        QCoreApplication::processEvents();
        static_cast<void>(QTest::qWaitForWindowActive(window));
        toolkit.atEnd([&] { std::ofstream(marker) << main.lblDone.caption(); });
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        for (const char c : source)
          QTest::keyClick(window->windowHandle(), c);
        for (int page = 2; page <= 6; ++page)
          QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        if (main.lblDone.caption() == "Done!")
          QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        std::_Exit(3);  // Enter did not end it
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(testing::ReadFile(marker), "Done!");
  EXPECT_TRUE(std::filesystem::exists(folder / "msie301.003"));
  EXPECT_TRUE(std::filesystem::exists(folder / "msie301.BAT"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace parvex::qt
