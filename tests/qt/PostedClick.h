#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace parvex::qt {

// Queues a person's left click in the middle of a widget; it is handled at the next event pass.
inline void PostClick(QWidget* widget) {
  const QPointF middle = QRectF(widget->rect()).center();
  const QPointF global = widget->mapToGlobal(middle);
  QCoreApplication::postEvent(
      widget, new QMouseEvent(QEvent::MouseButtonPress, middle, global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      widget, new QMouseEvent(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier));
}

}  // namespace parvex::qt
