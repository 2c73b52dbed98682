/*
 * Works out what a screen reader calls a control or a window from state they already hold. A label
 * with words of its own reads as those words and then its value. For other controls their own
 * words win, then the caption of the control that introduces them, then their own caption. Control
 * captions lose their access key marks on the way, while words and window captions pass through
 * unchanged.
 */
#include "platform/Accessible.h"

#include <string_view>

#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/OptionButton.h"

namespace parvex {

namespace {

// A caption as it reads: "&" marks an access key and "&&" stands for "&".
std::string WithoutAccessKeys(std::string_view caption) {
  std::string plain;
  plain.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A final "&" has nothing after it to mark and stays: "&Save && exit&" becomes "Save & exit&".
    if (caption[i] == '&' && i + 1 < caption.size())
      ++i;
    plain += caption[i];
  }
  return plain;
}

// The control's own caption, for the kinds that have one.
std::string CaptionOf(const Control& control) {
  switch (control.kind()) {
    case ControlKind::Label:
      return WithoutAccessKeys(static_cast<const Label&>(control).caption());
    case ControlKind::OptionButton:
      return WithoutAccessKeys(static_cast<const OptionButton&>(control).caption());
    case ControlKind::CheckBox:
      return WithoutAccessKeys(static_cast<const CheckBox&>(control).caption());
    case ControlKind::CommandButton:
      return WithoutAccessKeys(static_cast<const CommandButton&>(control).caption());
    case ControlKind::Frame:
      return WithoutAccessKeys(static_cast<const Frame&>(control).caption());
    default:
      return {};
  }
}

}  // namespace

std::string AccessibleName(const Control& control) {
  const std::string& words = control.accessibleWords();
  if (control.kind() == ControlKind::Label && !words.empty()) {
    const std::string value = CaptionOf(control);
    return value.empty() ? words : words + ": " + value;
  }
  if (!words.empty())
    return words;
  // Only one step is followed: the introducing control's caption counts, not its words or its own
  // label.
  if (const Control* label = control.labelledBy())
    return CaptionOf(*label);
  return CaptionOf(control);
}

std::string AccessibleName(const Form& form) {
  return form.caption().empty() ? form.accessibleWords() : form.caption();
}

bool ReadsAsDialog(const Form& form) {
  return form.decoration().border == BorderStyle::FixedDialog;
}

}  // namespace parvex
