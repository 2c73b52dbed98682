#include "platform/win32/window/FormWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/DriveList.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/ProgressBar.h"
#include "platform/TextBox.h"
#include "platform/win32/WideText.h"
#include "platform/win32/window/DriveNames.h"
#include "platform/win32/window/EditPositions.h"
#include "platform/win32/window/resources/ResourceIds.h"

namespace parvex::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"ParvexForm";
constexpr wchar_t kPanelClass[] = L"ParvexPanel";
constexpr int kFirstControlId = 100;
constexpr UINT_PTR kEditSubclass = 1;
constexpr UINT kDpiChanged = 0x02E0;
// A progress bar has this many steps, whatever its model's 64-bit figures.
constexpr int kBarSteps = 10000;
// How many drives an open drive list shows without scrolling.
constexpr int kDriveListRows = 8;
// The logo bitmap's own size at 96 dots per inch.
constexpr SIZE kLogoPixels{118, 226};

HICON bigIcon = nullptr;
HICON smallIcon = nullptr;

bool ShowsLogo(const Control& control) {
  return control.kind() == ControlKind::PictureBox &&
         static_cast<const PictureBox&>(control).picture() == "logo";
}

int BarStep(std::int64_t value, std::int64_t max) {
  if (max <= 0 || value <= 0)
    return 0;
  if (value >= max)
    return kBarSteps;
  return static_cast<int>(static_cast<double>(value) / static_cast<double>(max) * kBarSteps);
}

DWORD AlignmentStyle(Alignment alignment, DWORD left, DWORD right, DWORD centre) {
  switch (alignment) {
    case Alignment::Right:
      return right;
    case Alignment::Center:
      return centre;
    case Alignment::Left:
      break;
  }
  return left;
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text;
}

void SetStyleBit(HWND window, DWORD bit, bool on) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const DWORD wanted = on ? (style | bit) : (style & ~bit);
  if (wanted != style)
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(wanted));
}

int ControlId(HWND window) {
  return GetDlgCtrlID(window);
}

}  // namespace

struct FormWindow::View {
  Control* control = nullptr;
  HWND window = nullptr;
  // The etched border and caption of a frame, drawn by a group box inside its panel.
  HWND groupBox = nullptr;
  // What was last copied to the window, so that frequent updates stay cheap.
  Bounds bounds;
  FontSpec font;
  bool visible = true;
  bool enabled = true;
  bool fresh = true;
  std::wstring caption;
  std::vector<std::string> drives;
  int barStep = -1;
  // The program is setting the window's text: the edit control's own report is not a person's.
  bool mirroring = false;
  wchar_t highSurrogate = 0;
};

FrameStyle FrameStyleOf(const Form& form) {
  const Form::Decoration& decoration = form.decoration();
  FrameStyle frame;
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

FormWindow::FormWindow(Form& form, HINSTANCE instance, HWND owner)
    : form_(&form), instance_(instance), frame_(FrameStyleOf(form)) {
  dpi_ = DpiOf(nullptr);
  CreateWindowExW(frame_.exStyle, kFormClass, ToWide(form.caption()).c_str(), frame_.style, 0, 0, 0,
                  0, owner, nullptr, instance, this);
  if (window_ == nullptr)
    return;
  dpi_ = DpiOf(window_);
  loadLogo();
  build(form, window_);
  for (const auto& view : views_) {
    if (view->control->kind() == ControlKind::CommandButton &&
        static_cast<const CommandButton&>(*view->control).isDefault()) {
      defaultButtonId_ = ControlId(view->window);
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

FormWindow::~FormWindow() {
  detach();
  if (window_ != nullptr)
    DestroyWindow(window_);
  if (logo_ != nullptr)
    DeleteObject(logo_);
}

void FormWindow::detach() {
  if (form_ == nullptr)
    return;
  for (const auto& view : views_)
    view->control->viewUpdate = nullptr;
  form_->viewUpdate = nullptr;
  form_ = nullptr;
}

HWND FormWindow::controlWindow(const Control& control) const {
  const auto found = byControl_.find(&control);
  return found != byControl_.end() ? found->second->window : nullptr;
}

FormWindow::View* FormWindow::viewOf(HWND window) const {
  const auto found = byWindow_.find(window);
  return found != byWindow_.end() ? found->second : nullptr;
}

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

LRESULT CALLBACK FormWindow::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr)
    return DefDlgProcW(window, message, wParam, lParam);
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
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT FormWindow::formMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      command(wParam, lParam);
      return 0;
    case WM_CLOSE:
      // The model decides; a window without a Closing handler stays open.
      if (form_ != nullptr)
        Raise(form_->Closing);
      return 0;
    case WM_SETCURSOR:
      if (form_ != nullptr && form_->mousePointer() == kPointerHourglass) {
        SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
        return TRUE;
      }
      break;
    case WM_MOVE:
      if (form_ != nullptr && !movingFromModel_ && IsWindowVisible(window_)) {
        // A person moved the window: the model's place follows, to the pixel.
        RECT place;
        GetWindowRect(window_, &place);
        if (place.left != Pixels(form_->left(), dpi_) || place.top != Pixels(form_->top(), dpi_))
          form_->move(Twips(place.left, dpi_), Twips(place.top, dpi_));
      }
      break;
    case WM_ACTIVATE:
      // The dialog manager would hand the focus to its first control, a button perhaps; it goes
      // where the model has it instead.
      if (LOWORD(wParam) != WA_INACTIVE)
        applyFocus();
      return 0;
    case WM_SETFOCUS:
      return 0;
    case kDpiChanged: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      relayout(HIWORD(wParam));
      movingFromModel_ = true;
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      movingFromModel_ = false;
      return 0;
    }
    default:
      break;
  }
  return DefDlgProcW(window_, message, wParam, lParam);
}

