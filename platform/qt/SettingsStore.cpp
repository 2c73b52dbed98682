#include "platform/qt/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

namespace parvex::qt {

namespace {

constexpr int kLockWaitMilliseconds = 1000;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Whether QSettings can take its lock now: it uses a QLockFile beside the file and waits for it
// forever. The lock is let go at once, for QSettings to take it again.
bool LockIsFree(const QString& settingsFile) {
  // QSettings makes the folder of a first setting itself, but only once it holds the lock.
  QDir().mkpath(QFileInfo(settingsFile).absolutePath());
  QLockFile lock(settingsFile + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMilliseconds))
    return false;
  lock.unlock();
  return true;
}

}  // namespace

std::string ReadStoredSetting(const std::string& app, const std::string& section,
                              const std::string& key, const std::string& fallback) {
  const QSettings settings(Text(app), Text(app));
  return settings.value(Text(section) + u'/' + Text(key), Text(fallback)).toString().toStdString();
}

SettingWrite WriteStoredSetting(const std::string& app, const std::string& section,
                                const std::string& key, const std::string& value) {
  QSettings settings(Text(app), Text(app));
  SettingWrite result;
  result.file = settings.fileName().toStdString();
  // Nothing is set before the lock is known to be free: a pending change would make QSettings
  // wait for the lock in its destructor.
  if (!LockIsFree(settings.fileName()))
    return result;
  settings.setValue(Text(section) + u'/' + Text(key), Text(value));
  // On disk now: the program may end at once, without destructors.
  settings.sync();
  result.saved = settings.status() == QSettings::NoError;
  return result;
}

std::string QtSettings::readSetting(const std::string& app, const std::string& section,
                                    const std::string& key, const std::string& fallback) {
  return ReadStoredSetting(app, section, key, fallback);
}

void QtSettings::writeSetting(const std::string& app, const std::string& section,
                              const std::string& key, const std::string& value) {
  const SettingWrite write = WriteStoredSetting(app, section, key, value);
  if (!write.saved) {
    ui_.messageBox("Error 75: Path/File access error\rThe setting was not saved: " + write.file +
                       " is locked or cannot be written.",
                   msgbox::kOkOnly | msgbox::kExclamation);
  }
}

}  // namespace parvex::qt
