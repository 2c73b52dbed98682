#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Control.h"
#include "platform/Geometry.h"

namespace parvex {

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

  std::function<void()> Load;
  // A person closes the window with its title-bar close box.
  std::function<void()> Closing;
  std::function<void()> viewUpdate;

 private:
  void changed() const;

  Toolkit& toolkit_;
  std::string name_;
  std::string caption_;
  int clientWidth_;
  int clientHeight_;
  Decoration decoration_;
  double left_ = 0;
  double top_ = 0;
  bool loaded_ = false;
  bool visible_ = false;
  int mousePointer_ = kPointerDefault;
};

}  // namespace parvex
