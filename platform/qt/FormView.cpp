#include "platform/qt/FormView.h"

#include <qdrawutil.h>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <utility>

#include "platform/Accessible.h"
#include "platform/CommandButton.h"
#include "platform/qt/ControlViews.h"
#include "platform/qt/Widgets.h"

namespace parvex::qt {

namespace {

// One frame of a 60 Hz screen.
constexpr qint64 kFrameMilliseconds = 16;

template <typename Visit>
void ForEachControl(const Container& container, const Visit& visit) {
  for (Control* control : container.children()) {
    visit(*control);
    if (const auto* inner = dynamic_cast<const Container*>(control))
      ForEachControl(*inner, visit);
  }
}

// A window reads as a frame or a dialog with its title, a captioned frame as a group; Qt would
// call a plain widget a filler.
QAccessibleInterface* AccessibleWindows(const QString&, QObject* object) {
  if (auto* view = dynamic_cast<FormView*>(object)) {
    const bool dialog = view->form() != nullptr && ReadsAsDialog(*view->form());
    return new QAccessibleWidget(view, dialog ? QAccessible::Dialog : QAccessible::Window);
  }
  if (auto* frame = dynamic_cast<CaptionFrame*>(object))
    return new QAccessibleWidget(frame, QAccessible::Grouping);
  return nullptr;
}

}  // namespace

FormView::FormView(Form& form, const QPixmap& logo, Drives& drives)
    : QWidget(nullptr), form_(&form), logo_(logo), drives_(drives) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&AccessibleWindows);
    return true;
  }();
  (void)factoryInstalled;
  setStyle(LayoutStyle());
  heldRepaint_.setSingleShot(true);
  heldRepaint_.setTimerType(Qt::PreciseTimer);
  connect(&heldRepaint_, &QTimer::timeout, this, [this] {
    QEvent request(QEvent::UpdateRequest);
    repaintNow(&request);
  });
  pullTimer_.setSingleShot(true);
  pullTimer_.setTimerType(Qt::PreciseTimer);
  connect(&pullTimer_, &QTimer::timeout, this, [this] { showPulled(); });
  applyDecoration();
  const int width = Pixels(form.clientWidth());
  const int height = Pixels(form.clientHeight());
  client_ = new QWidget(this);
  client_->setStyle(LayoutStyle());
  client_->setGeometry(border_, border_, width, height);
  setFixedSize(width + 2 * border_, height + 2 * border_);
  setFont(FontFor(FontSpec{}));
  build(form, client_);
  form.viewUpdate = [this] { mirrorForm(); };
  mirrorForm();
}

FormView::~FormView() {
  detach();
}

// Qt paints a window when its update request arrives, and a progress bar sends one at once on
// every visible step: during a split that is thousands of times a second. A request that comes
// sooner than a frame after the last painting waits for that frame; what became dirty meanwhile
// is painted then, in one go.
bool FormView::event(QEvent* event) {
  if (event->type() != QEvent::UpdateRequest)
    return QWidget::event(event);
  const qint64 sinceLast = lastRepaint_.isValid() ? lastRepaint_.elapsed() : kFrameMilliseconds;
  if (sinceLast < kFrameMilliseconds) {
    if (!heldRepaint_.isActive())
      heldRepaint_.start(static_cast<int>(kFrameMilliseconds - sinceLast));
    return true;
  }
  return repaintNow(event);
}

// The bars and the status of a split change after every chunk, and each new figure copied to a
// widget costs a round through Qt's repaint machinery. The model keeps every figure; the widgets
// take the latest once a frame. Any other change, a box or another window shows them first.
bool FormView::onlyFiguresChanged(const Control& control, const QWidget* widget) const {
  if (control.kind() != ControlKind::ProgressBar && control.kind() != ControlKind::Label)
    return false;
  const auto applied = applied_.constFind(widget);
  return applied != applied_.cend() && !applied->fresh && applied->bounds == control.bounds() &&
         applied->font == control.font() && applied->visible == control.visible() &&
         applied->enabled == control.enabled();
}

void FormView::showPulled() {
  if (pulled_.isEmpty())
    return;
  pullTimer_.stop();
  const auto held = std::exchange(pulled_, {});
  for (auto it = held.begin(); it != held.end(); ++it)
    mirrorNow(*it.value(), it.key());
  lastPull_.start();
}

bool FormView::repaintNow(QEvent* request) {
  heldRepaint_.stop();
  lastRepaint_.start();
  return QWidget::event(request);
}

void FormView::detach() {
  if (form_ == nullptr)
    return;
  ForEachControl(*form_, [](Control& control) { control.viewUpdate = nullptr; });
  form_->viewUpdate = nullptr;
  pullTimer_.stop();
  pulled_.clear();
  for (QWidget* widget : std::as_const(widgets_)) {
    if (auto* edit = dynamic_cast<TextBoxEdit*>(widget))
      edit->detach();
  }
  form_ = nullptr;
  widgets_.clear();
  controls_.clear();
}

