#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Toolkit.h"

class QEventLoop;
class QSocketNotifier;
class QWidget;

namespace parvex {
class Control;
class LinuxDrives;
class MountMonitor;
}  // namespace parvex

namespace parvex::qt {

class FormView;

// The desktop backend: Qt 6 Widgets windows that mirror the model's forms, the desktop's
// dialogs, settings and file systems. A QApplication must exist for its whole life.
class QtToolkit final : public Toolkit {
 public:
  // `arguments` are the program's arguments after its own name, as the shell passed them.
  explicit QtToolkit(std::vector<std::string> arguments);
  ~QtToolkit() override;
  QtToolkit(const QtToolkit&) = delete;
  QtToolkit& operator=(const QtToolkit&) = delete;

  // The window that shows a form, or null while it has none.
  QWidget* window(const Form& form) const;
  // The widget that shows a control of a shown form, or null.
  QWidget* widget(const Form& form, const Control& control) const;
  // The forms that have a window, in the order they got one.
  std::vector<Form*> formsWithWindows() const;

  // Toolkit
  void showForm(Form& form) override;
  void runModal(Form& form) override;
  void hideForm(Form& form) override;
  void unloadForm(Form& form) override;
  TwipSize outerSize(const Form& form) const override;
  TwipSize screenSize() const override;
  int messageBox(const std::string& text, int style) override;
  void yield() override;
  std::string commandLine() const override;
  std::string programFile() const override;
  VersionInfo version() const override;
  std::string readSetting(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& fallback) override;
  void writeSetting(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) override;
  std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;
  std::vector<std::string> drives() const override;
  // What the drive lists show for a drive: a removable disk's label with its mount point.
  std::string driveCaption(const std::string& drive) const;
  std::string currentDrive() const override;
  bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) override;
  ReleasedDisk releaseDisk(const std::string& root) override;
  std::string findDisk(const ReleasedDisk& released) override;
  std::string shortDate(std::time_t when) const override;
  std::string shortTime(std::time_t when) const override;
  void notify(const std::string& summary, const std::string& body) override;

 protected:
  [[noreturn]] void terminate() override;

 private:
  FormView* viewOf(const Form& form) const;
  FormView* buildView(Form& form);
  // The window that owns message boxes and dialogs: the active one of ours, else the last shown.
  QWidget* ownerWindow(const Form* preferred = nullptr) const;
  void endModalLoops(const Form& form);
  // Before a box or a modal window: every window shows what its bars and captions last became.
  void showLatestFigures();
  // The mount table changed: every drive list of a shown window that lists the drives as the
  // program was last told them lists them anew.
  void refreshDriveLists();

  std::vector<std::string> arguments_;
  QPixmap logo_;
  std::vector<std::pair<const Form*, QPointer<FormView>>> views_;
  std::vector<QPointer<FormView>> leaving_;
  std::vector<std::pair<const Form*, QEventLoop*>> modalLoops_;
  // Frame sizes of a window with a title bar, once the window system has shown one.
  mutable QMargins titledFrame_{4, 28, 4, 4};
  std::unique_ptr<LinuxDrives> drives_;
  // Every drive name this toolkit has handed out: a list made only of them shows real drives.
  mutable std::set<std::string> listedDrives_;
  std::unique_ptr<MountMonitor> mounts_;
  QSocketNotifier* mountsChanged_ = nullptr;
  // When a yield last ran the whole event loop.
  QElapsedTimer lastEventPass_;
};

}  // namespace parvex::qt
