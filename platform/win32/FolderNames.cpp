#include "platform/FolderNames.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace parvex {

namespace {

bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

}  // namespace

std::optional<std::vector<std::string>> NamesInFolder(const std::string& folder) {
  std::wstring pattern = ToWide(folder);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/' &&
      pattern.back() != L':') {
    pattern += L'\\';
  }
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  std::vector<std::string> names;
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_DIRECTORY) {
      return names;
    }
    return std::nullopt;
  }
  do {
    if (!IsDotOrDotDot(found.cFileName)) {
      names.push_back(FromWide(found.cFileName));
    }
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    return std::nullopt;
  }
  return names;
}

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