bool FormView::TitleBarOf(const Form& form) {
  const Form::Decoration& decoration = form.decoration();
  return decoration.border != BorderStyle::None &&
         (decoration.controlBox || !form.caption().empty());
}

int FormView::OwnBorderOf(const Form& form) {
  if (TitleBarOf(form))
    return 0;
  switch (form.decoration().border) {
    case BorderStyle::FixedDialog:
      return 2;
    case BorderStyle::FixedSingle:
      return 1;
    case BorderStyle::None:
      break;
  }
  return 0;
}

void FormView::applyDecoration() {
  const Form::Decoration& decoration = form_->decoration();
  titleBar_ = TitleBarOf(*form_);
  border_ = OwnBorderOf(*form_);
  Qt::WindowFlags flags = decoration.border == BorderStyle::FixedDialog || !decoration.showInTaskbar
                              ? Qt::Dialog
                              : Qt::Window;
  if (titleBar_) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (decoration.controlBox)
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (decoration.minButton)
      flags |= Qt::WindowMinimizeButtonHint;
  } else {
    // No title bar: the window system draws nothing, so the view draws the border itself.
    flags |= Qt::FramelessWindowHint;
  }
  setWindowFlags(flags);
  if (!decoration.icon) {
    QPixmap none(16, 16);
    none.fill(Qt::transparent);
    setWindowIcon(QIcon(none));
  }
}

void FormView::standAlone() {
  const Qt::WindowFlags flags = windowFlags();
  if ((flags & Qt::WindowType_Mask) == Qt::Window)
    return;
  setWindowFlags((flags & ~Qt::WindowType_Mask & ~Qt::WindowMinimizeButtonHint) | Qt::Window |
                 Qt::CustomizeWindowHint);
}

void FormView::mirrorForm() {
  if (form_ == nullptr)
    return;
  showPulled();
  const QString title = QString::fromStdString(form_->caption());
  if (windowTitle() != title)
    setWindowTitle(title);
  const QString name = QString::fromStdString(AccessibleName(*form_));
  if (accessibleName() != name)
    setAccessibleName(name);
  if (form_->mousePointer() == kPointerHourglass) {
    if (!testAttribute(Qt::WA_SetCursor) || cursor().shape() != Qt::BusyCursor) {
      setCursor(Qt::BusyCursor);
    }
  } else if (testAttribute(Qt::WA_SetCursor)) {
    unsetCursor();
  }
  const QPoint place(Pixels(form_->left()), Pixels(form_->top()));
  if (pos() != place) {
    movingFromModel_ = true;
    move(place);
    movingFromModel_ = false;
  }
  applyFocus();
}

void FormView::applyFocus() {
  if (form_ == nullptr)
    return;
  QWidget* wanted = this;
  if (const Control* focused = form_->focused()) {
    QWidget* widget = widgets_.value(focused);
    if (widget != nullptr && widget->isEnabled() && widget->isVisibleTo(this))
      wanted = widget;
  }
  if (focusWidget() == wanted)
    return;
  const bool wasMirroring = std::exchange(mirroring_, true);
  wanted->setFocus(Qt::OtherFocusReason);
  // The button that Enter presses now looks it.
  for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it) {
    if (it.key()->kind() != ControlKind::CommandButton)
      continue;
    auto* button = static_cast<QPushButton*>(it.value());
    const bool emphasis = showsAsDefault(static_cast<const CommandButton&>(*it.key()));
    if (button->isDefault() != emphasis)
      button->setDefault(emphasis);
  }
  mirroring_ = wasMirroring;
}

bool FormView::showsAsDefault(const CommandButton& button) const {
  const Control* focused = form_ != nullptr ? form_->focused() : nullptr;
  if (focused != nullptr && focused->kind() == ControlKind::CommandButton)
    return focused == &button;
  return button.isDefault();
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && form_ != nullptr && !mirroring_) {
    // A person's Tab or click leaves a box, which drops its selection and so tells the model
    // of it before the next control hears of its focus: the model follows the person first,
    // or that news would pull the focus back into the box.
    switch (static_cast<QFocusEvent*>(event)->reason()) {
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::MouseFocusReason:
      case Qt::ShortcutFocusReason:
        if (Control* next = controls_.value(QApplication::focusWidget()))
          form_->setFocus(next);
        break;
      default:
        break;
    }
  }
  if (event->type() != QEvent::FocusIn || form_ == nullptr || mirroring_)
    return QWidget::eventFilter(watched, event);
  Control* control = controls_.value(static_cast<QWidget*>(watched));
  switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
      // The person moved the focus.
      if (control != nullptr)
        form_->setFocus(control);
      break;
    default:
      break;
  }
  // Qt moved it by itself (a window activated, a widget went away): back to the model's place.
  if (form_->focused() != control)
    QMetaObject::invokeMethod(
        this, [this] { applyFocus(); }, Qt::QueuedConnection);
  return QWidget::eventFilter(watched, event);
}

