#pragma once

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/Services.h"
#include "platform/Toolkit.h"

namespace parvex {
class Control;
}

namespace parvex::win32 {

class FormWindow;

// The window half of the Windows backend: every form a window of the system's own controls,
// modal showings as nested message loops, yields, message boxes and the program's end. The file
// dialogs are left to a subclass.
class WindowToolkit : public Toolkit {
 public:
  // The drive lists show `drives`; message boxes carry the title of `program`.
  WindowToolkit(HINSTANCE instance, Drives& drives, const ProgramInfo& program);
  ~WindowToolkit() override;
  WindowToolkit(const WindowToolkit&) = delete;
  WindowToolkit& operator=(const WindowToolkit&) = delete;

  HINSTANCE instance() const { return instance_; }
  Drives& drives() const { return drives_; }
  const ProgramInfo& program() const { return program_; }
  // Handles messages until the program ends; returns only if the message queue is closed.
  void run();

  // The window that shows a form, or null while it has none.
  HWND window(const Form& form) const;
  // The window of a control of a form that has a window, or null.
  HWND controlWindow(const Form& form, const Control& control) const;
  // Shows the bars' and captions' latest figures at once: before a box, a dialog or another
  // change of the windows a person should see them as they are.
  void showLatestFigures();
  // The forms that have a window, in the order they got one.
  std::vector<Form*> formsWithWindows() const;

  void showForm(Form& form) override;
  void runModal(Form& form) override;
  void hideForm(Form& form) override;
  void unloadForm(Form& form) override;
  TwipSize outerSize(const Form& form) const override;
  TwipSize screenSize() const override;
  int messageBox(const std::string& text, int style) override;
  void yield() override;

 protected:
  [[noreturn]] void terminate() override;

 private:
  struct ModalShowing {
    const Form* form;
    std::vector<HWND> disabled;
  };

  FormWindow* windowOf(const Form& form) const;
  // The window that owns message boxes and modal windows: the active one of ours, else the
  // last one on show.
  HWND ownerWindow(const Form* except = nullptr) const;
  void dispatch(MSG& message);
  // Gives the other windows back their input before a modal window goes, so that the system
  // activates one of ours and not another program's.
  void endModal(const Form& form);

  HINSTANCE instance_;
  Drives& drives_;
  const ProgramInfo& program_;
  HWND hiddenOwner_ = nullptr;
  std::vector<std::pair<const Form*, std::unique_ptr<FormWindow>>> windows_;
  // Unloaded windows, destroyed once no message of theirs is being handled.
  std::vector<std::unique_ptr<FormWindow>> leaving_;
  std::vector<ModalShowing> modal_;
  int dispatchDepth_ = 0;
  // When a yield last took messages from the queue.
  ULONGLONG lastMessagePass_ = 0;
};

}  // namespace parvex::win32
