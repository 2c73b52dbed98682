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
    case kWelcomePage:
      return &cmdNext;
    case kFileToSplitPage:
      return &txtFTSName;
    case kPieceSizePage:
      return SelectedOf({&optDisk, &optExact, &optDirect});
    case kOutputNamePage:
      return &txtFTSScript;
    case kRecombiningPage:
      return SelectedOf({&optWin95, &optDOS});
    case kSummaryPage:
      return &cmdNext;
    case kDonePage:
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
