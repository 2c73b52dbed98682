#pragma once

#include <QDir>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

namespace parvex {
class Form;
}

namespace parvex::qt {

class QtToolkit;

// For tools/screenshots.sh only (PARVEX_SCREENSHOT_DIR): walks the program through its windows
// and pages as a person would and saves a picture of each into the folder, then ends it.
class ScreenshotTour {
 public:
  ScreenshotTour(QtToolkit& toolkit, const QString& folder);

 private:
  void tick();
  // Acts from a timer of its own: the tick's timer must stay free to fire in the nested loops
  // that the action opens (Qt never re-enters a timer that is still running).
  void later(std::function<void()> action);
  // Saves the window once under the name; true when it did so now.
  bool shoot(QWidget* window, const QString& name);
  // Notes in clipped.txt every caption on show that does not fit its control.
  void reportClipped(const QWidget* window, const QString& name);
  Form* visibleForm(const char* name) const;
  static int visiblePage(const Form& main);

  QtToolkit& toolkit_;
  QDir folder_;
  QString file_;
  QTimer timer_;
  QSet<QString> saved_;
  int messages_ = 0;
  bool triedMissingFile_ = false;
  bool actionPending_ = false;
  int activationTries_ = 0;
};

}  // namespace parvex::qt
