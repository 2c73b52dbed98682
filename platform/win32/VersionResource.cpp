/*
 * Finds the running executable's path and reads the version block of a file. ReadVersionResource
 * loads the whole block into one buffer, checks its fixed part, then looks up each string under
 * the block's first translation. Win32ProgramInfo runs this once, on the program's own file, and
 * keeps the result.
 */
#include "platform/win32/VersionResource.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/win32/CommandLine.h"
#include "platform/win32/WideText.h"

namespace parvex {

namespace {

// U.S. English in Unicode, where a resource names no translation of its own.
constexpr wchar_t kDefaultTranslation[] = L"040904b0";

// Builds the eight hex digits that name a string table: language 0x0409 with code page 0x04b0
// gives "040904b0". The buffer's ninth place is for the closing NUL.
std::wstring FirstTranslation(const void* data) {
  struct Translation {
    WORD language;
    WORD codePage;
  };
  void* found = nullptr;
  UINT size = 0;
  if (!VerQueryValueW(data, L"\\VarFileInfo\\Translation", &found, &size) ||
      size < sizeof(Translation)) {
    return kDefaultTranslation;
  }
  const auto* first = static_cast<const Translation*>(found);
  wchar_t text[9];
  std::swprintf(text, 9, L"%04x%04x", first->language, first->codePage);
  return text;
}

// A missing or empty string gives an empty result, so one absent name does not fail the whole
// read.
std::string StringOf(const void* data, const std::wstring& translation, const wchar_t* name) {
  const std::wstring path = L"\\StringFileInfo\\" + translation + L"\\" + name;
  void* found = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data, path.c_str(), &found, &length) || length == 0) {
    return {};
  }
  return FromWide(static_cast<const wchar_t*>(found));
}

}  // namespace

std::string ProgramFilePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    // A path that does not fit is cut and the returned length equals the buffer size, so only a
    // smaller length proves it whole. Otherwise the buffer doubles, from 260 to 520 and so on.
    if (length < path.size()) {
      path.resize(length);
      return FromWide(path);
    }
    path.resize(path.size() * 2);
  }
}

std::optional<VersionInfo> ReadVersionResource(const std::string& file) {
  const std::wstring name = ToWide(file);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &ignored);
  if (size == 0) {
    return std::nullopt;
  }
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(name.c_str(), 0, size, data.data())) {
    return std::nullopt;
  }
  // VerQueryValueW hands back pointers into data, so the buffer must outlive fixed and every
  // lookup below.
  void* found = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", &found, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(found);
  const std::wstring translation = FirstTranslation(data.data());
  VersionInfo info;
  info.productName = StringOf(data.data(), translation, L"ProductName");
  info.fileDescription = StringOf(data.data(), translation, L"FileDescription");
  info.title = StringOf(data.data(), translation, L"InternalName");
  info.legalCopyright = StringOf(data.data(), translation, L"LegalCopyright");
  info.legalTrademarks = StringOf(data.data(), translation, L"LegalTrademarks");
  // Each DWORD packs two figures: for 2,5,0,17 the MS half is 0x00020005 and the LS half
  // 0x00000011, giving 2, 5 and 17. The third figure is dropped.
  info.major = HIWORD(fixed->dwFileVersionMS);
  info.minor = LOWORD(fixed->dwFileVersionMS);
  info.revision = LOWORD(fixed->dwFileVersionLS);
  return info;
}

Win32ProgramInfo::Win32ProgramInfo()
    : commandLine_(ProgramArguments()),
      version_(ReadVersionResource(ProgramFilePath()).value_or(VersionInfo{})) {}

}  // namespace parvex
