#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Control.h"

namespace parvex {

// A one-line text box. Every change of its text raises Change. A typed character raises KeyPress
// first; the handler may set the code to 0 to discard it. The maximum length limits what a person
// types or pastes, never what the program sets.
class TextBox : public Control {
 public:
  static constexpr int kBackspace = 8;

  TextBox(Container& parent, std::string name, Bounds bounds)
      : Control(parent, std::move(name), bounds) {}

  ControlKind kind() const override { return ControlKind::TextBox; }

  std::string text() const;
  // The program sets the text; the caret goes to its end.
  void setText(std::string_view text);

  int maxLength() const { return maxLength_; }
  void setMaxLength(int length) { maxLength_ = length; }
  bool readOnly() const { return readOnly_; }
  void setReadOnly() { readOnly_ = true; }
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment alignment) { alignment_ = alignment; }

  // Selection in characters; an empty selection is the caret.
  int selStart() const { return selStart_; }
  int selLength() const { return selLength_; }
  void setSelection(int start, int length);
  void selectAll() { setSelection(0, length()); }
  int length() const { return static_cast<int>(text_.size()); }

  // A person's edits.
  void typeCharacter(char32_t code);
  void pressDelete();
  void paste(std::string_view text);
  // An edit the view has already made in the real widget (cut, delete, paste); the maximum
  // length applies.
  void editedByPerson(std::string_view text, int caret);

  std::function<void()> Change;
  std::function<void(int& keyAscii)> KeyPress;

 private:
  void replaceSelection(std::u32string_view insert);
  void assign(std::u32string text, int caret);
  int roomLeft() const;

  std::u32string text_;
  int selStart_ = 0;
  int selLength_ = 0;
  int maxLength_ = 0;
  bool readOnly_ = false;
  Alignment alignment_ = Alignment::Left;
};

}  // namespace parvex
