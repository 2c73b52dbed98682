#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace parvex {

class Control;
class Form;

enum class ControlKind {
  Label,
  TextBox,
  OptionButton,
  CheckBox,
  CommandButton,
  PictureBox,
  Frame,
  Line,
  DriveList,
  ProgressBar,
};

// Anything that holds controls: a window, a picture box or a frame. Option buttons are grouped
// per container.
class Container {
 public:
  virtual ~Container() = default;
  const std::vector<Control*>& children() const { return children_; }
  virtual Form& form() = 0;
  // True when the container and everything around it up to its window are on show.
  virtual bool shown() const = 0;

 protected:
  Container() = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

 private:
  friend class Control;
  std::vector<Control*> children_;
};

// A control of a window. It holds its own state and raises its events synchronously, whether a
// person or the program made the change.
class Control {
 public:
  Control(Container& parent, std::string name, Bounds bounds);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual ControlKind kind() const = 0;
  const std::string& name() const { return name_; }
  Container& parent() const { return parent_; }
  Form& form() const { return parent_.form(); }

  const Bounds& bounds() const { return bounds_; }
  void setBounds(const Bounds& bounds);
  void setHeight(int height);

  bool visible() const { return visible_; }
  void setVisible(bool visible);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  const FontSpec& font() const { return font_; }
  void setFont(const FontSpec& font);

  // A person can see and use the control: it is visible and enabled in a container on show.
  bool reachable() const;

  // What a click of a person does to this kind of control; raises Click.
  virtual void personClick();

  // How a screen reader names the control, when its own caption does not: the control on the
  // form that introduces it (a label, or the option a drive list belongs to), or words of its
  // own for a figure that stands between words or a box that no label introduces.
  const Control* labelledBy() const { return labelledBy_; }
  void setLabelledBy(const Control& label) { labelledBy_ = &label; }
  const std::string& accessibleWords() const { return accessibleWords_; }
  void setAccessibleWords(std::string words) { accessibleWords_ = std::move(words); }

  std::function<void()> Click;
  // Set by a view to hear of every change of the control's state.
  std::function<void()> viewUpdate;

 protected:
  void changed() const;
  void raiseClick() const;

 private:
  Container& parent_;
  std::string name_;
  Bounds bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  FontSpec font_;
  const Control* labelledBy_ = nullptr;
  std::string accessibleWords_;
};

// Calls an event handler if one is attached. The handler is copied first, so that it may
// replace itself while it runs.
template <typename... Args>
void Raise(const std::function<void(Args...)>& handler, Args... args) {
  if (handler) {
    auto call = handler;
    call(args...);
  }
}

}  // namespace parvex
