/*
 * Walks the program through its own windows from a 200 ms timer and saves a PNG of the states it
 * meets. Each tick looks at what is on show in a fixed order, message box, frmWelcome, frmDnDST,
 * then frmMain, and serves the first it finds. For the forms the set of saved names is the memory:
 * shoot() returns false once a name is taken, and that turns the tick from taking a picture to
 * clicking onwards. Clicks go through later(), and a tick does nothing while one is still waiting
 * to start.
 */
#include "platform/qt/ScreenshotTour.h"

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
#include "platform/Label.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/qt/QtToolkit.h"
#include "platform/qt/Widgets.h"

namespace parvex::qt {

namespace {

// Ticks to wait for a window system that will not activate the window, before shooting anyway.
constexpr int kActivationTries = 10;

void Click(const Form& form, const char* name) {
  // A name the form lacks, or a control out of reach, is passed over silently; a later tick comes
  // to the same place and tries again.
  Control* control = form.find(name);
  if (control != nullptr && control->reachable())
    control->personClick();
}

}  // namespace

ScreenshotTour::ScreenshotTour(QtToolkit& toolkit, const QString& folder)
    : toolkit_(toolkit), folder_(folder), file_(qEnvironmentVariable("PARVEX_SCREENSHOT_FILE")) {
  // Makes the folder itself with any missing parents; a QDir is only a path, and the pictures and
  // the report cannot be written into a folder that does not exist.
  folder_.mkpath(QStringLiteral("."));
  timer_.setInterval(200);
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
  timer_.start();
}

void ScreenshotTour::later(std::function<void()> action) {
  actionPending_ = true;
  QTimer::singleShot(0, [this, action = std::move(action)] {
    // Cleared before the action, not after it: an action that opens a message box returns only
    // once the box is closed, and the ticks that must answer the box need the flag down.
    actionPending_ = false;
    action();
  });
}

bool ScreenshotTour::shoot(QWidget* window, const QString& name) {
  // False stands for no window as well as for a name already taken; tick() reads both as leave to
  // move on.
  if (window == nullptr || saved_.contains(name))
    return false;
  saved_.insert(name);
  // grab() has the widget paint itself into a pixmap, so windows lying over it do not show, nor
  // does the title bar.
  window->grab().save(folder_.filePath(name + QStringLiteral(".png")));
  reportClipped(window, name);
  return true;
}

void ScreenshotTour::reportClipped(const QWidget* window, const QString& name) {
  // Opened for appending, so that the lines of all pictures gather in one report; nothing here
  // empties it at the start of a tour.
  QFile report(folder_.filePath(QStringLiteral("clipped.txt")));
  if (!report.open(QIODevice::Append | QIODevice::Text))
    return;
  QTextStream out(&report);
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    // Asks about visibility within the window, which leaves out the controls on pages that are
    // hidden at the moment.
    if (!widget->isVisibleTo(window))
      continue;
    QString text;
    bool clipped = false;
    if (const auto* label = qobject_cast<const QLabel*>(widget);
        label && label->pixmap().isNull()) {
      text = label->text();
      const QRect inside = label->contentsRect();
      const QFontMetrics metrics(label->font());
      if (metrics.horizontalAdvance(text) <= inside.width()) {
        // One line: what counts is where its glyphs end, below the line's ascent.
        clipped = metrics.ascent() + metrics.tightBoundingRect(text).bottom() > inside.height();
      } else {
        // Wrapped text grows in height with each line; the width is exceeded where a single word
        // is wider than the label and cannot be broken.
        const QRect needed = metrics.boundingRect(
            inside, static_cast<int>(label->alignment()) | Qt::TextWordWrap, text);
        clipped = needed.height() > inside.height() || needed.width() > inside.width();
      }
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      text = button->text();
      const QStyle* style = button->style();
      // With this margin a push button whose text takes 70 pixels needs 78, so one 75 pixels wide
      // is reported. Radio buttons and check boxes count the indicator and its gap instead.
      int mark = 8;  // a push button's margins
      if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        mark = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
      } else if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        mark = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
      }
      // The ampersand of an access key takes no room on screen: "&Next" is measured as "Next".
      const int needed = mark + button->fontMetrics().horizontalAdvance(WithoutAccessKeys(text));
      clipped = needed > button->width();
    }
    if (clipped)
      out << name << ": \"" << text << "\" does not fit\n";
  }
}

Form* ScreenshotTour::visibleForm(const char* name) const {
  for (Form* form : toolkit_.formsWithWindows()) {
    // The model and the window must both say visible, as either can be hidden while the form still
    // has a window.
    if (form->name() == name && form->visible() && toolkit_.window(*form)->isVisible()) {
      return form;
    }
  }
  return nullptr;
}

