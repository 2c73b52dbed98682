/*
 * Keeps one top-level window in step with its form, in both directions. The constructor makes the
 * window, builds the views of the controls and hooks viewUpdate, so that model changes reach
 * mirrorForm and mirror. Messages come back through FormProc and PanelProc to formMessage and
 * command, which turn them into calls on the model. Two states hold this together: form_ is null
 * once the window is detached, and movingFromModel_ marks moves that must not be written back to
 * the model.
 */
#include "platform/win32/window/FormWindow.h"

#include <commctrl.h>
#include <dbt.h>

#include <algorithm>
#include <utility>

#include "platform/Accessible.h"
#include "platform/CommandButton.h"
#include "platform/DriveList.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/Toolkit.h"
#include "platform/win32/WideText.h"
#include "platform/win32/window/FormWindowParts.h"
#include "platform/win32/window/WindowToolkit.h"
#include "platform/win32/window/resources/ResourceIds.h"

namespace parvex::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"ParvexForm";
constexpr UINT kDpiChanged = 0x02E0;
// The logo bitmap's own size at 96 dots per inch.
constexpr SIZE kLogoPixels{118, 226};

// Both are set once by RegisterWindowClasses and shared by the form windows, so the classes must
// be registered before a window is made.
HICON bigIcon = nullptr;
HICON smallIcon = nullptr;

}  // namespace

bool ShowsLogo(const Control& control) {
  return control.kind() == ControlKind::PictureBox &&
         static_cast<const PictureBox&>(control).picture() == "logo";
}

// The extra unit is room for the terminating null; the text is then cut to the length really
// copied, so a failed read gives an empty string.
std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text;
}

// The constructor creates the window with these styles, and placeWindow needs the same ones to
// work out the outer size from the client size.
FrameStyle FrameStyleOf(const Form& form) {
  const Form::Decoration& decoration = form.decoration();
  FrameStyle frame;
  // A title bar needs a border and something to show in it. A FixedSingle form with no control box
  // and an empty caption gets none, and so becomes a popup with a thin border.
  frame.titleBar =
      decoration.border != BorderStyle::None && (decoration.controlBox || !form.caption().empty());
  DWORD style = WS_CLIPCHILDREN;
  DWORD exStyle = WS_EX_CONTROLPARENT;
  switch (decoration.border) {
    case BorderStyle::None:
      style |= WS_POPUP;
      break;
    case BorderStyle::FixedSingle:
      style |= frame.titleBar ? WS_OVERLAPPED | WS_CAPTION : WS_POPUP | WS_BORDER;
      break;
    case BorderStyle::FixedDialog:
      style |= WS_POPUP | (frame.titleBar ? WS_CAPTION : WS_DLGFRAME);
      exStyle |= WS_EX_DLGMODALFRAME;
      break;
  }
  if (frame.titleBar && decoration.controlBox)
    style |= WS_SYSMENU;
  if (frame.titleBar && decoration.minButton)
    style |= WS_MINIMIZEBOX;
  frame.style = style;
  frame.exStyle = exStyle;
  return frame;
}

void RegisterWindowClasses(HINSTANCE instance, HICON icon) {
  // Only the first call counts; an icon passed to a later call is ignored.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  bigIcon = icon;
  smallIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(PARVEX_ICON), IMAGE_ICON,
                                            GetSystemMetrics(SM_CXSMICON),
                                            GetSystemMetrics(SM_CYSMICON), 0));
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = &FormWindow::FormProc;
  // A private dialog class: the dialog manager keeps its default button and focus here.
  form.cbWndExtra = DLGWINDOWEXTRA;
  form.hInstance = instance;
  form.hIcon = icon;
  form.hIconSm = smallIcon;
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  form.lpszClassName = kFormClass;
  RegisterClassExW(&form);

  WNDCLASSEXW panel{};
  panel.cbSize = sizeof panel;
  panel.lpfnWndProc = &FormWindow::PanelProc;
  panel.hInstance = instance;
  panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  panel.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  panel.lpszClassName = kPanelClass;
  RegisterClassExW(&panel);
}

