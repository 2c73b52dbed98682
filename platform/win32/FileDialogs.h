#pragma once

#include <windows.h>

#include <commdlg.h>

#include <optional>
#include <string>

#include "platform/Toolkit.h"

namespace parvex {

// The common dialogs' record for a Browse request, in its W form at this platform's size
// (sizeof(OPENFILENAMEW); the 76-byte record is the 32-bit ANSI one), with the texts it points
// to: the filter pairs each ending in a NUL and the list in two, a name buffer of request.maxFile
// characters holding request.fileBuffer (left empty when it does not fit), a file-title buffer of
// the same length, the initial folder, the title and the flags of the request.
class DialogRecord {
 public:
  DialogRecord(const FileDialogRequest& request, HWND owner);
  DialogRecord(const DialogRecord&) = delete;
  DialogRecord& operator=(const DialogRecord&) = delete;

  OPENFILENAMEW& record() { return record_; }
  // The name in the buffer, up to its NUL.
  std::string chosenName() const;

 private:
  std::wstring filter_;
  std::wstring file_;
  std::wstring fileTitle_;
  std::wstring initialDir_;
  std::wstring title_;
  OPENFILENAMEW record_{};
};

// GetOpenFileNameW and GetSaveFileNameW: the chosen full name, or nothing when the person
// cancelled or the dialog failed (a name longer than the buffer among them).
std::optional<std::string> ShowOpenDialog(const FileDialogRequest& request, HWND owner);
std::optional<std::string> ShowSaveDialog(const FileDialogRequest& request, HWND owner);

}  // namespace parvex
