// The whole wizard on the Qt backend: a click on Cancel or Esc queued while the pieces are
// written is handled at the writer's next yield, which asks whether to stop there.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "ExpectedBoxes.h"
#include "LinuxDesktop.h"
#include "PostedClick.h"
#include "app/Program.h"
#include "app/frmMain.h"
#include "platform/posix/PosixFileTable.h"
#include "platform/qt/QtToolkit.h"
#include "support/TempFolder.h"

namespace parvex::qt {
namespace {

// A key goes where a person's key goes in that window: the widget with its focus, or the window.
void PostKey(QWidget* window, Qt::Key key) {
  QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// Esc or a click on Cancel, queued before Finish and again after the first question; each is
// handled at the writer's next yield. One such run a test: each runs in a process of its own.
void QueuedInputAsksAtTheNextYieldAndYesRemovesThePieces(bool key) {
  // The statement runs in a fresh copy of the tests, which shares only the settings folder.
  const std::filesystem::path folder =
      std::filesystem::path(std::getenv("PARVEX_QT_TEST_SETTINGS")) / "split";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string source = folder / "msie301.zip";
  testing::WriteFile(source, testing::PatternBytes(3000000));
  const std::string marker = folder / "ended";
  EXPECT_EXIT(
      {
        const ExpectingBoxes expecting;
        LinuxDesktop desktop;
        QtToolkit& toolkit = desktop.ui;
        desktop.settings.writeSetting("Parvex", "Current Version", "ShowSplash", "False");
        PosixFileTable files;
        Program program(desktop.services(), files);
        program.Start();
        frmMain& main = program.main();
        std::string seen;
        toolkit.atEnd([&] {
          std::ofstream(marker) << seen
                                << (main.mousePointer() == kPointerHourglass ? "writing" : "idle");
        });
        main.cmdNext_Click();
        main.txtFTSName.setText(source);
        for (int page = 2; page <= 5; ++page)
          main.cmdNext_Click();
        const auto queue = [&] {
          if (key)
            PostKey(toolkit.window(main), Qt::Key_Escape);
          else
            PostClick(toolkit.widget(main, main.cmdCancel));
        };
        // The first question is answered No with Esc, the second Yes. Each comes at the next
        // yield after the input was queued, both before the second piece is begun.
        int asked = 0;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          if (box == nullptr || !box->isVisible())
            return;
          ++asked;
          seen += box->text().toStdString() + "|" + std::to_string(box->icon()) + "|" +
                  std::to_string(box->defaultButton() == box->button(QMessageBox::No)) + "|" +
                  (std::filesystem::exists(folder / "msie301.002") ? "002" : "001") + "|";
          if (asked == 1) {
            QTest::keyClick(box, Qt::Key_Escape);
            queue();
          } else {
            box->button(QMessageBox::Yes)->click();
          }
        });
        poll.start();
        queue();
        main.cmdNext_Click();  // Finish
      },
      ::testing::ExitedWithCode(0), "");
  const std::string question = "Stop splitting? The pieces written so far will be removed.|" +
                               std::to_string(QMessageBox::Question) + "|1|001|";
  EXPECT_EQ(testing::ReadFile(marker), question + question + "writing");
  EXPECT_EQ(testing::ReadFile(source), testing::PatternBytes(3000000));
  EXPECT_FALSE(std::filesystem::exists(folder / "msie301.001"));
  EXPECT_FALSE(std::filesystem::exists(folder / "msie301.BAT"));
}

TEST(QtSplitTest, ACancelClickQueuedDuringTheSplitAsksAtTheNextYieldAndYesRemovesThePieces) {
  QueuedInputAsksAtTheNextYieldAndYesRemovesThePieces(false);
}

TEST(QtSplitTest, EscQueuedDuringTheSplitAsksAtTheNextYieldAndYesRemovesThePieces) {
  QueuedInputAsksAtTheNextYieldAndYesRemovesThePieces(true);
}

}  // namespace
}  // namespace parvex::qt
