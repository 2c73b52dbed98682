#pragma once

#include <string>

#include "platform/Services.h"

namespace parvex {

// The registry key where the classic runtime kept a program's settings, under
// HKEY_CURRENT_USER: "Software\VB and VBA Program Settings\<app>\<section>".
std::wstring SettingsKeyPath(const std::string& app, const std::string& section);

// A setting, a string value of that key; the fallback when it is missing or not a string.
std::string ReadRegistrySetting(const std::string& app, const std::string& section,
                                const std::string& key, const std::string& fallback);

// Stores a setting as a string value (REG_SZ), creating the key as needed; false when the
// registry refused.
bool WriteRegistrySetting(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& value);

// The Windows program's settings, in the registry as above.
class RegistrySettings final : public Settings {
 public:
  std::string readSetting(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& fallback) override {
    return ReadRegistrySetting(app, section, key, fallback);
  }
  void writeSetting(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) override {
    WriteRegistrySetting(app, section, key, value);
  }
};

}  // namespace parvex
