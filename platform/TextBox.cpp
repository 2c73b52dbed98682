/*
 * Edits text as UTF-32 characters and converts from and to UTF-8 at the public edge. Typing,
 * deleting and pasting go through replaceSelection(), which, like setText() and editedByPerson(),
 * ends in assign(): the one place that stores the text, collapses the selection to a caret and
 * raises Change.
 */
#include "platform/TextBox.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace parvex {

std::string TextBox::text() const {
  return EncodeUtf8(text_);
}

void TextBox::setText(std::string_view text) {
  std::u32string decoded = DecodeUtf8(text);
  const int caret = static_cast<int>(decoded.size());
  assign(std::move(decoded), caret);
}

void TextBox::setSelection(int start, int length) {
  selStart_ = std::clamp(start, 0, this->length());
  // Limited by the clamped start: in a text of 5, start 3 and length 9 select 2.
  selLength_ = std::clamp(length, 0, this->length() - selStart_);
  changed();
}

void TextBox::typeCharacter(char32_t code) {
  if (readOnly_)
    return;
  int keyAscii = static_cast<int>(code);
  if (KeyPress) {
    // Calls a copy, so a handler that replaces KeyPress does not destroy the function still
    // running.
    auto handler = KeyPress;
    handler(keyAscii);
  }
  if (keyAscii == 0)
    return;
  if (keyAscii == kBackspace) {
    if (selLength_ == 0 && selStart_ > 0)
      setSelection(selStart_ - 1, 1);
    replaceSelection({});
    return;
  }
  if (keyAscii < 32 || keyAscii == 127)
    return;  // control keys type nothing in a one-line box
  if (roomLeft() < 1)
    return;
  const char32_t typed = static_cast<char32_t>(keyAscii);
  replaceSelection(std::u32string_view(&typed, 1));
}

void TextBox::pressDelete() {
  if (readOnly_)
    return;
  if (selLength_ == 0 && selStart_ < length())
    setSelection(selStart_, 1);
  replaceSelection({});
}

void TextBox::paste(std::string_view text) {
  if (readOnly_)
    return;
  std::u32string insert = DecodeUtf8(text);
  insert.erase(std::remove_if(insert.begin(), insert.end(),
                              [](char32_t c) { return c == U'\r' || c == U'\n'; }),
               insert.end());
  const int room = roomLeft();
  if (static_cast<int>(insert.size()) > room)
    insert.resize(static_cast<std::size_t>(room));
  replaceSelection(insert);
}

void TextBox::editedByPerson(std::string_view text, int caret) {
  if (readOnly_)
    return;
  std::u32string decoded = DecodeUtf8(text);
  if (maxLength_ > 0 && static_cast<int>(decoded.size()) > maxLength_) {
    decoded.resize(static_cast<std::size_t>(maxLength_));
  }
  assign(std::move(decoded), caret);
}

void TextBox::replaceSelection(std::u32string_view insert) {
  std::u32string next = text_;
  next.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), insert);
  assign(std::move(next), selStart_ + static_cast<int>(insert.size()));
}

void TextBox::assign(std::u32string text, int caret) {
  // Compared before text_ is overwritten; Change comes last, so its handler sees the new text and
  // caret.
  const bool different = text != text_;
  text_ = std::move(text);
  selStart_ = std::clamp(caret, 0, length());
  selLength_ = 0;
  changed();
  if (different)
    Raise(Change);
}

int TextBox::roomLeft() const {
  if (maxLength_ <= 0)
    return 1 << 30;
  // Selected characters count as room because the insert replaces them: limit 10, length 10 and 3
  // selected give 3. Text set by the program may exceed the limit, hence the floor of 0.
  return std::max(0, maxLength_ - (length() - selLength_));
}

}  // namespace parvex
