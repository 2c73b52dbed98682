#pragma once

#include <string>

#include "platform/Services.h"

namespace parvex::qt {

// The per-user settings, one file per application in the desktop's configuration folder
// (QSettings). Reading takes no lock and never waits.
std::string ReadStoredSetting(const std::string& app, const std::string& section,
                              const std::string& key, const std::string& fallback);

// What became of a write.
struct SettingWrite {
  bool saved = false;
  // The settings file, for a message when the write gave up.
  std::string file;
};

// Writes the text and flushes it to disk. QSettings waits for its lock file without end; a lock
// that stays taken for about a second (a hung writer, a folder where the lock file goes) makes
// the write give up instead. A stale lock of a program that has died is taken over.
SettingWrite WriteStoredSetting(const std::string& app, const std::string& section,
                                const std::string& key, const std::string& value);

// The settings of the Linux desktop program, in the store above. A write that gave up is told in
// a message box of `ui`.
class QtSettings final : public Settings {
 public:
  explicit QtSettings(Toolkit& ui) : ui_(ui) {}

  std::string readSetting(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& fallback) override;
  void writeSetting(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) override;

 private:
  Toolkit& ui_;
};

}  // namespace parvex::qt
