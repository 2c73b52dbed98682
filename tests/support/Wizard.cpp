/*
 * Drives the whole program on a headless desktop and checks how its wizard window looks in each
 * state. The constructor prepares settings and a drive, Start creates and starts the program, and
 * the page helpers then act on its main window, so Start has to come before them.
 */
#include "support/Wizard.h"

namespace parvex::testing {

WizardTest::WizardTest() {
  // Set before Start, so the program finds the splash screen turned off.
  desktop.settings.values()[kShowSplashKey] = "False";
  desktop.drives.addDrive(folder.path(), {});
}

void WizardTest::Start(const std::string& commandLine) {
  desktop.program.setCommandLine(commandLine);
  // A second Start replaces the program but keeps the desktop, its settings and the files.
  program_ = std::make_unique<Program>(desktop.services(toolkit), files);
  program_->Start();
}

std::string WizardTest::MakeSource(const std::string& name, std::int64_t size) {
  const std::string path = folder / name;
  WriteFile(path, PatternBytes(size));
  return path;
}

// The first Next leaves the welcome page, and the second leaves the name page once the path is
// typed.
void WizardTest::ToPieceSizePage(const std::string& path) {
  Next();
  person::Type(main().txtFTSName, path);
  Next();
}

void ExpectState(frmMain& window, WizardState state, bool nextEnabled) {
  // Done has no page of its own: it shares page 6, where the label's caption tells it from a
  // running split.
  const int page = state == WizardState::Done ? 6 : static_cast<int>(state);
  SCOPED_TRACE("page " + std::to_string(page));
  EXPECT_EQ(window.job().PageIndex, page);
  for (int index = 0; index <= 6; ++index) {
    EXPECT_EQ(window.page(index).visible(), index == page) << "panel of page " << index;
  }
  struct Button {
    CommandButton& button;
    const char* caption;
    bool visible;
    bool enabled;
  };
  const bool splitting = state == WizardState::Splitting;
  const char* next = state == WizardState::Summary || splitting ? "&Finish"
                     : state == WizardState::Done               ? "Restart"
                                                                : "&Next >";
  const Button buttons[] = {
      {window.cmdAbout, "&About", true, true},
      // Hidden on the welcome page, and enabled there for the next run.
      {window.cmdBack, "< &Back", page != 0, page != 6},
      {window.cmdNext, next, true, !splitting && nextEnabled},
      {window.cmdCancel, state == WizardState::Done ? "Close" : "Cancel", true, true},
  };
  for (const Button& expected : buttons) {
    SCOPED_TRACE(expected.button.name());
    EXPECT_EQ(expected.button.caption(), expected.caption);
    EXPECT_EQ(expected.button.visible(), expected.visible);
    EXPECT_EQ(expected.button.enabled(), expected.enabled);
  }
  if (page == 6) {
    EXPECT_EQ(window.lblDone.caption(), state == WizardState::Done ? "Done!" : "Please wait...");
  }
}

}  // namespace parvex::testing
