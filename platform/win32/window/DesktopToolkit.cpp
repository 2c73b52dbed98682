/*
 * Each file dialog is owned by the window of the owner its request names, or by none.
 * showLatestFigures runs first, because the dialog call returns only when the person is done.
 */
#include "platform/win32/window/DesktopToolkit.h"

#include "platform/win32/FileDialogs.h"

namespace parvex::win32 {

HWND DesktopToolkit::dialogOwner(const FileDialogRequest& request) const {
  return request.owner != nullptr ? window(*request.owner) : nullptr;
}

std::optional<std::string> DesktopToolkit::openFileDialog(const FileDialogRequest& request) {
  showLatestFigures();
  return ShowOpenDialog(request, dialogOwner(request));
}

std::optional<std::string> DesktopToolkit::saveFileDialog(const FileDialogRequest& request) {
  showLatestFigures();
  return ShowSaveDialog(request, dialogOwner(request));
}

}  // namespace parvex::win32
