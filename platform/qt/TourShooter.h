#pragma once

#include <QDir>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>

#include "platform/Shooter.h"

class QWidget;

namespace parvex::qt {

class QtToolkit;

// The screenshot tour's pictures on the Qt backend, for tools/screenshots.sh only: the windows
// as PNG files in the folder that PARVEX_SCREENSHOT_DIR names.
class TourShooter final : public Shooter {
 public:
  TourShooter(QtToolkit& toolkit, const QString& folder, std::string file);

  // The shooter the environment asks for, or none.
  static std::unique_ptr<TourShooter> FromEnvironment(QtToolkit& toolkit);
  // The file the tour splits (PARVEX_SCREENSHOT_FILE).
  const std::string& file() const { return file_; }

  void walk(Step step) override;
  std::vector<Form*> formsOnShow() const override;
  bool ready(const Form& form) override;
  void shoot(const Form& form, const std::string& name) override;

 private:
  void tick();
  // Acts from a timer of its own: the tick's timer must stay free to fire in the nested loops
  // that the action opens (Qt never re-enters a timer that is still running).
  void later(std::function<void()> action);
  // A message box on show: shot once, then answered; false when none is on show.
  bool answerMessageBox();
  void save(QWidget* window, const QString& name);
  // Notes in clipped.txt every caption on show that does not fit its control.
  void reportClipped(const QWidget* window, const QString& name);

  QtToolkit& toolkit_;
  QDir folder_;
  std::string file_;
  QTimer timer_;
  Step step_;
  int messages_ = 0;
  bool actionPending_ = false;
  int activationTries_ = 0;
};

}  // namespace parvex::qt
