#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Disks.h"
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

// The program's version metadata.
struct VersionInfo {
  std::string productName;
  std::string fileDescription;
  std::string title;
  std::string legalCopyright;
  std::string legalTrademarks;
  int major = 0;
  int minor = 0;
  int revision = 0;
};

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

// The window toolkit and the rest of the desktop that the program needs. A backend implements it:
// the headless one for tests, the Qt one for people.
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

  virtual std::string commandLine() const = 0;
  // The program's own executable file.
  virtual std::string programFile() const = 0;
  virtual VersionInfo version() const = 0;

  virtual std::string readSetting(const std::string& app, const std::string& section,
                                  const std::string& key, const std::string& fallback) = 0;
  virtual void writeSetting(const std::string& app, const std::string& section,
                            const std::string& key, const std::string& value) = 0;

  // The chosen full path, or nothing when the person cancelled or the dialog failed.
  virtual std::optional<std::string> openFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> saveFileDialog(const FileDialogRequest& request) = 0;

  virtual std::vector<std::string> drives() const = 0;
  virtual std::string currentDrive() const = 0;
  // Fills the figures of the drive whose root is given; false when the query failed.
  virtual bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) = 0;

  // Before a person takes out the disk mounted at `root`, whose files are on it already: lets
  // the desktop unmount it (and eject removable media) where it can, and notes the drive.
  // A drive whose disks always appear at the same root (a drive letter) has nothing to do.
  virtual ReleasedDisk releaseDisk(const std::string& root) { return {root, root, {}, {}}; }
  // After the person has put another disk into the drive that `released` left: where that disk
  // is mounted now (mounting it when it is in the drive but not mounted); empty when none is.
  virtual std::string findDisk(const ReleasedDisk& released) { return released.root; }

  // Tells the person, outside the program's windows, that work they left to it has ended: a
  // desktop notification where the desktop shows them; nothing where it cannot. Waits for no
  // service longer than a moment.
  virtual void notify(const std::string& /*summary*/, const std::string& /*body*/) {}

  // Dates and times in the desktop's short formats.
  virtual std::string shortDate(std::time_t when) const = 0;
  virtual std::string shortTime(std::time_t when) const = 0;

 protected:
  [[noreturn]] virtual void terminate() = 0;

 private:
  std::vector<std::function<void()>> endHooks_;
};

}  // namespace parvex
