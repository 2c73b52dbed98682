// The settings store when its lock cannot be taken: writing gives up and says so, reading goes on.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ExpectedBoxes.h"
#include "LinuxDesktop.h"
#include "platform/qt/QtToolkit.h"

namespace parvex::qt {
namespace {

namespace fs = std::filesystem;

constexpr char kSection[] = "Current Version";
constexpr char kKey[] = "ShowSplash";

fs::path SettingsFileOf(const std::string& app) {
  return QSettings(QString::fromStdString(app), QString::fromStdString(app))
      .fileName()
      .toStdString();
}

// Answers every message box shown while it lives with its default button and keeps the texts.
class MessageAnswerer {
 public:
  MessageAnswerer() {
    poll_.setInterval(0);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (box == nullptr || !box->isVisible() || box->property("answered").toBool())
          continue;
        box->setProperty("answered", true);
        box->setProperty(kAnsweredBox, true);
        texts += box->text().toStdString();
        box->defaultButton()->click();
      }
    });
    poll_.start();
  }
  std::string texts;

 private:
  ExpectingBoxes expecting_;
  QTimer poll_;
};

struct Lock {
  const char* name;
  // Puts the thing that holds the lock in place.
  void (*make)(const fs::path& lock);
  bool saved;
};

const Lock kLocks[] = {
    {"a folder where the lock file goes", [](const fs::path& lock) { fs::create_directory(lock); },
     false},
    {"a lock left by a program that died",
     [](const fs::path& lock) {
       // QLockFile's own form: process id (above any Linux process id), program name, host.
       std::ofstream(lock) << "2147480000\nparvex\n"
                           << QSysInfo::machineHostName().toStdString() << '\n';
     },
     true},
};

// Aborts the tests when the guarded code has not finished in time: a write that waits for ever
// fails instead of hanging the run.
class Watchdog {
 public:
  explicit Watchdog(const char* what)
      : thread_([this, what] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(20), [this] { return finished_; })) {
            std::fprintf(stderr, "%s did not return\n", what);
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

TEST(QtSettingsTest, AWriteGivesUpOnALockItCannotTakeAndReadingNeverWaits) {
  LinuxDesktop desktop;
  for (const Lock& lock : kLocks) {
    SCOPED_TRACE(lock.name);
    const std::string app = std::string("ParvexLock") + (lock.saved ? "Stale" : "Folder");
    const fs::path file = SettingsFileOf(app);
    desktop.settings.writeSetting(app, kSection, kKey, "True");
    ASSERT_TRUE(fs::exists(file));
    const fs::path lockPath = file.string() + ".lock";
    lock.make(lockPath);
    MessageAnswerer answerer;
    std::string read;
    {
      const Watchdog watchdog("the settings write");
      desktop.settings.writeSetting(app, kSection, kKey, "False");
      read = desktop.settings.readSetting(app, kSection, kKey, "missing");
    }
    const std::string& shown = answerer.texts;
    if (lock.saved) {
      EXPECT_EQ(read, "False");
      EXPECT_EQ(shown, "");
      EXPECT_EQ(QSettings(QString::fromStdString(app), QString::fromStdString(app))
                    .value("Current Version/ShowSplash")
                    .toString(),
                "False")
          << "on disk";
    } else {
      EXPECT_EQ(read, "True");
      EXPECT_EQ(shown, "Error 75: Path/File access error\nThe setting was not saved: " +
                           file.string() + " is locked or cannot be written.");
      EXPECT_TRUE(fs::is_directory(lockPath));
    }
    fs::remove_all(lockPath);
  }
}

}  // namespace
}  // namespace parvex::qt
