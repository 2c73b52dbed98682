#include "platform/FolderNames.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace parvex {

// Windows file systems fold case by the ordinal upper-case table, as CompareStringOrdinal does.
std::optional<std::string> RestAfterPrefix(std::string_view name, std::string_view prefix) {
  const std::wstring wideName = ToWide(name);
  const std::wstring widePrefix = ToWide(prefix);
  if (widePrefix.size() > wideName.size() ||
      CompareStringOrdinal(wideName.c_str(), static_cast<int>(widePrefix.size()),
                           widePrefix.c_str(), static_cast<int>(widePrefix.size()),
                           TRUE) != CSTR_EQUAL) {
    return std::nullopt;
  }
  return FromWide(std::wstring_view(wideName).substr(widePrefix.size()));
}

}  // namespace parvex
