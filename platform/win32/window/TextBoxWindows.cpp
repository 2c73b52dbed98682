// Text boxes: the edit control shows the model's text and selection, and what a person types
// goes to the model first.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "platform/TextBox.h"
#include "platform/win32/WideText.h"
#include "platform/win32/window/EditPositions.h"
#include "platform/win32/window/FormWindowParts.h"

namespace parvex::win32 {

void FormWindow::mirrorText(View& view) {
  const auto& box = static_cast<const TextBox&>(*view.control);
  const std::wstring wanted = ToWide(box.text());
  view.mirroring = true;
  // The limit holds for a person's paste; the program's own text is not cut by it.
  SendMessageW(view.window, EM_SETLIMITTEXT, static_cast<WPARAM>(std::max(box.maxLength(), 0)), 0);
  if (WindowText(view.window) != wanted)
    SetWindowTextW(view.window, wanted.c_str());
  const bool readOnly = (GetWindowLongPtrW(view.window, GWL_STYLE) & ES_READONLY) != 0;
  if (readOnly != box.readOnly())
    SendMessageW(view.window, EM_SETREADONLY, box.readOnly() ? TRUE : FALSE, 0);
  const int start = Utf16Index(wanted, box.selStart());
  const int end = Utf16Index(wanted, box.selStart() + box.selLength());
  DWORD shownStart = 0;
  DWORD shownEnd = 0;
  SendMessageW(view.window, EM_GETSEL, reinterpret_cast<WPARAM>(&shownStart),
               reinterpret_cast<LPARAM>(&shownEnd));
  if (static_cast<int>(shownStart) != start || static_cast<int>(shownEnd) != end)
    SendMessageW(view.window, EM_SETSEL, static_cast<WPARAM>(start), end);
  view.mirroring = false;
}

void FormWindow::pushSelection(View& view) {
  auto& box = static_cast<TextBox&>(*view.control);
  const std::wstring shown = WindowText(view.window);
  // While the control edits, its text runs ahead of the model; the edit report brings the caret.
  if (shown != ToWide(box.text()))
    return;
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(view.window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  const int first = CharacterIndex(shown, static_cast<int>(start));
  const int last = CharacterIndex(shown, static_cast<int>(end));
  if (first != box.selStart() || last - first != box.selLength())
    box.setSelection(first, last - first);
}

void FormWindow::edited(View& view) {
  auto& box = static_cast<TextBox&>(*view.control);
  const std::wstring shown = WindowText(view.window);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(view.window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  box.editedByPerson(FromWide(shown), CharacterIndex(shown, static_cast<int>(end)));
}

LRESULT CALLBACK FormWindow::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR data) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, &FormWindow::EditProc, kEditSubclass);
    return DefSubclassProc(window, message, wParam, lParam);
  }
  auto* view = reinterpret_cast<View*>(data);
  auto* self =
      reinterpret_cast<FormWindow*>(GetWindowLongPtrW(GetAncestor(window, GA_ROOT), GWLP_USERDATA));
  if (self == nullptr || self->form_ == nullptr)
    return DefSubclassProc(window, message, wParam, lParam);
  return self->editMessage(*view, message, wParam, lParam);
}

LRESULT FormWindow::editMessage(View& view, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& box = static_cast<TextBox&>(*view.control);
  switch (message) {
    case WM_CHAR: {
      auto unit = static_cast<wchar_t>(wParam);
      if (box.readOnly())
        break;
      // Control characters but backspace are the control's own: copy, cut, paste, undo.
      if (unit != TextBox::kBackspace && (unit < 32 || unit == 127))
        break;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        view.highSurrogate = unit;
        return 0;
      }
      char32_t code = unit;
      if (unit >= 0xDC00 && unit <= 0xDFFF && view.highSurrogate != 0) {
        code = 0x10000 + ((static_cast<char32_t>(view.highSurrogate) - 0xD800) << 10) +
               (static_cast<char32_t>(unit) - 0xDC00);
      }
      view.highSurrogate = 0;
      // The typed character goes to the model, whose KeyPress may refuse it.
      pushSelection(view);
      box.typeCharacter(code);
      return 0;
    }
    case WM_LBUTTONUP: {
      const LRESULT result = DefSubclassProc(view.window, message, wParam, lParam);
      const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      RECT inside;
      GetClientRect(view.window, &inside);
      if (form_ != nullptr && PtInRect(&inside, at)) {
        pushSelection(view);
        box.personClick();
      }
      return result;
    }
    case WM_SETFOCUS: {
      const LRESULT result = DefSubclassProc(view.window, message, wParam, lParam);
      // A click places the caret before the box gets the focus: the model's focus moves first,
      // or mirroring the new caret would hand the focus back to the control that had it.
      if (form_ != nullptr && !focusing_ && GetActiveWindow() == window_)
        form_->setFocus(view.control);
      if (form_ != nullptr)
        pushSelection(view);
      return result;
    }
    case WM_KEYUP: {
      // Arrow keys move the caret: the model's selection follows.
      const LRESULT result = DefSubclassProc(view.window, message, wParam, lParam);
      if (form_ != nullptr)
        pushSelection(view);
      return result;
    }
    default:
      break;
  }
  return DefSubclassProc(view.window, message, wParam, lParam);
}

}  // namespace parvex::win32
