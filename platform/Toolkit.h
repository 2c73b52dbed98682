#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace parvex {

class Form;

// Message-box styles: buttons plus icon.
namespace msgbox {
inline constexpr int kOkOnly = 0;
inline constexpr int kOkCancel = 1;
inline constexpr int kYesNo = 4;
inline constexpr int kRetryCancel = 5;
inline constexpr int kQuestion = 32;
inline constexpr int kExclamation = 48;
inline constexpr int kInformation = 64;
// The second button is the default one.
inline constexpr int kDefaultButton2 = 256;
// Answers.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kRetry = 4;
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;
}  // namespace msgbox

// Flags of a file-dialog request.
namespace ofn {
inline constexpr std::uint32_t kHideReadOnly = 0x0004;
inline constexpr std::uint32_t kPathMustExist = 0x0800;
inline constexpr std::uint32_t kFileMustExist = 0x1000;
inline constexpr std::uint32_t kShareAware = 0x4000;
inline constexpr std::uint32_t kNoReadOnlyReturn = 0x8000;
}  // namespace ofn

// What a Browse button asks of the Open or Save dialog.
struct FileDialogRequest {
  const Form* owner = nullptr;
  // Pairs of description and pattern, as "All Files (*.*)" and "*.*".
  std::vector<std::pair<std::string, std::string>> filters;
  // The initial name; the dialog's name box shows it.
  std::string fileBuffer;
  int maxFile = 0;
  std::string initialDir;
  std::string title;
  std::uint32_t flags = 0;
};

// The windows of the program: forms, message boxes, the file dialogs, yields and the end. A
// backend implements it: the headless one for tests, the Qt one on Linux and the Win32 one on
// Windows. The rest of the desktop has seams of its own (platform/Services.h).
class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // Windows. The form has already changed its own state when these are called.
  virtual void showForm(Form& form) = 0;
  // Runs a nested event loop until the form is hidden or unloaded.
  virtual void runModal(Form& form) = 0;
  virtual void hideForm(Form& form) = 0;
  virtual void unloadForm(Form& form) = 0;
  virtual TwipSize outerSize(const Form& form) const = 0;
  virtual TwipSize screenSize() const = 0;

  // Shows a message box under the application's title; returns the answer.
  virtual int messageBox(const std::string& text, int style) = 0;
  // Handles every pending event, then returns.
  virtual void yield() = 0;
  // Runs the end hooks (closing the open files), then stops the program at once.
  [[noreturn]] void endProgram();
  void atEnd(std::function<void()> hook) { endHooks_.push_back(std::move(hook)); }
  // The system asks the program to end (the session ends, Ctrl+C in a terminal). A backend
  // calls this from its event loop, never from a signal handler. EndRequested says what ending
  // means at that moment; without it the program ends.
  void requestEnd();
  std::function<void()> EndRequested;

  // The chosen full path, or nothing when the person cancelled or the dialog failed.
  virtual std::optional<std::string> openFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> saveFileDialog(const FileDialogRequest& request) = 0;

 protected:
  [[noreturn]] virtual void terminate() = 0;

 private:
  std::vector<std::function<void()>> endHooks_;
};

}  // namespace parvex
