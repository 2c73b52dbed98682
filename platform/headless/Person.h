#pragma once

#include <string_view>

namespace parvex {
class Control;
class DriveList;
class Form;
class TextBox;
}  // namespace parvex

// What a person at the keyboard and mouse can do. Each action refuses (ScriptError) a control
// that a person could not reach: hidden, disabled, or on a page that is not on show.
namespace parvex::person {

void Click(Control& control);
// Types each character in turn, as key presses.
void Type(TextBox& box, std::string_view characters);
void Backspace(TextBox& box, int times = 1);
void PressDelete(TextBox& box);
void Paste(TextBox& box, std::string_view text);
void SelectAll(TextBox& box);
// Enter presses the default button, Esc the cancel button, when they can be pressed.
void PressEnter(Form& form);
void PressEscape(Form& form);
void ChooseDrive(DriveList& list, std::string_view drive);
// The title-bar close box.
void CloseWindow(Form& form);

}  // namespace parvex::person
