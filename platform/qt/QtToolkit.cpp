#include "platform/qt/QtToolkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/FormView.h"
#include "platform/qt/Widgets.h"

namespace parvex::qt {

namespace {

constexpr double kTwips = kTwipsPerPixel;
// Input from the window system waits at most this long for a yield to handle it.
constexpr qint64 kEventPassMilliseconds = 10;

// Answers of the classic message box.
enum Answer {
  kAnswerOk = 1,
  kAnswerCancel,
  kAnswerAbort,
  kAnswerRetry,
  kAnswerIgnore,
  kAnswerYes,
  kAnswerNo
};

struct ButtonChoice {
  QMessageBox::StandardButton button;
  int answer;
};

void ForEachDriveList(const Container& container, const std::function<void(DriveList&)>& visit) {
  for (Control* control : container.children()) {
    if (control->kind() == ControlKind::DriveList)
      visit(static_cast<DriveList&>(*control));
    if (const auto* inner = dynamic_cast<const Container*>(control))
      ForEachDriveList(*inner, visit);
  }
}

std::vector<ButtonChoice> ButtonsOf(int style) {
  switch (style & 0x0F) {
    case 1:
      return {{QMessageBox::Ok, kAnswerOk}, {QMessageBox::Cancel, kAnswerCancel}};
    case 2:
      return {{QMessageBox::Abort, kAnswerAbort},
              {QMessageBox::Retry, kAnswerRetry},
              {QMessageBox::Ignore, kAnswerIgnore}};
    case 3:
      return {{QMessageBox::Yes, kAnswerYes},
              {QMessageBox::No, kAnswerNo},
              {QMessageBox::Cancel, kAnswerCancel}};
    case 4:
      return {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}};
    case 5:
      return {{QMessageBox::Retry, kAnswerRetry}, {QMessageBox::Cancel, kAnswerCancel}};
    default:
      return {{QMessageBox::Ok, kAnswerOk}};
  }
}

QMessageBox::Icon IconOf(int style) {
  switch (style & 0x70) {
    case 16:
      return QMessageBox::Critical;
    case 32:
      return QMessageBox::Question;
    case msgbox::kExclamation:
      return QMessageBox::Warning;
    case msgbox::kInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

std::vector<std::string> QtToolkit::NotedDrives::drives() const {
  std::vector<std::string> now = drives_.drives();
  listed_.insert(now.begin(), now.end());
  return now;
}

QtToolkit::QtToolkit(Drives& drives, const ProgramInfo& program)
    : noted_(drives), program_(program), logo_(DrawLogo()) {
  QApplication::setWindowIcon(DrawIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("org.parvex.parvex"));
  // The program ends only through the model; a closed last window is not the end.
  QApplication::setQuitOnLastWindowClosed(false);
}

void QtToolkit::watchDrives(int descriptor, std::function<bool()> changed) {
  delete mountsChanged_;
  mountsChanged_ = nullptr;
  drivesChanged_ = std::move(changed);
  if (descriptor < 0)
    return;
  mountsChanged_ = new QSocketNotifier(descriptor, QSocketNotifier::Read);
  QObject::connect(mountsChanged_, &QSocketNotifier::activated, [this] {
    if (drivesChanged_())
      refreshDriveLists();
  });
}

QtToolkit::~QtToolkit() {
  delete mountsChanged_;
  for (auto& [form, view] : views_)
    delete view.data();
  for (auto& view : leaving_)
    delete view.data();
}

FormView* QtToolkit::viewOf(const Form& form) const {
  for (const auto& [shown, view] : views_) {
    if (shown == &form && view)
      return view.data();
  }
  return nullptr;
}

FormView* QtToolkit::buildView(Form& form) {
  auto* view = new FormView(form, logo_, noted_);
  views_.emplace_back(&form, view);
  return view;
}

QWidget* QtToolkit::window(const Form& form) const {
  return viewOf(form);
}

QWidget* QtToolkit::widget(const Form& form, const Control& control) const {
  const FormView* view = viewOf(form);
  return view != nullptr ? view->widgetFor(control) : nullptr;
}

std::vector<Form*> QtToolkit::formsWithWindows() const {
  std::vector<Form*> forms;
  for (const auto& [form, view] : views_) {
    if (view && view->form() != nullptr)
      forms.push_back(view->form());
  }
  return forms;
}

void QtToolkit::showForm(Form& form) {
  FormView* view = viewOf(form);
  if (view == nullptr)
    view = buildView(form);
  view->requestShow();
  QTimer::singleShot(0, view, [view] {
    if (view->showPending())
      view->showIfWanted();
  });
}

void QtToolkit::runModal(Form& form) {
  FormView* view = viewOf(form);
  if (view == nullptr || !form.visible())
    return;
  showLatestFigures();
  // Windows shown just before stand behind this one.
  for (auto& [other, otherView] : views_) {
    if (otherView && otherView != view && otherView->showPending())
      otherView->showIfWanted();
  }
  if (!view->isVisible()) {
    if (QWidget* owner = ownerWindow(&form)) {
      view->setWindowModality(Qt::ApplicationModal);
      view->winId();
      if (view->windowHandle() != nullptr) {
        view->windowHandle()->setTransientParent(owner->windowHandle());
      }
    } else {
      // A framed dialog alone on the screen could be minimised out of every sight.
      if (view->hasTitleBar())
        view->standAlone();
      view->setWindowModality(Qt::ApplicationModal);
    }
    view->showIfWanted();
  }
  QEventLoop loop;
  modalLoops_.emplace_back(&form, &loop);
  if (form.loaded() && form.visible())
    loop.exec(QEventLoop::DialogExec);
  std::erase_if(modalLoops_, [&loop](const auto& entry) { return entry.second == &loop; });
  if (FormView* still = viewOf(form); still != nullptr && !still->isVisible()) {
    still->setWindowModality(Qt::NonModal);
  }
}

void QtToolkit::endModalLoops(const Form& form) {
  for (const auto& [shown, loop] : modalLoops_) {
    if (shown == &form)
      loop->quit();
  }
}

void QtToolkit::hideForm(Form& form) {
  if (FormView* view = viewOf(form))
    view->hide();
  endModalLoops(form);
}

void QtToolkit::unloadForm(Form& form) {
  endModalLoops(form);
  const auto found = std::find_if(views_.begin(), views_.end(),
                                  [&form](const auto& entry) { return entry.first == &form; });
  if (found == views_.end())
    return;
  QPointer<FormView> view = found->second;
  views_.erase(found);
  if (!view)
    return;
  view->detach();
  view->hide();
  // Later: the unload may come from a handler of one of the window's own widgets.
  view->deleteLater();
  std::erase_if(leaving_, [](const QPointer<FormView>& gone) { return gone.isNull(); });
  leaving_.push_back(view);
}

TwipSize QtToolkit::outerSize(const Form& form) const {
  const int border = FormView::OwnBorderOf(form);
  double width = Pixels(form.clientWidth()) + 2 * border;
  double height = Pixels(form.clientHeight()) + 2 * border;
  if (FormView::TitleBarOf(form)) {
    const FormView* view = viewOf(form);
    if (view != nullptr && view->isVisible()) {
      const QRect frame = view->frameGeometry();
      const QRect inner = view->geometry();
      const QMargins measured(inner.left() - frame.left(), inner.top() - frame.top(),
                              frame.right() - inner.right(), frame.bottom() - inner.bottom());
      if (!measured.isNull())
        titledFrame_ = measured;
      return {frame.width() * kTwips, frame.height() * kTwips};
    }
    // Not on show yet: frames like the last one the window system drew.
    width += titledFrame_.left() + titledFrame_.right();
    height += titledFrame_.top() + titledFrame_.bottom();
  }
  return {width * kTwips, height * kTwips};
}

TwipSize QtToolkit::screenSize() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  return {area.width() * kTwips, area.height() * kTwips};
}

QWidget* QtToolkit::ownerWindow(const Form* preferred) const {
  QWidget* active = QApplication::activeWindow();
  QWidget* last = nullptr;
  for (const auto& [form, view] : views_) {
    if (!view || form == preferred || !view->isVisible())
      continue;
    if (view.data() == active)
      return active;
    last = view.data();
  }
  return last;
}

void QtToolkit::showLatestFigures() {
  for (auto& [form, view] : views_) {
    if (view)
      view->showPulled();
  }
}

int QtToolkit::messageBox(const std::string& text, int style) {
  showLatestFigures();
  QString shown = QString::fromStdString(text);
  // A lone carriage return breaks the line, as the classic message box shows it.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(u'\r', u'\n');
  QMessageBox box(ownerWindow());
  box.setWindowTitle(QString::fromStdString(program_.version().title));
  box.setTextFormat(Qt::PlainText);
  box.setText(shown);
  box.setIcon(IconOf(style));
  const std::vector<ButtonChoice> choices = ButtonsOf(style);
  std::vector<std::pair<QPushButton*, int>> answers;
  for (const ButtonChoice& choice : choices) {
    answers.emplace_back(box.addButton(choice.button), choice.answer);
  }
  const std::size_t defaultIndex =
      std::min<std::size_t>(static_cast<std::size_t>((style >> 8) & 0x3), answers.size() - 1);
  box.setDefaultButton(answers[defaultIndex].first);
  QAbstractButton* escape = nullptr;
  for (const auto& [button, answer] : answers) {
    if (answer == kAnswerCancel)
      escape = button;
  }
  if (escape == nullptr && answers.size() == 1)
    escape = answers.front().first;
  if (escape != nullptr)
    box.setEscapeButton(escape);
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const auto& [button, answer] : answers) {
    if (button == clicked)
      return answer;
  }
  // Closed some other way: the escape answer, or the first button's.
  for (const auto& [button, answer] : answers) {
    if (button == escape)
      return answer;
  }
  return answers.front().second;
}

void QtToolkit::yield() {
  // Queued events (a click or key queued to a widget, the windows' own requests) cost no poll.
  QCoreApplication::sendPostedEvents();
  // The window system is asked at most once a frame: the writer yields after every chunk, and
  // each full pass costs a poll of every descriptor the loop watches.
  if (lastEventPass_.isValid() && lastEventPass_.elapsed() < kEventPassMilliseconds)
    return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  lastEventPass_.start();
}

std::optional<std::string> QtToolkit::openFileDialog(const FileDialogRequest& request) {
  return RunFileDialog(request, false, ownerWindow());
}

std::optional<std::string> QtToolkit::saveFileDialog(const FileDialogRequest& request) {
  return RunFileDialog(request, true, ownerWindow());
}

void QtToolkit::refreshDriveLists() {
  const std::set<std::string> known = noted_.listed();
  const std::vector<std::string> now = noted_.drives();
  const auto showsRealDrives = [&](const DriveList& list) {
    return std::ranges::all_of(list.drives(),
                               [&](const std::string& name) { return known.contains(name); });
  };
  for (Form* form : formsWithWindows()) {
    // The chosen drive stays chosen; the list only shows what is mounted now. A list that was
    // filled with other names (a test's) is left as it is.
    ForEachDriveList(*form, [&](DriveList& list) {
      if (list.drives() != now && showsRealDrives(list))
        list.setDrives(now);
    });
  }
}

void QtToolkit::terminate() {
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}

}  // namespace parvex::qt
