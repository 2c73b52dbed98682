// A desktop whose style and colours differ from the ones the windows were laid out with: the
// windows keep the style their twips were measured for and take the desktop's colours.
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "LinuxDesktop.h"
#include "app/Program.h"
#include "app/frmMain.h"
#include "platform/posix/PosixFileTable.h"
#include "platform/qt/QtToolkit.h"

namespace parvex::qt {
namespace {

QPalette DarkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
  dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
  return dark;
}

TEST(QtDesktopSchemeTest, TheWindowsKeepTheirStyleAndTakeTheDesktopsColours) {
  const QString before = QApplication::style()->name();
  const QPalette beforePalette = QApplication::palette();
  // A desktop style with other marks and margins, and dark colours.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  QApplication::setPalette(DarkPalette());
  {
    LinuxDesktop desktop;
    QtToolkit& toolkit = desktop.ui;
    desktop.settings.writeSetting("Parvex", "Current Version", "ShowSplash", "False");
    toolkit.atEnd([] {
      std::fputs("the program ended\n", stderr);
      std::abort();
    });
    PosixFileTable files;
    Program program(desktop.services(), files);
    program.Start();
    QCoreApplication::processEvents();
    QWidget* window = toolkit.window(program.main());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->style()->name(), "fusion");
    // Everything in the window; a drive list's drop-down is a window of its own and measured
    // when it opens.
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
      if (widget->window() == window) {
        EXPECT_EQ(widget->style()->name(), "fusion") << widget->metaObject()->className();
      }
    }
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0x2d, 0x2d, 0x2d));
    const auto* name =
        static_cast<QLineEdit*>(toolkit.widget(program.main(), program.main().lblFinishName));
    // The read-only boxes take the desktop's button face.
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(0x3a, 0x3a, 0x3a));
    EXPECT_EQ(name->palette().color(QPalette::Text), QColor(0xee, 0xee, 0xee));
  }
  QApplication::setStyle(QStyleFactory::create(before));
  QApplication::setPalette(beforePalette);
}

}  // namespace
}  // namespace parvex::qt
