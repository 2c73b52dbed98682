// Where the keyboard focus stands on each page, so that Enter and typing do what the person
// expects: typing goes into the page's field, and Enter presses Next.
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
    default:
      return nullptr;  // the summary and the progress page take no input
  }
}

void frmMain::FocusPage() {
  setFocus(FirstField(session_.job.PageIndex));
}

}  // namespace parvex
