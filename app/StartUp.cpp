// Start-up: the loading of the main window.
#include "app/CenterForm.h"
#include "app/QuickSplit.h"
#include "app/ShowSplash.h"
#include "app/frmMain.h"
#include "app/frmWelcome.h"

namespace parvex {

namespace {

constexpr int kReadOnlyBoxHeight = 255;

}  // namespace

void frmMain::Form_Load() {
  for (TextBox* box : {&lblFinishName, &lblFilename, &lblFinishFTS}) {
    box->setHeight(kReadOnlyBoxHeight);
  }
  CenterForm(*this);
  lblWelcome.setCaption(
      "This wizard will guide you through the process of splitting a file into smaller files.  "
      "There are several ways to recombine, including BAT files and a self-recombining EXE");
  if (ShowSplashAtStart(session_.settings, session_.program))
    ShowAbout();
  if (!session_.program.commandLine().empty())
    RunQuickSplit(*this);
  FocusPage();
}

void frmMain::ShowAbout() {
  ShowAboutBox(*this);
  // The box disabled the button under the focus, if a button had it: the page's own comes back.
  if (focused() == nullptr)
    FocusPage();
}

}  // namespace parvex