// The order matters: build places the controls with the window's own dpi_ and logoSize_, so both
// are settled before it. The form's viewUpdate is hooked only after the window has its place.
FormWindow::FormWindow(Form& form, WindowToolkit& toolkit, HWND owner)
    : form_(&form), toolkit_(toolkit), instance_(toolkit.instance()), frame_(FrameStyleOf(form)) {
  dpi_ = DpiOf(nullptr);
  CreateWindowExW(frame_.exStyle, kFormClass, ToWide(form.caption()).c_str(), frame_.style, 0, 0, 0,
                  0, owner, nullptr, instance_, this);
  // window_ is set by FormProc during CreateWindowExW, not from its result. If creation fails the
  // object stays without views or hooks.
  if (window_ == nullptr)
    return;
  dpi_ = DpiOf(window_);
  loadLogo();
  build(form, window_);
  addNameLabels();
  orderFigures();
  for (const auto& view : views_) {
    if (view->control->kind() == ControlKind::CommandButton &&
        static_cast<const CommandButton&>(*view->control).isDefault()) {
      // Kept because applyFocus names this button as the default again when the focus goes to
      // something other than a button.
      defaultButtonId_ = GetDlgCtrlID(view->window);
      SendMessageW(window_, DM_SETDEFID, static_cast<WPARAM>(defaultButtonId_), 0);
    }
  }
  if (form.decoration().icon && frame_.titleBar) {
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
  }
  placeWindow();
  form.viewUpdate = [this] { mirrorForm(); };
  mirrorForm();
}

// Detaching first means that messages sent while the window is destroyed no longer reach the
// model. window_ is already null here if the system destroyed the window earlier, as it does with
// an owned window when its owner goes. The logo goes last, after the controls that show it.
FormWindow::~FormWindow() {
  detach();
  if (window_ != nullptr)
    DestroyWindow(window_);
  if (logo_ != nullptr)
    DeleteObject(logo_);
}

// Cuts the tie to the model while the window may live on. The hooks hold this object and its
// views, so they must be cleared before either goes; the methods that test form_ then do nothing.
// A second call is harmless.
void FormWindow::detach() {
  if (form_ == nullptr)
    return;
  for (const auto& view : views_)
    view->control->viewUpdate = nullptr;
  form_->viewUpdate = nullptr;
  form_ = nullptr;
  // The held views and their timer go together, so no late tick finds figures to show.
  pulled_.clear();
  if (window_ != nullptr)
    KillTimer(window_, kPullTimer);
}

HWND FormWindow::controlWindow(const Control& control) const {
  const auto found = byControl_.find(&control);
  return found != byControl_.end() ? found->second->window : nullptr;
}

FormWindow::View* FormWindow::viewOf(HWND window) const {
  const auto found = byWindow_.find(window);
  return found != byWindow_.end() ? found->second : nullptr;
}

