#include "platform/headless/Person.h"

#include <string>

#include "platform/CommandButton.h"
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

void PressButton(Form& form, bool (CommandButton::*role)() const, const char* key) {
  if (!form.shown())
    throw headless::ScriptError(std::string(key) + " on a hidden window");
  for (Control* control : form.children()) {
    if (control->kind() != ControlKind::CommandButton)
      continue;
    auto& button = static_cast<CommandButton&>(*control);
    if ((button.*role)()) {
      if (button.reachable())
        button.personClick();
      return;
    }
  }
}

}  // namespace

void Click(Control& control) {
  RequireReachable(control);
  control.personClick();
}

void Type(TextBox& box, std::string_view characters) {
  RequireReachable(box);
  for (const char32_t code : DecodeUtf8(characters))
    box.typeCharacter(code);
}

void Backspace(TextBox& box, int times) {
  RequireReachable(box);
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
  PressButton(form, &CommandButton::isDefault, "Enter");
}

void PressEscape(Form& form) {
  PressButton(form, &CommandButton::isCancel, "Esc");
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
    auto closing = form.Closing;
    closing();
  }
}

}  // namespace parvex::person
