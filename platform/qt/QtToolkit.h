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

#include "platform/Services.h"

class QEventLoop;
class QSocketNotifier;
class QWidget;

namespace parvex {
class Control;
}  // namespace parvex

namespace parvex::qt {

class FormView;

// The desktop backend: Qt 6 Widgets windows that mirror the model's forms, and the desktop's
// message boxes and file dialogs. A QApplication must exist for its whole life.
class QtToolkit final : public Toolkit {
 public:
  // The drive lists show `drives`; message boxes carry the title of `program`.
  QtToolkit(Drives& drives, const ProgramInfo& program);
  ~QtToolkit() override;
  QtToolkit(const QtToolkit&) = delete;
  QtToolkit& operator=(const QtToolkit&) = delete;

  // The desktop's drives as the program should see them: every name they hand out is noted, so
  // that the toolkit knows a drive list that shows real drives from one a test filled.
  Drives& drives() { return noted_; }
  const ProgramInfo& program() const { return program_; }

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
  std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;

  // The drives may have changed whenever `descriptor` turns readable (a mount table's file);
  // `changed` reads what it says and tells whether they did. The drive lists follow.
  void watchDrives(int descriptor, std::function<bool()> changed);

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

  // Passes every query on to the desktop's drives and notes the names they list.
  class NotedDrives final : public Drives {
   public:
    explicit NotedDrives(Drives& drives) : drives_(drives) {}
    std::vector<std::string> drives() const override;
    std::vector<std::string> captions(const std::vector<std::string>& drives) override {
      return drives_.captions(drives);
    }
    std::string currentDrive() const override { return drives_.currentDrive(); }
    bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) override {
      return drives_.diskFreeSpace(root, figures);
    }
    ReleasedDisk releaseDisk(const std::string& root) override { return drives_.releaseDisk(root); }
    std::string findDisk(const ReleasedDisk& released) override {
      return drives_.findDisk(released);
    }
    // Every drive name handed out so far: a list made only of them shows real drives.
    const std::set<std::string>& listed() const { return listed_; }

   private:
    Drives& drives_;
    mutable std::set<std::string> listed_;
  };

  NotedDrives noted_;
  const ProgramInfo& program_;
  QPixmap logo_;
  std::vector<std::pair<const Form*, QPointer<FormView>>> views_;
  std::vector<QPointer<FormView>> leaving_;
  std::vector<std::pair<const Form*, QEventLoop*>> modalLoops_;
  // Frame sizes of a window with a title bar, once the window system has shown one.
  mutable QMargins titledFrame_{4, 28, 4, 4};
  std::function<bool()> drivesChanged_;
  QSocketNotifier* mountsChanged_ = nullptr;
  // When a yield last ran the whole event loop.
  QElapsedTimer lastEventPass_;
};

}  // namespace parvex::qt
