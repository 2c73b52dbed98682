/*
 * Walks the running program through its windows and saves a bitmap of each state it meets, adding
 * captions that do not fit to clipped.txt. A repeating timer calls tick, which looks at what is on
 * screen and takes a picture or queues one action. The set of saved names is the tour's memory: a
 * state is pictured on its first tick, and finding its name there later is the sign to move on.
 * Queued actions run from their own timer callback, and tick does nothing while one waits. The
 * thread that builds the tour must dispatch messages, or no timer fires.
 */
#include "ScreenshotTour.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/win32/WideText.h"
#include "platform/win32/window/WindowToolkit.h"

namespace parvex::win32 {

namespace {

// Timer callbacks get no pointer of their own, so they reach the tour through this one; it is null
// outside the tour's lifetime.
ScreenshotTour* running = nullptr;

std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  // The call returns 0 for an unset variable and the needed size for one that is too long, so both
  // come back as an empty string.
  return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

void Click(const Form& form, const char* name) {
  Control* control = form.find(name);
  if (control != nullptr && control->reachable())
    control->personClick();
}

std::wstring TextOf(HWND window) {
  // One extra place holds the terminator, and the resize then drops it: "Next" gets a buffer of 5
  // and ends with length 4.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  return name;
}

// Saves what the screen shows of the window, its frame included, as a 24-bit bitmap file.
void SaveWindowPicture(HWND window, const std::wstring& file) {
  RECT frame;
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, picture);
  // The copy comes from the screen, so whatever covers the window is in the picture too.
  BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context, so it is taken out
  // first.
  SelectObject(memory, old);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 101 gives 303 bytes, rounded up to
  // 304.
  const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  std::vector<char> pixels(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height));
  GetDIBits(memory, picture, 0, static_cast<UINT>(height), pixels.data(),
            reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = 0x4D42;
  fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
  fileHeader.bfSize = fileHeader.bfOffBits + static_cast<DWORD>(pixels.size());
  std::ofstream out(std::filesystem::path(file), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

// Whether the caption of a label or button needs more room than its control gives it, measured
// with the control's own font as the control draws it.
bool Clipped(HWND control, const std::wstring& text) {
  const std::wstring type = ClassOf(control);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  RECT inside;
  GetClientRect(control, &inside);
  HDC dc = GetDC(control);
  // A control that uses the system font answers null; selecting null then changes nothing in the
  // device context.
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT needed{0, 0, inside.right, 0};
  bool clipped = false;
  if (lstrcmpiW(type.c_str(), L"Static") == 0) {
    RECT oneLine = needed;
    DrawTextW(dc, text.c_str(), -1, &oneLine, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    // Centred-image labels stay on one line, so they never get the word-wrap measure and can still
    // be too wide here.
    if (oneLine.right <= inside.right || (style & SS_CENTERIMAGE) != 0) {
      // One line: what counts is that its letters stand inside, down to the baseline.
      TEXTMETRICW metrics;
      GetTextMetricsW(dc, &metrics);
      clipped = oneLine.right > inside.right || metrics.tmAscent > inside.bottom;
    } else {
      // With word breaks the width is kept and the bottom grows; the right edge moves only when a
      // single word is wider than the label.
      DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
      clipped = needed.bottom > inside.bottom || needed.right > inside.right;
    }
  } else {
    DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_SINGLELINE);
    const DWORD kind = style & BS_TYPEMASK;
    int room = inside.right;
    if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON || kind == BS_CHECKBOX ||
        kind == BS_AUTOCHECKBOX) {
      // The mark and the gap after it.
      room -= GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE);
    } else if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
      // With an edge of 2 pixels this takes off 8, so a button 75 wide has room for a caption of
      // 67.
      room -= 4 * GetSystemMetrics(SM_CXEDGE);
    }
    clipped = needed.right > room;
  }
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return clipped;
}

struct Captions {
  std::vector<HWND> controls;
};

// EnumChildWindows also visits children of children, so controls inside containers are collected
// without recursion here.
BOOL CALLBACK CollectControl(HWND control, LPARAM into) {
  reinterpret_cast<Captions*>(into)->controls.push_back(control);
  return TRUE;
}

