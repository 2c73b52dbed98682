#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/Geometry.h"
#include "platform/win32/window/Metrics.h"

namespace parvex {
class Container;
class Control;
}  // namespace parvex

namespace parvex::win32 {

class WindowToolkit;

// How the window system frames a form: its window styles and whether it has a title bar.
struct FrameStyle {
  DWORD style = 0;
  DWORD exStyle = 0;
  bool titleBar = false;
};
FrameStyle FrameStyleOf(const Form& form);

// Registers the window classes of forms and page panels once per process.
void RegisterWindowClasses(HINSTANCE instance, HICON icon);

// The top-level window of one model Form, with the system's own control for each of its
// controls. It is built when the form is first shown and then kept equal to the model through
// the viewUpdate hooks; what a person does to a control becomes a model call, so the model's
// events decide everything. Enter, Esc, Tab and access keys go through the dialog manager.
class FormWindow {
 public:
  FormWindow(Form& form, WindowToolkit& toolkit, HWND owner);
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND handle() const { return window_; }
  // Null once the form has unloaded.
  Form* form() const { return form_; }
  // Drops every tie to the model: the form unloads, or is going away.
  void detach();

  // The window of a control, or null.
  HWND controlWindow(const Control& control) const;
  void setOwner(HWND owner);
  // After each message: a focus that a person moved (Tab, a click, an access key) goes to the
  // model, and one the system moved by itself goes back where the model has it. `movedByKey`: a
  // key moved the focus.
  void noticeFocus(bool movedByKey);
  // An arrow key on an option button moves to the next option of its container and selects it;
  // false when the key is not that.
  bool moveInOptionGroup(WPARAM key);
  // Tab and Shift+Tab across a control raised over an earlier one go in the model's order, the
  // earlier control first; false when the key is not that.
  bool tabPastRaised(WPARAM key);
  void show();
  void hide();
  // Copies the bars' and captions' figures held back within the last frame into their windows.
  void showPulled();

  // The window procedures; public for the class registration.
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  struct View;

  LRESULT formMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // A person moved the window.
  void moved();
  // The window went to a screen of another resolution; the system suggests its new place.
  void dpiChanged(int dpi, const RECT& suggested);
  void build(Container& container, HWND parent);
  HWND create(View& view, HWND parent, bool startsGroup);
  void finishWindow(View& view);
  void raiseOverEarlier(const View& view, const std::vector<const View*>& siblings);
  // Names the boxes, drive lists and bars for a screen reader by the system's rule.
  void addNameLabels();
  // Puts each figure among the words of its line in the order a screen reader walks.
  void orderFigures();
  // Draws a figure's value as a plain static text would draw it; false for any other control.
  bool drawFigure(const DRAWITEMSTRUCT& item) const;
  void command(WPARAM wParam, LPARAM lParam);
  void mirrorForm();
  void mirror(View& view);
  // Only a bar's or a label's figures changed since the window last showed it.
  bool onlyFiguresChanged(const View& view) const;
  void mirrorKind(View& view);
  void mirrorCommon(View& view);
  void mirrorText(View& view);
  void mirrorDrives(View& view);
  // A drive came or went: the drive lists show the drives there are now.
  void refreshDriveLists();
  void placeWindow();
  RECT placeOf(const View& view) const;
  void relayout(int dpi);
  void loadLogo();
  void edited(View& view);
  void pushSelection(View& view);
  // Puts the keyboard focus where the model has it: on a control, or on the window itself.
  void applyFocus();
  static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR data);
  LRESULT editMessage(View& view, UINT message, WPARAM wParam, LPARAM lParam);
  View* viewOf(HWND window) const;

  Form* form_;
  WindowToolkit& toolkit_;
  HINSTANCE instance_;
  HWND window_ = nullptr;
  int dpi_ = 96;
  FrameStyle frame_;
  FontCache fonts_;
  HBITMAP logo_ = nullptr;
  SIZE logoSize_{};
  int defaultButtonId_ = 0;
  bool focusing_ = false;
  bool movingFromModel_ = false;
  std::vector<std::unique_ptr<View>> views_;
  std::map<HWND, View*> byWindow_;
  std::map<const Control*, View*> byControl_;
  // Controls raised over an earlier one they overlap, each with that earlier one.
  std::vector<std::pair<HWND, HWND>> raisedOver_;
  // Figures changed within a frame of the last ones shown: they wait for the frame's timer.
  std::vector<View*> pulled_;
  ULONGLONG lastPull_ = 0;
};

}  // namespace parvex::win32
