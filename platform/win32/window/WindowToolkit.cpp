#include "platform/win32/window/WindowToolkit.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "platform/Form.h"
#include "platform/win32/WideText.h"
#include "platform/win32/window/FormWindow.h"
#include "platform/win32/window/Metrics.h"
#include "platform/win32/window/resources/ResourceIds.h"

namespace parvex::win32 {

namespace {

// Input waits at most this long, besides the tick's own granularity, when the queue's status
// says nothing waits.
constexpr ULONGLONG kMessagePassMilliseconds = 10;

}  // namespace

WindowToolkit::WindowToolkit(HINSTANCE instance, Drives& drives, const ProgramInfo& program)
    : instance_(instance), drives_(drives), program_(program) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterWindowClasses(instance, LoadIconW(instance, MAKEINTRESOURCEW(PARVEX_ICON)));
  // Owns the windows that stay out of the taskbar.
  hiddenOwner_ =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
}

WindowToolkit::~WindowToolkit() {
  windows_.clear();
  leaving_.clear();
  if (hiddenOwner_ != nullptr)
    DestroyWindow(hiddenOwner_);
}

void WindowToolkit::run() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    dispatch(message);
}

void WindowToolkit::dispatch(MSG& message) {
  if (dispatchDepth_ == 0)
    leaving_.clear();
  ++dispatchDepth_;
  // Enter, Esc, Tab and access keys of our windows go through the dialog manager.
  const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  FormWindow* ours = nullptr;
  for (const auto& [form, window] : windows_) {
    if (root != nullptr && window->handle() == root)
      ours = window.get();
  }
  const HWND focusBefore = GetFocus();
  const bool handled =
      ours != nullptr && message.message == WM_KEYDOWN &&
      (ours->moveInOptionGroup(message.wParam) || ours->tabPastRaised(message.wParam));
  if (!handled && (ours == nullptr || !IsDialogMessageW(root, &message))) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // An unloaded window is only detached here; it is destroyed once no message is handled.
  if (ours != nullptr)
    ours->noticeFocus(GetFocus() != focusBefore &&
                      (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN));
  --dispatchDepth_;
}

FormWindow* WindowToolkit::windowOf(const Form& form) const {
  for (const auto& [shown, window] : windows_) {
    if (shown == &form)
      return window.get();
  }
  return nullptr;
}

HWND WindowToolkit::window(const Form& form) const {
  const FormWindow* shown = windowOf(form);
  return shown != nullptr ? shown->handle() : nullptr;
}

HWND WindowToolkit::controlWindow(const Form& form, const Control& control) const {
  const FormWindow* shown = windowOf(form);
  return shown != nullptr ? shown->controlWindow(control) : nullptr;
}

std::vector<Form*> WindowToolkit::formsWithWindows() const {
  std::vector<Form*> forms;
  for (const auto& [form, window] : windows_) {
    if (window->form() != nullptr)
      forms.push_back(window->form());
  }
  return forms;
}

HWND WindowToolkit::ownerWindow(const Form* except) const {
  const HWND active = GetActiveWindow();
  HWND last = nullptr;
  for (const auto& [form, window] : windows_) {
    if (form == except || !IsWindowVisible(window->handle()))
      continue;
    if (window->handle() == active)
      return active;
    last = window->handle();
  }
  return last;
}

void WindowToolkit::showLatestFigures() {
  for (const auto& [form, window] : windows_)
    window->showPulled();
}

void WindowToolkit::showForm(Form& form) {
  showLatestFigures();
  FormWindow* shown = windowOf(form);
  if (shown == nullptr) {
    const HWND owner = form.decoration().showInTaskbar ? nullptr : hiddenOwner_;
    windows_.emplace_back(&form, std::make_unique<FormWindow>(form, *this, owner));
    shown = windows_.back().second.get();
  }
  if (!form.decoration().showInTaskbar && FrameStyleOf(form).titleBar &&
      !IsWindowVisible(shown->handle())) {
    // Alone on show, a window kept out of the taskbar could be lost behind other programs with
    // nothing to bring it back: shown so, it stands on its own, with a taskbar button; shown
    // beside another of ours, it stays out of the taskbar.
    const bool alone = ownerWindow(&form) == nullptr;
    shown->setOwner(alone ? nullptr : hiddenOwner_);
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(shown->handle(), GWL_EXSTYLE));
    const DWORD wanted = alone ? exStyle | WS_EX_APPWINDOW : exStyle & ~DWORD{WS_EX_APPWINDOW};
    if (wanted != exStyle)
      SetWindowLongPtrW(shown->handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(wanted));
  }
  shown->show();
}

