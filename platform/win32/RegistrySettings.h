#pragma once

#include <string>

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

}  // namespace parvex
