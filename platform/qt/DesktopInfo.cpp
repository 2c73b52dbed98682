/*
 * Tells the rest of the program how it was started, which version it is and how the person's
 * locale writes a moment. The start arguments are kept from construction; everything else is
 * worked out anew at each call, so a changed locale setting can show without a restart.
 */
#include "platform/qt/DesktopInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <filesystem>
#include <system_error>

namespace parvex::qt {

// Joined with single spaces and without quoting, so the two arguments "a b" and "c" give "a b c"
// and the borders between them are lost.
std::string QtProgramInfo::commandLine() const {
  std::string line;
  for (std::size_t i = 0; i < arguments_.size(); ++i) {
    if (i > 0)
      line += ' ';
    line += arguments_[i];
  }
  return line;
}

std::string QtProgramInfo::programFile() const {
  // With an error code passed in, a failed read does not throw but leads on to Qt's own answer,
  // which needs the application object.
  std::error_code failure;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (!failure)
    return self.string();
  return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

VersionInfo QtProgramInfo::version() const {
  VersionInfo info;
  info.productName = "Parvex";
  info.fileDescription = "File splitter";
  info.title = "Parvex";
  info.legalCopyright = "Copyright \u00a9 the Parvex authors";
  info.legalTrademarks = "Parvex and its logo belong to the Parvex authors.";
  info.major = PARVEX_VERSION_MAJOR;
  info.minor = PARVEX_VERSION_MINOR;
  info.revision = PARVEX_VERSION_PATCH;
  return info;
}

std::string QtDateFormats::shortDate(std::time_t when) const {
  const QDateTime moment = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(when));
  return QLocale::system().toString(moment.date(), QLocale::ShortFormat).toStdString();
}

std::string QtDateFormats::shortTime(std::time_t when) const {
  const QDateTime moment = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(when));
  const QLocale locale = QLocale::system();
  QString format = locale.timeFormat(QLocale::ShortFormat);
  // Hours and minutes on the 24-hour clock; a 12-hour locale gets the plain form.
  if (format.contains(u'a', Qt::CaseInsensitive) || format.contains(u's')) {
    // Thus "h:mm AP" and "HH:mm:ss" both become "HH:mm", while "HH.mm" has neither letter and
    // keeps its point.
    format = QStringLiteral("HH:mm");
  }
  return locale.toString(moment.time(), format).toStdString();
}

}  // namespace parvex::qt
