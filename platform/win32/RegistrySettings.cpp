/*
 * Reads and writes string settings under the current user's registry key, in the place where
 * Visual Basic's GetSetting and SaveSetting keep theirs.
 */
#include "platform/win32/RegistrySettings.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace parvex {

std::wstring SettingsKeyPath(const std::string& app, const std::string& section) {
  return L"Software\\VB and VBA Program Settings\\" + ToWide(app) + L"\\" + ToWide(section);
}

std::string ReadRegistrySetting(const std::string& app, const std::string& section,
                                const std::string& key, const std::string& fallback) {
  const std::wstring path = SettingsKeyPath(app, section);
  const std::wstring name = ToWide(key);
  DWORD bytes = 0;
  // Measures first. A missing key or value, or one that is not REG_SZ, ends in the fallback.
  if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                   &bytes) != ERROR_SUCCESS) {
    return fallback;
  }
  // The byte count includes the NUL: "abc" reports 8, giving room for 5 characters, which the
  // resize below cuts to 3. A value that outgrows this room between the calls also yields the
  // fallback.
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr,
                   value.data(), &bytes) != ERROR_SUCCESS) {
    return fallback;
  }
  value.resize(wcsnlen(value.c_str(), value.size()));
  return FromWide(value);
}

bool WriteRegistrySetting(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& value) {
  const std::wstring path = SettingsKeyPath(app, section);
  HKEY handle = nullptr;
  // Opens the key if it exists, otherwise creates it along with missing parents.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring text = ToWide(value);
  // REG_SZ data is stored with its NUL, so "abc" takes 8 bytes.
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  const LSTATUS status = RegSetValueExW(handle, ToWide(key).c_str(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(text.c_str()), bytes);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS;
}

}  // namespace parvex
