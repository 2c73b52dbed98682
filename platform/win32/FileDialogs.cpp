#include "platform/win32/FileDialogs.h"

#include "platform/win32/WideText.h"

namespace parvex {

namespace {

std::wstring FilterList(const FileDialogRequest& request) {
  std::wstring list;
  for (const auto& [description, pattern] : request.filters) {
    list += ToWide(description);
    list += L'\0';
    list += ToWide(pattern);
    list += L'\0';
  }
  // The c_str() terminator ends the list with its second NUL.
  return list;
}

// A buffer of `length` characters that starts with `text`; the rest is NULs. A text that leaves
// no room for its NUL is not put in: cut, it would name another file.
std::wstring Buffer(const std::string& text, int length) {
  const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
  std::wstring buffer = ToWide(text);
  if (buffer.size() >= size)
    buffer.clear();
  buffer.resize(size, L'\0');
  return buffer;
}

}  // namespace

DialogRecord::DialogRecord(const FileDialogRequest& request, HWND owner)
    : filter_(FilterList(request)),
      file_(Buffer(request.fileBuffer, request.maxFile)),
      fileTitle_(Buffer("", request.maxFile)),
      initialDir_(ToWide(request.initialDir)),
      title_(ToWide(request.title)) {
  record_.lStructSize = sizeof(OPENFILENAMEW);
  record_.hwndOwner = owner;
  record_.hInstance = GetModuleHandleW(nullptr);
  record_.lpstrFilter = filter_.c_str();
  record_.lpstrFile = file_.data();
  record_.nMaxFile = static_cast<DWORD>(file_.size());
  record_.lpstrFileTitle = fileTitle_.data();
  record_.nMaxFileTitle = static_cast<DWORD>(fileTitle_.size());
  record_.lpstrInitialDir = initialDir_.c_str();
  record_.lpstrTitle = title_.c_str();
  record_.Flags = request.flags;
}

std::string DialogRecord::chosenName() const {
  return FromWide(file_.c_str());
}

std::optional<std::string> ShowOpenDialog(const FileDialogRequest& request, HWND owner) {
  DialogRecord dialog(request, owner);
  if (!GetOpenFileNameW(&dialog.record())) {
    return std::nullopt;
  }
  return dialog.chosenName();
}

std::optional<std::string> ShowSaveDialog(const FileDialogRequest& request, HWND owner) {
  DialogRecord dialog(request, owner);
  if (!GetSaveFileNameW(&dialog.record())) {
    return std::nullopt;
  }
  return dialog.chosenName();
}

}  // namespace parvex
