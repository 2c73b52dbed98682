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

// A click also gives the control the focus, if it is of a kind that takes it.
void Click(Control& control);
// The person moves the focus onto the control (Tab, an access key).
void Focus(Control& control);
// Types each character in turn, as key presses.
void Type(TextBox& box, std::string_view characters);
void Backspace(TextBox& box, int times = 1);
void PressDelete(TextBox& box);
void Paste(TextBox& box, std::string_view text);
void SelectAll(TextBox& box);
// Keys on the window, as the window's rules take them (Form::pressEnter and the others).
void PressEnter(Form& form);
void PressEscape(Form& form);
void PressSpace(Form& form);
// Types into whatever has the focus; refused when no text box has it.
void TypeIntoFocus(Form& form, std::string_view characters);
void ChooseDrive(DriveList& list, std::string_view drive);
// The title-bar close box.
void CloseWindow(Form& form);

}  // namespace parvex::person
