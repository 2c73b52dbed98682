/*
 * Turns a person's actions into calls on controls and forms, after checking that the person could
 * perform them. Actions on a control require it to be reachable, and actions on a window require
 * the window to be shown; a failed check throws ScriptError before anything is changed. The form
 * or control then does the work by its own rules, so a test goes through the same handlers as real
 * input would.
 */
#include "platform/headless/Person.h"

#include <string>

#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/TextBox.h"
#include "platform/Utf8.h"
#include "platform/headless/HeadlessToolkit.h"

namespace parvex::person {

namespace {

void RequireReachable(const Control& control) {
  if (!control.reachable()) {
    throw headless::ScriptError("a person cannot reach " + control.name() + " of " +
                                control.form().name());
  }
}

void RequireShown(const Form& form, const char* what) {
  if (!form.shown())
    throw headless::ScriptError(std::string(what) + " on the hidden window " + form.name());
}

}  // namespace

void Click(Control& control) {
  RequireReachable(control);
  // The focus moves before the click is delivered, so whatever the click sets off finds it already
  // moved. A control of a kind that takes no focus leaves it where it was.
  if (Form::TakesFocus(control))
    control.form().setFocus(&control);
  control.personClick();
}

void Focus(Control& control) {
  RequireReachable(control);
  // Click passes over such a control silently; here moving the focus is the whole request, so it
  // is an error.
  if (!Form::TakesFocus(control))
    throw headless::ScriptError(control.name() + " takes no focus");
  control.form().setFocus(&control);
}

void Type(TextBox& box, std::string_view characters) {
  RequireReachable(box);
  // Decoded first, so that a character of several bytes is one key press: U+00E9 is two bytes but
  // one call.
  for (const char32_t code : DecodeUtf8(characters))
    box.typeCharacter(code);
}

void Backspace(TextBox& box, int times) {
  RequireReachable(box);
  // Reachability is checked once, before the first key; a count of zero or less presses nothing.
  for (int i = 0; i < times; ++i)
    box.typeCharacter(TextBox::kBackspace);
}

void PressDelete(TextBox& box) {
  RequireReachable(box);
  box.pressDelete();
}

void Paste(TextBox& box, std::string_view text) {
  RequireReachable(box);
  box.paste(text);
}

void SelectAll(TextBox& box) {
  RequireReachable(box);
  box.selectAll();
}

void PressEnter(Form& form) {
  RequireShown(form, "Enter");
  form.pressEnter();
}

void PressEscape(Form& form) {
  RequireShown(form, "Esc");
  form.pressEscape();
}

void PressSpace(Form& form) {
  RequireShown(form, "Space");
  form.pressSpace();
}

void TypeIntoFocus(Form& form, std::string_view characters) {
  RequireShown(form, "Typing");
  Control* focused = form.focused();
  // The check on the kind is what makes the downcast to TextBox below valid. Type then checks that
  // the box is reachable.
  if (focused == nullptr || focused->kind() != ControlKind::TextBox) {
    throw headless::ScriptError("typing on " + form.name() + " reaches no text box");
  }
  Type(static_cast<TextBox&>(*focused), characters);
}

void ChooseDrive(DriveList& list, std::string_view drive) {
  RequireReachable(list);
  list.setDrive(std::string(drive));
}

void CloseWindow(Form& form) {
  if (!form.shown())
    throw headless::ScriptError("closing a hidden window " + form.name());
  if (!form.decoration().controlBox) {
    throw headless::ScriptError(form.name() + " has no close box");
  }
  if (form.Closing) {
    // The handler is called through a copy, so it stays alive even if it replaces or clears
    // form.Closing while it runs. Without a handler the close box has no effect here.
    auto closing = form.Closing;
    closing();
  }
}

}  // namespace parvex::person
