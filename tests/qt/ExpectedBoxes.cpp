/*
 * Looks through the top-level windows every 100 ms and fails the running test on a visible message
 * box that no test has answered, unless an ExpectingBoxes lives. The timer belongs to the
 * application object, so that has to exist before the watch starts.
 */
#include "ExpectedBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace parvex::qt {

void FailOnUnexpectedBoxes() {
  // Lives as long as the application; it runs in every nested loop of the program too.
  auto* watch = new QTimer(QApplication::instance());
  watch->setInterval(100);
  QObject::connect(watch, &QTimer::timeout, [] {
    if (ExpectingBoxes::Any())
      return;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (box == nullptr || !box->isVisible() || box->property(kAnsweredBox).toBool() ||
          box->property("parvexUnexpected").toBool())
        continue;
      // Set before the box is rejected, so that one still on show at the next tick is not reported
      // twice.
      box->setProperty("parvexUnexpected", true);
      const std::string text = box->text().toStdString();
      if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
        std::fprintf(stderr, "a message box no test expects: \"%s\"\n", text.c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
      }
      ADD_FAILURE() << "a message box no test expects: \"" << text << "\"";
      box->reject();
    }
  });
  watch->start();
}

}  // namespace parvex::qt