// For a top-level window this index sets the owner, not a parent; a null owner leaves it unowned.
void FormWindow::setOwner(HWND owner) {
  SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

void FormWindow::show() {
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
}

void FormWindow::hide() {
  ShowWindow(window_, SW_HIDE);
}

// WM_NCCREATE carries the object in lpCreateParams, and it is stored with the window for the
// messages that follow. Those that come earlier find no object and get the dialog default.
LRESULT CALLBACK FormWindow::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr)
    return DefDlgProcW(window, message, wParam, lParam);
  // The last message the window gets: both links are cut, so that the destructor does not destroy
  // the window again.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return DefDlgProcW(window, message, wParam, lParam);
  }
  return self->formMessage(message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Pages and frames pass what their controls report on to their window.
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && message == WM_COMMAND) {
    self->command(wParam, lParam);
    return 0;
  }
  // A drawing request that drawFigure does not take goes on to the default procedure.
  if (self != nullptr && message == WM_DRAWITEM &&
      self->drawFigure(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
    return TRUE;
  return DefWindowProcW(window, message, wParam, lParam);
}

// A message that breaks out of the switch still gets the dialog manager's handling; one that
// returns does not.
LRESULT FormWindow::formMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      command(wParam, lParam);
      return 0;
    case WM_DRAWITEM:
      if (drawFigure(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
        return TRUE;
      break;
    case WM_CLOSE:
      // The model decides; a window without a Closing handler stays open.
      if (form_ != nullptr)
        Raise(form_->Closing);
      // Passed on, the message would come back from the dialog manager as a Cancel command, which
      // command() takes for Esc.
      return 0;
    case WM_ENDSESSION:
      // The session ends (a logout, a shutdown): the program ends as the model sees fit now,
      // before the system ends the process.
      if (wParam != FALSE && form_ != nullptr)
        form_->toolkit().requestEnd();
      return 0;
    case WM_TIMER:
      if (wParam == kPullTimer) {
        // Once a frame, not every frame: a figure shown meanwhile may have left nothing held.
        KillTimer(window_, kPullTimer);
        showPulled();
        return 0;
      }
      break;
    // The controls' default procedures ask their parent first, so this covers the pointer over
    // them too. TRUE stops them from setting their own.
    case WM_SETCURSOR:
      if (form_ != nullptr && form_->mousePointer() == kPointerHourglass) {
        SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
        return TRUE;
      }
      break;
    case WM_MOVE:
      moved();
      break;
    case WM_ACTIVATE:
      // The dialog manager would hand the focus to its first control, a button perhaps; it goes
      // where the model has it instead.
      if (LOWORD(wParam) != WA_INACTIVE)
        applyFocus();
      return 0;
    // The dialog manager would put the focus on a control of its own choice here; applyFocus
    // decides that instead.
    case WM_SETFOCUS:
      return 0;
    // The low four bits of wParam are used by the system itself, so they are masked off before the
    // command is compared.
    case WM_SYSCOMMAND:
      // A window without a minimize button is never minimized: when it is the only one on show,
      // nothing would bring it back.
      if ((wParam & 0xFFF0) == SC_MINIMIZE && form_ != nullptr && !form_->decoration().minButton)
        return 0;
      break;
    case WM_DEVICECHANGE:
      if (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)
        refreshDriveLists();
      return TRUE;
    case kDpiChanged:
      dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    default:
      break;
  }
  return DefDlgProcW(window_, message, wParam, lParam);
}

// Moves made by placeWindow and dpiChanged are left out by movingFromModel_, and those of a hidden
// window are not a person's.
void FormWindow::moved() {
  if (form_ == nullptr || movingFromModel_ || !IsWindowVisible(window_))
    return;
  // A person moved the window: the model's place follows, to the pixel.
  RECT place;
  GetWindowRect(window_, &place);
  // Compared in pixels, as a twip is finer than a pixel: a form already standing on this pixel
  // keeps its exact twips.
  if (place.left != Pixels(form_->left(), dpi_) || place.top != Pixels(form_->top(), dpi_))
    form_->move(Twips(place.left, dpi_), Twips(place.top, dpi_));
}

// The controls are laid out for the new resolution first, then the window takes the rectangle the
// system suggests. The flag keeps the WM_MOVE this causes from reaching the model as a person's
// move.
void FormWindow::dpiChanged(int dpi, const RECT& suggested) {
  relayout(dpi);
  movingFromModel_ = true;
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  movingFromModel_ = false;
}

// At 144 dots per inch the 118 by 226 bitmap is loaded as 177 by 339. placeOf reads logoSize_ for
// the picture box's size.
void FormWindow::loadLogo() {
  if (logo_ != nullptr)
    DeleteObject(logo_);
  // The picture keeps its size in inches: at a higher resolution it is drawn larger.
  logoSize_ = {MulDiv(kLogoPixels.cx, dpi_, 96), MulDiv(kLogoPixels.cy, dpi_, 96)};
  logo_ = static_cast<HBITMAP>(LoadImageW(instance_, MAKEINTRESOURCEW(PARVEX_LOGO), IMAGE_BITMAP,
                                          logoSize_.cx, logoSize_.cy, LR_CREATEDIBSECTION));
}

// Takes WM_COMMAND from the form and from its panels alike. lParam is the control's window, or
// null when the command comes from no control.
void FormWindow::command(WPARAM wParam, LPARAM lParam) {
  if (form_ == nullptr)
    return;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  const auto from = reinterpret_cast<HWND>(lParam);
  View* view = from != nullptr ? viewOf(from) : nullptr;
  if (view == nullptr) {
    // The dialog manager's Enter without a default button, and its Esc.
    if (id == IDOK)
      form_->pressEnter();
    else if (id == IDCANCEL)
      form_->pressEscape();
    return;
  }
  Control& control = *view->control;
  switch (control.kind()) {
    case ControlKind::CommandButton:
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
      // reachable() is asked of the model, so a click that arrives for a control the model no
      // longer lets a person use is dropped.
      if (code == BN_CLICKED && control.reachable())
        control.personClick();
      break;
    case ControlKind::Label:
      if (code == STN_CLICKED && control.reachable())
        control.personClick();
      break;
    case ControlKind::TextBox:
      // A change notice that comes while the view is being mirrored is the model's own text, not a
      // person's edit.
      if (code == EN_CHANGE && !view->mirroring)
        edited(*view);
      break;
    case ControlKind::DriveList:
      if (code == CBN_SELCHANGE) {
        const LRESULT index = SendMessageW(view->window, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is chosen. view->drives has the list's rows in order,
        // so the index finds the drive's plain name, not the caption shown.
        if (index >= 0 && static_cast<std::size_t>(index) < view->drives.size()) {
          static_cast<DriveList&>(control).setDrive(view->drives[static_cast<std::size_t>(index)]);
          // Tested again, because handlers run by setDrive may have led to detach().
          if (form_ != nullptr)
            mirror(*view);  // the Change handler may have said no
        }
      }
      break;
    default:
      break;
  }
}

void FormWindow::mirrorForm() {
  if (form_ == nullptr || window_ == nullptr)
    return;
  // Held figures are shown first, so that they are not older on screen than the form's own change.
  showPulled();
  // A window without a title bar shows no text, yet a screen reader reads its name there.
  const std::wstring caption = ToWide(frame_.titleBar ? form_->caption() : AccessibleName(*form_));
  // Setting an equal text would only repaint the title.
  if (WindowText(window_) != caption)
    SetWindowTextW(window_, caption.c_str());
  RECT place;
  GetWindowRect(window_, &place);
  if (place.left != Pixels(form_->left(), dpi_) || place.top != Pixels(form_->top(), dpi_))
    placeWindow();
  // The pointer changes at once, not only when the mouse next moves.
  POINT mouse;
  // The pointer belongs to the whole screen, so it is changed only while it is over this window or
  // one of its controls.
  if (GetCursorPos(&mouse) && WindowFromPoint(mouse) != nullptr &&
      (WindowFromPoint(mouse) == window_ || IsChild(window_, WindowFromPoint(mouse)))) {
    const bool busy = form_->mousePointer() == kPointerHourglass;
    SetCursor(LoadCursorW(nullptr, busy ? IDC_APPSTARTING : IDC_ARROW));
  }
  applyFocus();
}

// The model gives the client size, and the frame is added around it. SetWindowPos sends WM_MOVE
// before it returns, so the flag need only be up during the call.
void FormWindow::placeWindow() {
  const SIZE client{Pixels(form_->clientWidth(), dpi_), Pixels(form_->clientHeight(), dpi_)};
  const SIZE outer = OuterPixels(client, frame_.style, frame_.exStyle, dpi_);
  movingFromModel_ = true;
  SetWindowPos(window_, nullptr, Pixels(form_->left(), dpi_), Pixels(form_->top(), dpi_), outer.cx,
               outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  movingFromModel_ = false;
}

// The resolution, fonts and logo must be renewed before the loop, since mirror reads them when it
// sets each control's font and place.
void FormWindow::relayout(int dpi) {
  dpi_ = dpi;
  fonts_.clear();
  loadLogo();
  for (const auto& view : views_) {
    // A fresh view is mirrored in full: its font and place are set even though the model's values
    // are unchanged, and it is not held back as a mere figure.
    view->fresh = true;
    if (ShowsLogo(*view->control) && logo_ != nullptr) {
      SendMessageW(view->window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
    }
    if (form_ != nullptr)
      mirror(*view);
  }
}

}  // namespace parvex::win32
