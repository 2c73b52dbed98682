#pragma once

#include <QRect>

#include "platform/Control.h"

class QWidget;

namespace parvex::qt {

class FormView;

// How one kind of control shows in a FormView: the widget it gets, where that widget stands and
// how it follows its model. The view owns the widgets; these only make and mirror them.
class ControlView {
 public:
  virtual ~ControlView() = default;

  // The widget for the control, its person's actions passed on to the model.
  virtual QWidget* create(FormView& view, Control& control, QWidget* parent) const = 0;
  // Where the widget stands, given the control's bounds in pixels.
  virtual QRect place(const FormView& view, const Control& control, const QWidget* widget,
                      QRect bounds) const;
  // Copies what is the kind's own (caption, mark, figures) to the widget; the view copies the
  // rest, which every kind has.
  virtual void mirror(const FormView& view, const Control& control, QWidget* widget) const;
};

const ControlView& ViewOfKind(ControlKind kind);

}  // namespace parvex::qt
