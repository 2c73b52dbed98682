#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Control.h"
#include "platform/Geometry.h"

namespace parvex {

class CommandButton;
class Toolkit;

enum class BorderStyle { None, FixedSingle, FixedDialog };

// Mouse pointer codes of a window.
inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerHourglass = 13;

// A window of the program. Its client area and controls are measured in twips; its place on the
// screen is the top-left corner of its outer frame.
class Form : public Container {
 public:
  Form(Toolkit& toolkit, std::string name, int clientWidth, int clientHeight);
  ~Form() override;

  Toolkit& toolkit() const { return toolkit_; }
  const std::string& name() const { return name_; }
  Form& form() override { return *this; }
  bool shown() const override { return visible_; }

  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  // What a screen reader calls a window without a title bar; a captioned window is its caption.
  const std::string& accessibleWords() const { return accessibleWords_; }
  void setAccessibleWords(std::string words) { accessibleWords_ = std::move(words); }
  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }

  struct Decoration {
    BorderStyle border = BorderStyle::FixedSingle;
    bool minButton = false;
    bool controlBox = true;
    bool showInTaskbar = true;
    bool icon = true;
  };
  const Decoration& decoration() const { return decoration_; }
  void setDecoration(const Decoration& decoration) { decoration_ = decoration; }

  // Place and outer size on the screen, in twips.
  double left() const { return left_; }
  double top() const { return top_; }
  void move(double left, double top);
  TwipSize outerSize() const;

  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }
  // Runs Load the first time, and again after an unload.
  void load();
  void show();
  // Shows the window and returns only when it has been hidden or unloaded.
  void showModal();
  void hide();
  void unload();

  int mousePointer() const { return mousePointer_; }
  void setMousePointer(int pointer);

  // The control of this window with the given name, searched through its containers.
  Control* find(std::string_view name) const;

  // The keyboard focus: the control that has it, or none. Only text boxes, option buttons,
  // check boxes, buttons and drive lists take it, and only while they are visible and enabled
  // on containers on show; the window's own visibility does not matter.
  Control* focused() const { return focused_; }
  static bool TakesFocus(const Control& control);
  bool canHoldFocus(const Control& control) const;
  // Gives the control the focus, or takes it from every control; a control that cannot hold it
  // gets none. A person's Tab or click and the program's rules both come here.
  void setFocus(Control* control);
  // Keys a person presses on the window. Enter presses the focused button, else the default
  // button; Esc the cancel button; Space the focused button, option or check box. Only what a
  // person could press is pressed; true when something was.
  bool pressEnter();
  bool pressEscape();
  bool pressSpace();

  // Where the focus goes when the focused control is hidden or disabled: the window's rule, or
  // none. A button is never given it this way, so Enter then falls to the default button.
  std::function<Control*()> FocusFallback;

  std::function<void()> Load;
  // A person closes the window with its title-bar close box.
  std::function<void()> Closing;
  std::function<void()> viewUpdate;

 private:
  friend class Control;
  // The focused control can no longer hold the focus: it goes where FocusFallback says.
  void keepFocusReachable();
  void forget(const Control& control);
  CommandButton* findButton(bool (CommandButton::*role)() const) const;
  void changed() const;

  Toolkit& toolkit_;
  std::string name_;
  std::string caption_;
  std::string accessibleWords_;
  int clientWidth_;
  int clientHeight_;
  Decoration decoration_;
  double left_ = 0;
  double top_ = 0;
  bool loaded_ = false;
  bool visible_ = false;
  int mousePointer_ = kPointerDefault;
  Control* focused_ = nullptr;
};

}  // namespace parvex