void FormView::showIfWanted() {
  showPending_ = false;
  if (form_ == nullptr || !form_->visible() || isVisible())
    return;
  applyFocus();
  show();
  raise();
  activateWindow();
}

void FormView::build(Container& container, QWidget* parent) {
  for (Control* control : container.children()) {
    QWidget* widget = ViewOfKind(control->kind()).create(*this, *control, parent);
    widgets_.insert(control, widget);
    controls_.insert(widget, control);
    widget->setStyle(LayoutStyle());
    mirror(*control, widget);
    control->viewUpdate = [this, control, widget] { mirror(*control, widget); };
    if (Form::TakesFocus(*control))
      widget->installEventFilter(this);
    if (auto* inner = dynamic_cast<Container*>(control))
      build(*inner, widget);
  }
  // A label that introduces a box is its buddy: the reader's "labelled by" relation. A drive
  // list reads its drive as its name and takes its label from that relation alone, so the
  // option that introduces it lends its caption to a hidden label.
  for (Control* control : container.children()) {
    const Control* label = control->labelledBy();
    if (label == nullptr)
      continue;
    QWidget* widget = widgets_.value(control);
    if (auto* caption = dynamic_cast<QLabel*>(widgets_.value(label))) {
      caption->setBuddy(widget);
    } else if (control->kind() == ControlKind::DriveList) {
      auto* name = new QLabel(QString::fromStdString(AccessibleName(*control)), parent);
      name->setStyle(LayoutStyle());
      name->setVisible(false);
      name->setBuddy(widget);
    }
  }
}

void FormView::mirrorCommon(const Control& control, QWidget* widget) {
  Applied& applied = applied_[widget];
  const bool fontChanged = applied.fresh || applied.font != control.font();
  if (fontChanged) {
    widget->setFont(FontFor(control.font()));
    applied.font = control.font();
  }
  if (fontChanged || applied.bounds != control.bounds()) {
    const QRect place =
        ViewOfKind(control.kind()).place(*this, control, widget, PixelRect(control.bounds()));
    if (widget->geometry() != place)
      widget->setGeometry(place);
    applied.bounds = control.bounds();
  }
  if (applied.fresh || applied.enabled != control.enabled()) {
    widget->setEnabled(control.enabled());
    applied.enabled = control.enabled();
  }
  if (applied.fresh || applied.visible != control.visible()) {
    widget->setVisible(control.visible());
    applied.visible = control.visible();
  }
  applied.fresh = false;
}

void FormView::mirror(Control& control, QWidget* widget) {
  if (form_ == nullptr)
    return;
  if (onlyFiguresChanged(control, widget)) {
    const qint64 sinceLast = lastPull_.isValid() ? lastPull_.elapsed() : kFrameMilliseconds;
    if (sinceLast < kFrameMilliseconds) {
      pulled_.insert(widget, &control);
      if (!pullTimer_.isActive())
        pullTimer_.start(static_cast<int>(kFrameMilliseconds - sinceLast));
      return;
    }
    pulled_.remove(widget);
    lastPull_.start();
  } else {
    showPulled();
  }
  mirrorNow(control, widget);
}

void FormView::mirrorNow(Control& control, QWidget* widget) {
  const bool wasMirroring = std::exchange(mirroring_, true);
  const bool fresh = applied_.value(widget).fresh;
  mirrorCommon(control, widget);
  ViewOfKind(control.kind()).mirror(*this, control, widget);
  // A bar's name never changes, and its figures change after every chunk of a split.
  if (fresh || control.kind() != ControlKind::ProgressBar) {
    const QString name = QString::fromStdString(AccessibleName(control));
    if (widget->accessibleName() != name)
      widget->setAccessibleName(name);
  }
  mirroring_ = wasMirroring;
  applyFocus();
}

void FormView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (form_ != nullptr && plain && (enter || key == Qt::Key_Escape)) {
    // A key held down presses once: its repeats would land on whatever the first press led to.
    if (!event->isAutoRepeat()) {
      if (enter)
        form_->pressEnter();
      else
        form_->pressEscape();
    }
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormView::closeEvent(QCloseEvent* event) {
  // The model decides; a window without a Closing handler stays open.
  event->ignore();
  if (form_ != nullptr)
    Raise(form_->Closing);
}

void FormView::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (form_ == nullptr || movingFromModel_ || !isVisible())
    return;
  // A person moved the window: the model's place follows, to the pixel.
  const QPoint place = frameGeometry().topLeft();
  if (place.x() != Pixels(form_->left()) || place.y() != Pixels(form_->top())) {
    form_->move(place.x() * double{kTwipsPerPixel}, place.y() * double{kTwipsPerPixel});
  }
}

void FormView::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (border_ == 0)
    return;
  QPainter painter(this);
  if (border_ >= 2) {
    qDrawWinPanel(&painter, rect(), palette(), false);
  } else {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

}  // namespace parvex::qt