void WindowToolkit::runModal(Form& form) {
  FormWindow* shown = windowOf(form);
  if (shown == nullptr || !form.visible())
    return;
  showLatestFigures();
  if (const HWND owner = ownerWindow(&form))
    shown->setOwner(owner);
  // The other windows take no input while this one is open.
  ModalShowing showing{&form, {}};
  for (const auto& [other, window] : windows_) {
    if (other != &form && IsWindowEnabled(window->handle())) {
      EnableWindow(window->handle(), FALSE);
      showing.disabled.push_back(window->handle());
    }
  }
  modal_.push_back(std::move(showing));
  SetWindowPos(shown->handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(shown->handle());
  MSG message;
  while (form.loaded() && form.visible()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0)
        PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    dispatch(message);
  }
  endModal(form);
}

void WindowToolkit::endModal(const Form& form) {
  const auto found = std::find_if(modal_.begin(), modal_.end(), [&form](const ModalShowing& entry) {
    return entry.form == &form;
  });
  if (found == modal_.end())
    return;
  for (const HWND disabled : found->disabled) {
    if (IsWindow(disabled))
      EnableWindow(disabled, TRUE);
  }
  modal_.erase(found);
  // Wakes the modal loop, which may be waiting for a message.
  PostMessageW(nullptr, WM_NULL, 0, 0);
}

void WindowToolkit::hideForm(Form& form) {
  showLatestFigures();
  endModal(form);
  if (FormWindow* shown = windowOf(form))
    shown->hide();
}

void WindowToolkit::unloadForm(Form& form) {
  // No figures shown here: a form that goes with its owner has lost its controls already.
  endModal(form);
  const auto found = std::find_if(windows_.begin(), windows_.end(),
                                  [&form](const auto& entry) { return entry.first == &form; });
  if (found == windows_.end())
    return;
  std::unique_ptr<FormWindow> leaving = std::move(found->second);
  windows_.erase(found);
  leaving->detach();
  leaving->hide();
  // Later: the unload may come from a handler of one of the window's own controls.
  leaving_.push_back(std::move(leaving));
}

TwipSize WindowToolkit::outerSize(const Form& form) const {
  if (const FormWindow* shown = windowOf(form); shown != nullptr && shown->handle() != nullptr) {
    RECT frame;
    GetWindowRect(shown->handle(), &frame);
    const int dpi = DpiOf(shown->handle());
    return {Twips(frame.right - frame.left, dpi), Twips(frame.bottom - frame.top, dpi)};
  }
  // Not built yet: the frame the system will give it.
  const int dpi = DpiOf(nullptr);
  const FrameStyle frame = FrameStyleOf(form);
  const SIZE outer =
      OuterPixels({Pixels(form.clientWidth(), dpi), Pixels(form.clientHeight(), dpi)}, frame.style,
                  frame.exStyle, dpi);
  return {Twips(outer.cx, dpi), Twips(outer.cy, dpi)};
}

TwipSize WindowToolkit::screenSize() const {
  const int dpi = DpiOf(nullptr);
  return {Twips(GetSystemMetrics(SM_CXSCREEN), dpi), Twips(GetSystemMetrics(SM_CYSCREEN), dpi)};
}

int WindowToolkit::messageBox(const std::string& text, int style) {
  showLatestFigures();
  // The text goes as it is: the system's box breaks lines at a lone carriage return too.
  return MessageBoxW(ownerWindow(), ToWide(text).c_str(), ToWide(program_.version().title).c_str(),
                     static_cast<UINT>(style));
}

void WindowToolkit::yield() {
  // The writer yields after every chunk: asking the queue what waits is cheaper than a pass of
  // PeekMessage. A frame's time still gets a pass for whatever the status cannot tell.
  const ULONGLONG now = GetTickCount64();
  if (HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0 && now - lastMessagePass_ < kMessagePassMilliseconds)
    return;
  lastMessagePass_ = now;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    dispatch(message);
  }
}

void WindowToolkit::terminate() {
  std::fflush(nullptr);
  ExitProcess(0);
}

}  // namespace parvex::win32
