#pragma once

#include <functional>
#include <string>

#include <QElapsedTimer>
#include <QHash>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "platform/Drives.h"
#include "platform/Form.h"
#include "platform/Geometry.h"
#include "platform/ProgressBar.h"

namespace parvex {
class CommandButton;
class Container;
class Control;
}  // namespace parvex

namespace parvex::qt {

// The window of one model Form: built from its controls when first shown, then kept equal to
// the model through the controls' viewUpdate hooks. What a person does becomes model calls.
class FormView : public QWidget {
 public:
  // The drive lists show `drives`, refreshed each time one is opened.
  FormView(Form& form, const QPixmap& logo, Drives& drives);
  ~FormView() override;

  // Null once the form has unloaded.
  Form* form() const { return form_; }
  // Drops every tie to the model: the form unloads, or is going away.
  void detach();

  // How the window system frames a form: a title bar, or a border the view draws itself.
  static bool TitleBarOf(const Form& form);
  static int OwnBorderOf(const Form& form);

  QWidget* widgetFor(const Control& control) const { return widgets_.value(&control); }
  bool hasTitleBar() const { return titleBar_; }
  // A deferred show: a modal showing that follows at once sets the modality first.
  void requestShow() { showPending_ = true; }
  bool showPending() const { return showPending_; }
  void showIfWanted();
  // Shown with no other window of the program on show: a window of its own, which the task bar
  // lists and which has no minimise button, rather than an ownerless dialog that the window
  // manager lets a person minimise out of every sight.
  void standAlone();
  // Copies to the widgets at once the bars' figures and captions that wait for the next frame.
  void showPulled();

  // For the views of the controls (ControlViews.h).
  // Copies the control to its widget, now or with the next frame.
  void mirror(Control& control, QWidget* widget);
  const QPixmap& logo() const { return logo_; }
  // The drives the drive lists show.
  Drives& drives() const { return drives_; }
  // Enter presses the focused button, else the default one: that one shows as the default, as
  // the dialog manager shows it on Windows.
  bool showsAsDefault(const CommandButton& button) const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What was last copied to a widget, so that frequent updates stay cheap.
  struct Applied {
    Bounds bounds;
    FontSpec font;
    bool visible = true;
    bool enabled = true;
    bool fresh = true;
  };

  // Paints what is dirty now, however recent the last painting.
  bool repaintNow(QEvent* request);
  // Only a bar's figures or a caption's text changed: the widget may take them a frame later.
  bool onlyFiguresChanged(const Control& control, const QWidget* widget) const;
  void applyDecoration();
  void mirrorForm();
  void build(Container& container, QWidget* parent);
  void mirrorNow(Control& control, QWidget* widget);
  void mirrorCommon(const Control& control, QWidget* widget);
  // Puts Qt's focus where the model has it: on the control's widget, or on the window itself
  // when no control has it, so that Qt picks no widget of its own.
  void applyFocus();
  Form* form_;
  const QPixmap& logo_;
  Drives& drives_;
  QWidget* client_ = nullptr;
  int border_ = 0;
  bool titleBar_ = true;
  bool showPending_ = false;
  bool movingFromModel_ = false;
  // Qt's focus moves while the view copies the model are not a person's.
  bool mirroring_ = false;
  // Paintings are held to the screen's pace.
  QElapsedTimer lastRepaint_;
  QTimer heldRepaint_;
  QElapsedTimer lastPull_;
  QTimer pullTimer_;
  QHash<QWidget*, Control*> pulled_;
  QHash<const Control*, QWidget*> widgets_;
  QHash<const QWidget*, Control*> controls_;
  QHash<const QWidget*, Applied> applied_;
};

}  // namespace parvex::qt