void FormWindow::build(Container& container, HWND parent) {
  bool afterOption = false;
  std::vector<const View*> siblings;
  for (Control* control : container.children()) {
    auto made = std::make_unique<View>();
    View& view = *made;
    view.control = control;
    views_.push_back(std::move(made));
    const bool option = control->kind() == ControlKind::OptionButton;
    view.window = create(view, parent, !option || !afterOption);
    afterOption = option;
    byWindow_[view.window] = &view;
    byControl_[control] = &view;
    mirror(view);
    control->viewUpdate = [this, &view] { mirror(view); };
    if (auto* inner = dynamic_cast<Container*>(control))
      build(*inner, view.window);
    // A frame's border lies under its controls, which clip themselves against what is above.
    if (view.groupBox != nullptr)
      SetWindowPos(view.groupBox, HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    raiseOverEarlier(view, siblings);
    siblings.push_back(&view);
  }
}

// A control placed over part of an earlier one (a drive list over the end of its option
// button) stands above it, as it was laid out to be; the system would put it under, and the
// earlier control would cut it away. It moves just above that control, which keeps the Tab
// order but for the two.
void FormWindow::raiseOverEarlier(const View& view, const std::vector<const View*>& siblings) {
  if (view.control->kind() == ControlKind::PictureBox || view.control->kind() == ControlKind::Line)
    return;
  const RECT place = PixelRect(view.control->bounds(), dpi_);
  for (const View* earlier : siblings) {
    const ControlKind kind = earlier->control->kind();
    if (kind == ControlKind::PictureBox || kind == ControlKind::Line)
      continue;
    const RECT other = PixelRect(earlier->control->bounds(), dpi_);
    RECT common;
    if (!IntersectRect(&common, &place, &other))
      continue;
    const HWND above = GetWindow(earlier->window, GW_HWNDPREV);
    SetWindowPos(view.window, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
}

HWND FormWindow::create(View& view, HWND parent, bool startsGroup) {
  Control& control = *view.control;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (startsGroup ? WS_GROUP : 0);
  DWORD exStyle = 0;
  const wchar_t* windowClass = L"STATIC";
  std::wstring text;
  bool panel = false;
  switch (control.kind()) {
    case ControlKind::Label: {
      const auto& label = static_cast<const Label&>(control);
      style |= SS_NOTIFY | AlignmentStyle(label.alignment(), SS_LEFT, SS_RIGHT, SS_CENTER);
      if (label.boxed())
        style |= WS_BORDER | SS_CENTERIMAGE;
      break;
    }
    case ControlKind::TextBox: {
      const auto& box = static_cast<const TextBox&>(control);
      windowClass = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL |
               AlignmentStyle(box.alignment(), ES_LEFT, ES_RIGHT, ES_CENTER) |
               (box.readOnly() ? ES_READONLY : 0);
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    }
    case ControlKind::OptionButton:
      windowClass = L"BUTTON";
      // The model sets the mark: a click only reports.
      style |= BS_RADIOBUTTON;
      text = ToWide(static_cast<const OptionButton&>(control).caption());
      break;
    case ControlKind::CheckBox:
      windowClass = L"BUTTON";
      style |= BS_CHECKBOX | WS_TABSTOP;
      text = ToWide(static_cast<const CheckBox&>(control).caption());
      break;
    case ControlKind::CommandButton:
      windowClass = L"BUTTON";
      style |=
          WS_TABSTOP | static_cast<DWORD>(static_cast<const CommandButton&>(control).isDefault()
                                              ? BS_DEFPUSHBUTTON
                                              : BS_PUSHBUTTON);
      break;
    case ControlKind::PictureBox:
      if (ShowsLogo(control)) {
        style |= SS_BITMAP | SS_CENTERIMAGE;
        exStyle |= WS_EX_CLIENTEDGE;
      } else {
        panel = true;
      }
      break;
    case ControlKind::Frame:
      panel = true;
      break;
    case ControlKind::Line:
      style |= static_cast<DWORD>(static_cast<const Line&>(control).style() == Line::Style::Plain
                                      ? SS_BLACKRECT
                                      : SS_ETCHEDHORZ);
      break;
    case ControlKind::DriveList:
      windowClass = L"COMBOBOX";
      style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
      break;
    case ControlKind::ProgressBar:
      windowClass = PROGRESS_CLASSW;
      break;
  }
  if (panel) {
    windowClass = kPanelClass;
    exStyle |= WS_EX_CONTROLPARENT;
    // A frame paints its whole face: its group box draws the border and caption only.
    if (control.kind() != ControlKind::Frame)
      style |= WS_CLIPCHILDREN;
  }
  const int id = kFirstControlId + static_cast<int>(views_.size());
  HWND window =
      CreateWindowExW(exStyle, windowClass, text.c_str(), style, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  if (panel)
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  switch (control.kind()) {
    case ControlKind::TextBox:
      SetWindowSubclass(window, &FormWindow::EditProc, kEditSubclass,
                        reinterpret_cast<DWORD_PTR>(&view));
      break;
    case ControlKind::ProgressBar:
      SendMessageW(window, PBM_SETRANGE32, 0, kBarSteps);
      break;
    case ControlKind::Frame:
      // Never takes the focus: the dialog manager passes group boxes by.
      view.groupBox = CreateWindowExW(
          0, L"BUTTON", ToWide(static_cast<const Frame&>(control).caption()).c_str(),
          WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, 0, 0, window, nullptr, instance_, nullptr);
      break;
    case ControlKind::PictureBox:
      if (ShowsLogo(control) && logo_ != nullptr)
        SendMessageW(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
      break;
    default:
      break;
  }
  return window;
}

void FormWindow::loadLogo() {
  if (logo_ != nullptr)
    DeleteObject(logo_);
  // The picture keeps its size in inches: at a higher resolution it is drawn larger.
  logoSize_ = {MulDiv(kLogoPixels.cx, dpi_, 96), MulDiv(kLogoPixels.cy, dpi_, 96)};
  logo_ = static_cast<HBITMAP>(LoadImageW(instance_, MAKEINTRESOURCEW(PARVEX_LOGO), IMAGE_BITMAP,
                                          logoSize_.cx, logoSize_.cy, LR_CREATEDIBSECTION));
}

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
      if (code == BN_CLICKED && control.reachable())
        control.personClick();
      break;
    case ControlKind::Label:
      if (code == STN_CLICKED && control.reachable())
        control.personClick();
      break;
    case ControlKind::TextBox:
      if (code == EN_CHANGE && !view->mirroring)
        edited(*view);
      break;
    case ControlKind::DriveList:
      if (code == CBN_SELCHANGE) {
        const LRESULT index = SendMessageW(view->window, CB_GETCURSEL, 0, 0);
        if (index >= 0 && static_cast<std::size_t>(index) < view->drives.size()) {
          static_cast<DriveList&>(control).setDrive(view->drives[static_cast<std::size_t>(index)]);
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
  const std::wstring caption = ToWide(form_->caption());
  if (WindowText(window_) != caption)
    SetWindowTextW(window_, caption.c_str());
  RECT place;
  GetWindowRect(window_, &place);
  if (place.left != Pixels(form_->left(), dpi_) || place.top != Pixels(form_->top(), dpi_))
    placeWindow();
  // The pointer changes at once, not only when the mouse next moves.
  POINT mouse;
  if (GetCursorPos(&mouse) && WindowFromPoint(mouse) != nullptr &&
      (WindowFromPoint(mouse) == window_ || IsChild(window_, WindowFromPoint(mouse)))) {
    const bool busy = form_->mousePointer() == kPointerHourglass;
    SetCursor(LoadCursorW(nullptr, busy ? IDC_APPSTARTING : IDC_ARROW));
  }
  applyFocus();
}

void FormWindow::applyFocus() {
  if (form_ == nullptr || window_ == nullptr || GetActiveWindow() != window_)
    return;  // done when the window is activated
  HWND wanted = window_;
  if (const Control* focused = form_->focused()) {
    const HWND control = controlWindow(*focused);
    if (control != nullptr && IsWindowVisible(control) && IsWindowEnabled(control))
      wanted = control;
  }
  if (GetFocus() == wanted)
    return;
  const bool wasFocusing = std::exchange(focusing_, true);
  if (wanted != window_ && form_->focused()->kind() == ControlKind::CommandButton) {
    // Through the dialog manager: a focused button is the one that Enter presses.
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(wanted), TRUE);
  } else {
    // Not through the dialog manager, which would select the whole text of a box.
    SetFocus(wanted);
    if (defaultButtonId_ != 0)
      SendMessageW(window_, DM_SETDEFID, static_cast<WPARAM>(defaultButtonId_), 0);
  }
  focusing_ = wasFocusing;
}

void FormWindow::noticeFocus(bool movedByKey) {
  if (form_ == nullptr || focusing_ || GetActiveWindow() != window_)
    return;
  const HWND focus = GetFocus();
  const View* view = viewOf(focus);
  if (view == nullptr || !Form::TakesFocus(*view->control)) {
    applyFocus();
    return;
  }
  if (view->control != form_->focused())
    form_->setFocus(view->control);
  // An arrow key that moves to another option of a group selects it, as a click would.
  if (movedByKey && view->control->kind() == ControlKind::OptionButton &&
      !static_cast<const OptionButton&>(*view->control).value() && view->control->reachable()) {
    view->control->personClick();
    return;
  }
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(focus, GWL_STYLE));
  if (view->control->kind() == ControlKind::CommandButton &&
      (style & BS_TYPEMASK) != BS_DEFPUSHBUTTON && form_ != nullptr &&
      form_->focused() == view->control) {
    // A button a person focused takes Enter, and looks it.
    const bool wasFocusing = std::exchange(focusing_, true);
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
    focusing_ = wasFocusing;
  }
}

void FormWindow::placeWindow() {
  const SIZE client{Pixels(form_->clientWidth(), dpi_), Pixels(form_->clientHeight(), dpi_)};
  const SIZE outer = OuterPixels(client, frame_.style, frame_.exStyle, dpi_);
  movingFromModel_ = true;
  SetWindowPos(window_, nullptr, Pixels(form_->left(), dpi_), Pixels(form_->top(), dpi_), outer.cx,
               outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  movingFromModel_ = false;
}

void FormWindow::relayout(int dpi) {
  dpi_ = dpi;
  fonts_.clear();
  loadLogo();
  for (const auto& view : views_) {
    view->fresh = true;
    if (ShowsLogo(*view->control) && logo_ != nullptr) {
      SendMessageW(view->window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
    }
    if (form_ != nullptr)
      mirror(*view);
  }
}

RECT FormWindow::placeOf(const View& view) const {
  const Control& control = *view.control;
  const Bounds& bounds = control.bounds();
  RECT place = PixelRect(bounds, dpi_);
  switch (control.kind()) {
    case ControlKind::Line:
      if (static_cast<const Line&>(control).style() == Line::Style::Plain) {
        // From one end point to the other, both drawn.
        place.right += 1;
        place.bottom = std::max(place.bottom, place.top + 1);
      } else {
        place.bottom = std::max(place.bottom, place.top + 2);
      }
      break;
    case ControlKind::PictureBox:
      if (ShowsLogo(control)) {
        // The picture box sizes itself to its picture, inside a sunken border.
        const int border = 2 * GetSystemMetrics(SM_CXEDGE);
        place.right = place.left + logoSize_.cx + border;
        place.bottom = place.top + logoSize_.cy + border;
      }
      break;
    case ControlKind::DriveList: {
      // A drop-down list's window reaches down over its open list.
      const int rows = static_cast<int>(std::max<std::size_t>(1, view.drives.size()));
      place.bottom += (place.bottom - place.top) * std::min(rows, kDriveListRows);
      break;
    }
    default:
      break;
  }
  return place;
}

void FormWindow::mirrorCommon(View& view) {
  const Control& control = *view.control;
  const bool fontChanged = view.fresh || view.font != control.font();
  if (fontChanged) {
    const auto font = reinterpret_cast<WPARAM>(fonts_.get(control.font(), dpi_));
    SendMessageW(view.window, WM_SETFONT, font, !view.fresh);
    if (view.groupBox != nullptr)
      SendMessageW(view.groupBox, WM_SETFONT, font, !view.fresh);
    view.font = control.font();
  }
  if (fontChanged || view.bounds != control.bounds()) {
    const RECT place = placeOf(view);
    SetWindowPos(view.window, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (view.groupBox != nullptr) {
      SetWindowPos(view.groupBox, nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    view.bounds = control.bounds();
  }
  if (view.fresh || view.enabled != control.enabled()) {
    EnableWindow(view.window, control.enabled() ? TRUE : FALSE);
    view.enabled = control.enabled();
  }
  if (view.fresh || view.visible != control.visible()) {
    ShowWindow(view.window, control.visible() ? SW_SHOWNA : SW_HIDE);
    view.visible = control.visible();
  }
  view.fresh = false;
}

void FormWindow::mirror(View& view) {
  if (form_ == nullptr)
    return;
  mirrorKind(view);
  // A control that came into view may be the one the model has the focus on.
  if (view.control->kind() != ControlKind::ProgressBar)
    applyFocus();
}

void FormWindow::mirrorKind(View& view) {
  mirrorCommon(view);
  Control& control = *view.control;
  switch (control.kind()) {
    case ControlKind::Label:
    case ControlKind::CommandButton: {
      const std::string& caption = control.kind() == ControlKind::Label
                                       ? static_cast<const Label&>(control).caption()
                                       : static_cast<const CommandButton&>(control).caption();
      std::wstring wanted = ToWide(caption);
      if (view.caption != wanted) {
        SetWindowTextW(view.window, wanted.c_str());
        view.caption = std::move(wanted);
      }
      break;
    }
    case ControlKind::TextBox:
      mirrorText(view);
      break;
    case ControlKind::OptionButton: {
      const auto& option = static_cast<const OptionButton&>(control);
      const WPARAM mark = option.value() ? BST_CHECKED : BST_UNCHECKED;
      if (static_cast<WPARAM>(SendMessageW(view.window, BM_GETCHECK, 0, 0)) != mark)
        SendMessageW(view.window, BM_SETCHECK, mark, 0);
      // Tab reaches a group at its selected option.
      SetStyleBit(view.window, WS_TABSTOP, option.value());
      break;
    }
    case ControlKind::CheckBox: {
      const WPARAM mark =
          static_cast<const CheckBox&>(control).checked() ? BST_CHECKED : BST_UNCHECKED;
      if (static_cast<WPARAM>(SendMessageW(view.window, BM_GETCHECK, 0, 0)) != mark)
        SendMessageW(view.window, BM_SETCHECK, mark, 0);
      break;
    }
    case ControlKind::DriveList:
      mirrorDrives(view);
      break;
    case ControlKind::ProgressBar: {
      const auto& bar = static_cast<const ProgressBar&>(control);
      const int step = BarStep(bar.value(), bar.max());
      if (step != view.barStep) {
        SendMessageW(view.window, PBM_SETPOS, static_cast<WPARAM>(step), 0);
        view.barStep = step;
      }
      break;
    }
    case ControlKind::PictureBox:
    case ControlKind::Frame:
    case ControlKind::Line:
      break;
  }
}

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

void FormWindow::mirrorDrives(View& view) {
  const auto& list = static_cast<const DriveList&>(*view.control);
  std::vector<std::string> names = list.drives();
  if (!list.drive().empty() && std::find(names.begin(), names.end(), list.drive()) == names.end())
    names.push_back(list.drive());
  if (names != view.drives) {
    SendMessageW(view.window, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : names) {
      const std::wstring shown = DriveDisplayName(name);
      SendMessageW(view.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    view.drives = std::move(names);
    const RECT place = placeOf(view);
    SetWindowPos(view.window, nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const auto found = std::find(view.drives.begin(), view.drives.end(), list.drive());
  const LRESULT wanted = found != view.drives.end() ? found - view.drives.begin() : -1;
  if (SendMessageW(view.window, CB_GETCURSEL, 0, 0) != wanted)
    SendMessageW(view.window, CB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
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
    case WM_KEYUP:
    case WM_SETFOCUS: {
      // Arrow keys and the focus move the caret: the model's selection follows.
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
