#pragma once

#include <string>

namespace parvex {

class Control;
class Form;

// The name of a control: its own caption for buttons, options, check boxes, frames and labels;
// the caption of the control that introduces it for a text box, a drive list or a progress bar;
// for a figure its words, then its value ("File size in bytes: 3000000"). Empty when the
// control has nothing to be called by.
std::string AccessibleName(const Control& control);
// The caption, or for a window without one its words.
std::string AccessibleName(const Form& form);
// A window that waits on its owner reads as a dialog; the others as frames.
bool ReadsAsDialog(const Form& form);

}  // namespace parvex
