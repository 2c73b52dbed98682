// Where the keyboard focus stands on each page, so that Enter and typing do what the person
// expects: typing goes into the page's field, Enter presses Next, Finish on the summary and
// Close once the pieces are written, so that a second Enter does not throw the result away.
#include "app/frmMain.h"

namespace parvex {

namespace {

OptionButton* SelectedOf(std::initializer_list<OptionButton*> group) {
  for (OptionButton* option : group) {
    if (option->value())
      return option;
  }
  return nullptr;
}

}  // namespace

Control* frmMain::FirstField(int page) {
  switch (page) {
    case 0:
      return &cmdNext;
    case 1:
      return &txtFTSName;
    case 2:
      return SelectedOf({&optDisk, &optExact, &optDirect});
    case 3:
      return &txtFTSScript;
    case 4:
      return SelectedOf({&optWin95, &optDOS});
    case 5:
      return &cmdNext;
    case 6:
      // While the pieces are written nothing has it, so that Enter and Space press nothing.
      return cmdNext.enabled() ? &cmdCancel : nullptr;
    default:
      return nullptr;
  }
}

void frmMain::FocusPage() {
  setFocus(FirstField(session_.job.PageIndex));
}

}  // namespace parvex