// What the figures of a window show: their windows' texts also hold the words a screen reader
// says before the value.
void CollectFigures(const WindowToolkit& toolkit, const Form& form, const Container& container,
                    std::map<HWND, std::wstring>& into) {
  // Keyed by window handle so that reportClipped can swap a label's window text for its caption;
  // containers are searched to any depth.
  for (const Control* control : container.children()) {
    if (control->kind() == ControlKind::Label && !control->accessibleWords().empty())
      into[toolkit.controlWindow(form, *control)] =
          ToWide(static_cast<const Label*>(control)->caption());
    if (const auto* inner = dynamic_cast<const Container*>(control))
      CollectFigures(toolkit, form, *inner, into);
  }
}

struct BoxSearch {
  HWND found = nullptr;
};

BOOL CALLBACK FindMessageBox(HWND window, LPARAM into) {
  // This is the system's class for dialog boxes, message boxes included. Returning FALSE stops the
  // search at the first visible one.
  if (ClassOf(window) == L"#32770" && IsWindowVisible(window)) {
    reinterpret_cast<BoxSearch*>(into)->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

ScreenshotTour::ScreenshotTour(WindowToolkit& toolkit, std::wstring folder, std::string file)
    : toolkit_(toolkit), folder_(std::move(folder)), file_(std::move(file)) {
  running = this;
  CreateDirectoryW(folder_.c_str(), nullptr);
  // Without a window the timer's id is chosen by the system, so the returned value must be kept
  // for KillTimer.
  timer_ = SetTimer(nullptr, 0, 200, &ScreenshotTour::Tick);
}

ScreenshotTour::~ScreenshotTour() {
  KillTimer(nullptr, timer_);
  running = nullptr;
}

// Gives null when no folder is set, so the tour is off by default; otherwise it lasts as long as
// the caller keeps the result.
std::unique_ptr<ScreenshotTour> ScreenshotTour::FromEnvironment(WindowToolkit& toolkit) {
  const std::wstring folder = Environment(L"PARVEX_SCREENSHOT_DIR");
  if (folder.empty())
    return nullptr;
  return std::make_unique<ScreenshotTour>(toolkit, folder,
                                          FromWide(Environment(L"PARVEX_SCREENSHOT_FILE")));
}

void CALLBACK ScreenshotTour::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (running != nullptr)
    running->tick();
}

void CALLBACK ScreenshotTour::RunLater(HWND, UINT, UINT_PTR timer, DWORD) {
  // Timers repeat until killed. This one goes before the action runs, since an action that opens a
  // message box would let it fire again.
  KillTimer(nullptr, timer);
  if (running == nullptr)
    return;
  // The action is moved out and the member cleared before the call: tick returns early while
  // something is pending, so a box opened by the action would otherwise never be answered.
  const std::function<void()> action = std::move(running->pending_);
  running->pending_ = nullptr;
  if (action)
    action();
}

void ScreenshotTour::later(std::function<void()> action) {
  pending_ = std::move(action);
  SetTimer(nullptr, 0, 0, &ScreenshotTour::RunLater);
}

// True means a picture was taken just now; callers read false as leave to go on to the next step.
// The name counts as used whether or not the file could be written.
bool ScreenshotTour::shoot(HWND window, const std::string& name) {
  if (window == nullptr || saved_.contains(name))
    return false;
  saved_.insert(name);
  SaveWindowPicture(window, folder_ + L"\\" + ToWide(name) + L".bmp");
  reportClipped(window, name);
  return true;
}

void ScreenshotTour::reportClipped(HWND window, const std::string& name) {
  Captions captions;
  EnumChildWindows(window, CollectControl, reinterpret_cast<LPARAM>(&captions));
  std::map<HWND, std::wstring> figures;
  // A message box matches no form, so its texts are taken straight from its windows.
  for (const Form* form : toolkit_.formsWithWindows()) {
    if (toolkit_.window(*form) == window)
      CollectFigures(toolkit_, *form, *form, figures);
  }
  std::ofstream report(std::filesystem::path(folder_) / L"clipped.txt", std::ios::app);
  for (const HWND control : captions.controls) {
    const std::wstring type = ClassOf(control);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    const auto figure = figures.find(control);
    // A static control that is not left, right or centre aligned is taken for a picture and
    // skipped, unless it is a known figure.
    const bool picture = lstrcmpiW(type.c_str(), L"Static") == 0 && figure == figures.end() &&
                         (style & SS_TYPEMASK) != SS_LEFT && (style & SS_TYPEMASK) != SS_RIGHT &&
                         (style & SS_TYPEMASK) != SS_CENTER;
    const bool caption =
        lstrcmpiW(type.c_str(), L"Static") == 0 || lstrcmpiW(type.c_str(), L"Button") == 0;
    if (!caption || picture || !IsWindowVisible(control))
      continue;
    const std::wstring text = figure != figures.end() ? figure->second : TextOf(control);
    if (!text.empty() && Clipped(control, text))
      report << name << ": \"" << FromWide(text) << "\" does not fit\n";
  }
}

Form* ScreenshotTour::visibleForm(const char* name) const {
  for (Form* form : toolkit_.formsWithWindows()) {
    if (form->name() == name && form->visible() && IsWindowVisible(toolkit_.window(*form)))
      return form;
  }
  return nullptr;
}

// Counts the form's direct picture boxes that have no picture, in child order, and returns the
// index of the first visible one: if the third is showing, the result is 2. With none visible it
// is -1.
int ScreenshotTour::visiblePage(const Form& main) {
  int page = 0;
  for (const Control* control : main.children()) {
    if (control->kind() != ControlKind::PictureBox ||
        !static_cast<const PictureBox*>(control)->picture().empty()) {
      continue;
    }
    if (control->visible())
      return page;
    ++page;
  }
  return -1;
}

void ScreenshotTour::tick() {
  if (pending_)
    return;
  // Runs again inside the program's own nested loops (message boxes, the piece writer).
  BoxSearch box;
  // Boxes are handled before any form, because a modal box keeps the forms behind it from taking
  // input.
  EnumThreadWindows(GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&box));
  if (box.found != nullptr) {
    // The first tick that sees a box pictures it, a later one answers it.
    if (!shotBoxes_.contains(box.found)) {
      shotBoxes_.insert(box.found);
      shoot(box.found, "messagebox-" + std::to_string(++messages_));
      return;
    }
    const HWND answer = box.found;
    later([answer] {
      // The high word tells whether the dialog has a default button and the low word holds its id;
      // without one, OK is sent. Posting returns at once and leaves the closing to the box's own
      // loop.
      const LRESULT defaultId = SendMessageW(answer, DM_GETDEFID, 0, 0);
      const WORD id = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : WORD{IDOK};
      PostMessageW(answer, WM_COMMAND, id, 0);
    });
    return;
  }

  if (Form* welcome = visibleForm("frmWelcome")) {
    if (!shoot(toolkit_.window(*welcome), "frmWelcome"))
      later([welcome] { Click(*welcome, "cmdCancel"); });
    return;
  }

  if (Form* quick = visibleForm("frmDnDST")) {
    const HWND window = toolkit_.window(*quick);
    if (shoot(window, "frmDnDST"))
      return;
    auto* direct = dynamic_cast<OptionButton*>(quick->find("optDirect"));
    // The steps take separate ticks: picture the form, select optDirect if it is not yet selected,
    // picture it again, then choose optCustom and confirm.
    if (direct != nullptr && !direct->value() && !saved_.contains("frmDnDST-direct")) {
      later([direct] { direct->personClick(); });
      return;
    }
    if (shoot(window, "frmDnDST-direct"))
      return;
    later([quick] {
      Click(*quick, "optCustom");
      Click(*quick, "cmdOkay");
    });
    return;
  }

  Form* main = visibleForm("frmMain");
  if (main == nullptr)
    return;
  const HWND window = toolkit_.window(*main);
  const int page = visiblePage(*main);
  // When started with a command line, the tour presses nothing on the main form: it pictures each
  // page it finds and ends the program once a page is seen again.
  if (!toolkit_.program().commandLine().empty()) {
    if (!shoot(window, "frmMain-after-quick-split-page" + std::to_string(page)))
      later([this] { toolkit_.endProgram(); });
    return;
  }
  if (page == 6) {
    const auto* done = dynamic_cast<Label*>(main->find("lblDone"));
    // While this caption stands, the tour only waits; the picture is saved on the first such tick.
    if (done != nullptr && done->caption() == "Please wait...") {
      shoot(window, "frmMain-page6-writing");
      return;
    }
    if (!shoot(window, "frmMain-page6"))
      later([this] { toolkit_.endProgram(); });
    return;
  }
  if (shoot(window, "frmMain-page" + std::to_string(page)))
    return;
  if (page == 1) {
    auto* name = dynamic_cast<TextBox*>(main->find("txtFTSName"));
    if (name == nullptr)
      return;
    // First a name that does not exist, for the error box; then the real file.
    name->setText(triedMissingFile_ ? file_ : file_ + ".missing");
    triedMissingFile_ = true;
  }
  // If the button cannot be reached yet, the click does nothing and a later tick queues it again.
  later([main] { Click(*main, "cmdNext"); });
}

}  // namespace parvex::win32
