/*
 * Takes the pictures for a tour whose course the caller decides: walk() stores a step function and
 * starts a 200 ms timer, and each tick asks the step for the next action. A message box on show
 * goes first; it is shot at one tick and answered after a later one, and the step is not asked
 * meanwhile. Actions and answers both run through later(), whose flag holds ticks back until the
 * action starts.
 */
#include "platform/qt/TourShooter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextStream>
#include <QWidget>

#include "platform/Form.h"
#include "platform/qt/QtToolkit.h"
#include "platform/qt/Widgets.h"

namespace parvex::qt {

namespace {

// Ticks to wait for a window system that will not activate the window, before shooting anyway.
constexpr int kActivationTries = 10;

}  // namespace

TourShooter::TourShooter(QtToolkit& toolkit, const QString& folder, std::string file)
    : toolkit_(toolkit), folder_(folder), file_(std::move(file)) {
  folder_.mkpath(QStringLiteral("."));
  timer_.setInterval(200);
  // The timer is connected but not started: a tick calls step_, and calling an empty std::function
  // throws, so walk() starts it once there is a step.
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

std::unique_ptr<TourShooter> TourShooter::FromEnvironment(QtToolkit& toolkit) {
  const QString folder = qEnvironmentVariable("PARVEX_SCREENSHOT_DIR");
  // An unset variable and an empty one read alike, and both mean that no tour is wanted.
  if (folder.isEmpty())
    return nullptr;
  return std::make_unique<TourShooter>(
      toolkit, folder, qEnvironmentVariable("PARVEX_SCREENSHOT_FILE").toStdString());
}

void TourShooter::walk(Step step) {
  // Stored before the timer starts, for the reason above. A second walk() replaces the step and
  // begins the interval afresh.
  step_ = std::move(step);
  timer_.start();
}

void TourShooter::later(std::function<void()> action) {
  actionPending_ = true;
  QTimer::singleShot(0, [this, action = std::move(action)] {
    // The flag goes down first because the action may sit in a nested loop for a long time, and
    // answerMessageBox() has to run from the ticks inside it.
    actionPending_ = false;
    action();
  });
}

std::vector<Form*> TourShooter::formsOnShow() const {
  std::vector<Form*> shown;
  for (Form* form : toolkit_.formsWithWindows()) {
    // Having a window is not enough, as it may be hidden.
    if (toolkit_.window(*form)->isVisible())
      shown.push_back(form);
  }
  return shown;
}

// Without a window manager nothing gives the window back the keyboard after a dialog; the
// pictures show where the focus stands, which only an active window draws.
bool TourShooter::ready(const Form& form) {
  // The form must have a window, as those from formsOnShow() do. False asks the caller to come
  // back at a later tick; an inactive window gets ten such answers, and the eleventh call returns
  // true all the same.
  QWidget* window = toolkit_.window(form);
  if (!window->isActiveWindow() && activationTries_ < kActivationTries) {
    ++activationTries_;
    window->activateWindow();
    return false;
  }
  activationTries_ = 0;
  return true;
}

void TourShooter::shoot(const Form& form, const std::string& name) {
  // A form without a window yields no picture. Names are not remembered here: the same name again
  // overwrites the earlier file, so the caller must keep them apart.
  if (QWidget* window = toolkit_.window(form))
    save(window, QString::fromStdString(name));
}

void TourShooter::save(QWidget* window, const QString& name) {
  window->grab().save(folder_.filePath(name + QStringLiteral(".png")));
  reportClipped(window, name);
}

void TourShooter::reportClipped(const QWidget* window, const QString& name) {
  // Appending keeps the lines of earlier pictures, each of which starts with its picture's name.
  QFile report(folder_.filePath(QStringLiteral("clipped.txt")));
  if (!report.open(QIODevice::Append | QIODevice::Text))
    return;
  QTextStream out(&report);
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window))
      continue;
    QString text;
    bool clipped = false;
    // A label that shows an image has no caption to measure.
    if (const auto* label = qobject_cast<const QLabel*>(widget);
        label && label->pixmap().isNull()) {
      text = label->text();
      const QRect inside = label->contentsRect();
      const QFontMetrics metrics(label->font());
      if (metrics.horizontalAdvance(text) <= inside.width()) {
        // One line: what counts is where its glyphs end, below the line's ascent.
        clipped = metrics.ascent() + metrics.tightBoundingRect(text).bottom() > inside.height();
      } else {
        const QRect needed = metrics.boundingRect(
            inside, static_cast<int>(label->alignment()) | Qt::TextWordWrap, text);
        clipped = needed.height() > inside.height() || needed.width() > inside.width();
      }
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      text = button->text();
      const QStyle* style = button->style();
      // The room beside the text depends on the kind of button: fixed margins here, or the style's
      // indicator and spacing below. A text of 50 pixels on a push button needs 58.
      int mark = 8;  // a push button's margins
      if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        mark = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
      } else if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        mark = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
      }
      const int needed = mark + button->fontMetrics().horizontalAdvance(WithoutAccessKeys(text));
      clipped = needed > button->width();
    }
    if (clipped)
      out << name << ": \"" << text << "\" does not fit\n";
  }
}

bool TourShooter::answerMessageBox() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(top);
    if (box == nullptr || !box->isVisible())
      continue;
    // The property lives on the box, so a box is shot once however many ticks see it, and a new
    // box starts unmarked.
    if (!box->property("parvexShot").toBool()) {
      box->setProperty("parvexShot", true);
      save(box, QStringLiteral("messagebox-%1").arg(++messages_));
      return true;
    }
    QAbstractButton* answer = box->defaultButton();
    if (answer == nullptr && !box->buttons().isEmpty())
      answer = box->buttons().first();
    if (answer != nullptr)
      later([answer] { answer->click(); });
    // True even when there is no button to press, which keeps the step from acting behind a box
    // that is still up.
    return true;
  }
  return false;
}

void TourShooter::tick() {
  // Runs again inside the program's own nested loops (message boxes, the piece writer).
  if (actionPending_ || answerMessageBox())
    return;
  // An empty function means there is nothing to do yet, and the next tick asks again. The step
  // itself runs inside the tick, so anything that may open a nested loop belongs in the action it
  // returns.
  if (std::function<void()> action = step_())
    later(std::move(action));
}

}  // namespace parvex::qt
