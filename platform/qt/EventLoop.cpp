/*
 * Sets QT_NO_GLIB for this process; a value already there, even empty, stays.
 */
#include "platform/qt/EventLoop.h"

#include <QByteArray>
#include <QtGlobal>

namespace parvex::qt {

void PreferLeanEventLoop() {
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
    qputenv("QT_NO_GLIB", QByteArrayLiteral("1"));
}

}  // namespace parvex::qt