// The pages are the picture boxes that hold no picture, numbered from 0 in the order of the form's
// children. With one that has a picture, then a hidden empty one, then a visible empty one, the
// result is 1: the first is not counted and the second takes number 0. When none is visible the
// result is -1.
int ScreenshotTour::visiblePage(const Form& main) {
  int page = 0;
  for (const Control* control : main.children()) {
    if (control->kind() != ControlKind::PictureBox)
      continue;
    if (!static_cast<const PictureBox*>(control)->picture().empty())
      continue;
    if (control->visible())
      return page;
    ++page;
  }
  return -1;
}

void ScreenshotTour::tick() {
  if (actionPending_)
    return;
  // Runs again inside the program's own nested loops (message boxes, the piece writer).
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(top);
    if (box == nullptr || !box->isVisible())
      continue;
    // The mark sits on the box, not in the saved names, so each new box gets its own numbered
    // picture, even if it repeats an earlier text. The answer waits for a later tick.
    if (!box->property("parvexShot").toBool()) {
      box->setProperty("parvexShot", true);
      shoot(box, QStringLiteral("messagebox-%1").arg(++messages_));
      return;
    }
    QAbstractButton* answer = box->defaultButton();
    if (answer == nullptr && !box->buttons().isEmpty())
      answer = box->buttons().first();
    if (answer != nullptr)
      later([answer] { answer->click(); });
    // Also reached when the box has no button to press: while a box is up, the windows behind it
    // are left alone.
    return;
  }

  if (Form* welcome = visibleForm("frmWelcome")) {
    if (!shoot(toolkit_.window(*welcome), QStringLiteral("frmWelcome"))) {
      later([welcome] { Click(*welcome, "cmdCancel"); });
    }
    return;
  }

  if (Form* quick = visibleForm("frmDnDST")) {
    QWidget* window = toolkit_.window(*quick);
    if (shoot(window, QStringLiteral("frmDnDST")))
      return;
    // A second picture shows the form with optDirect chosen. One tick clicks it and a later one
    // shoots; if the option is absent or already chosen, the picture is taken as the form stands.
    auto* direct = dynamic_cast<OptionButton*>(quick->find("optDirect"));
    if (direct != nullptr && !direct->value() &&
        !saved_.contains(QStringLiteral("frmDnDST-direct"))) {
      later([direct] { direct->personClick(); });
      return;
    }
    if (shoot(window, QStringLiteral("frmDnDST-direct")))
      return;
    later([quick] {
      Click(*quick, "optCustom");
      Click(*quick, "cmdOkay");
    });
    return;
  }

  Form* main = visibleForm("frmMain");
  if (main == nullptr)
    return;
  QWidget* window = toolkit_.window(*main);
  // Without a window manager nothing gives the window back the keyboard after a dialog; the
  // pictures show where the focus stands, which only an active window draws.
  if (!window->isActiveWindow() && activationTries_ < kActivationTries) {
    ++activationTries_;
    window->activateWindow();
    return;
  }
  // The next picture gets its own ten tries, which at 200 ms a tick is a wait of about two seconds
  // at most.
  activationTries_ = 0;
  const int page = visiblePage(*main);
  // Started with a command line, the program moves on by itself: each page is shot when first
  // seen, and the tour ends the program at the first tick that finds nothing new.
  if (!toolkit_.program().commandLine().empty()) {
    if (!shoot(window, QStringLiteral("frmMain-after-quick-split-page%1").arg(page))) {
      later([this] { toolkit_.endProgram(); });
    }
    return;
  }
  if (page == 6) {
    const auto* done = dynamic_cast<Label*>(main->find("lblDone"));
    if (done != nullptr && done->caption() == "Please wait...") {
      // The result does not matter here: whether the picture is new or not, the tour can only wait
      // until the caption changes.
      shoot(window, QStringLiteral("frmMain-page6-writing"));
      return;
    }
    if (!shoot(window, QStringLiteral("frmMain-page6")))
      later([this] { toolkit_.endProgram(); });
    return;
  }
  if (shoot(window, QStringLiteral("frmMain-page%1").arg(page)))
    return;
  if (page == 1) {
    auto* name = dynamic_cast<TextBox*>(main->find("txtFTSName"));
    if (name == nullptr)
      return;
    // First a name that does not exist, for the error box; then the real file.
    const QString path = triedMissingFile_ ? file_ : file_ + QStringLiteral(".missing");
    // After the error box is answered the page is still 1 and its picture is taken, so the next
    // tick comes back here and enters the real name.
    triedMissingFile_ = true;
    name->setText(path.toStdString());
  }
  later([main] { Click(*main, "cmdNext"); });
}

}  // namespace parvex::qt
