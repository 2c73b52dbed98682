#pragma once

#include <windows.h>

#include "platform/win32/window/WindowToolkit.h"

namespace parvex::win32 {

// The Windows program's toolkit: the window backend with the system's common file dialogs.
class DesktopToolkit final : public WindowToolkit {
 public:
  using WindowToolkit::WindowToolkit;

  std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;

 private:
  HWND dialogOwner(const FileDialogRequest& request) const;
};

}  // namespace parvex::win32
