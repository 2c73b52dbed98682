#include "support/Wizard.h"

namespace parvex::testing {

WizardTest::WizardTest() {
  toolkit.settings()[kShowSplashKey] = "False";
  toolkit.addDrive(folder.path(), {});
}

void WizardTest::Start(const std::string& commandLine) {
  toolkit.setCommandLine(commandLine);
  program_ = std::make_unique<Program>(toolkit, files);
  program_->Start();
}

std::string WizardTest::MakeSource(const std::string& name, std::int64_t size) {
  const std::string path = folder / name;
  WriteFile(path, PatternBytes(size));
  return path;
}

void WizardTest::ToPieceSizePage(const std::string& path) {
  Next();
  person::Type(main().txtFTSName, path);
  Next();
}

void ExpectState(frmMain& window, WizardState state, bool nextEnabled) {
  const int page = state == WizardState::Done ? 6 : static_cast<int>(state);
  SCOPED_TRACE("page " + std::to_string(page));
  EXPECT_EQ(window.job().PageIndex, page);
  for (int index = 0; index <= 6; ++index) {
    EXPECT_EQ(window.page(index).visible(), index == page) << "panel of page " << index;
  }
  EXPECT_EQ(window.cmdBack.visible(), page != 0);
  if (page != 0) {
    EXPECT_EQ(window.cmdBack.enabled(), page != 6);
  }
  const char* next = state == WizardState::Summary || state == WizardState::Splitting ? "&Finish"
                     : state == WizardState::Done                                     ? "Restart"
                                                                                      : "&Next >";
  EXPECT_EQ(window.cmdNext.caption(), next);
  EXPECT_EQ(window.cmdNext.enabled(), state != WizardState::Splitting && nextEnabled);
  EXPECT_EQ(window.cmdCancel.caption(), state == WizardState::Done ? "Close" : "Cancel");
  EXPECT_TRUE(window.cmdCancel.enabled());
  if (page == 6) {
    EXPECT_EQ(window.lblDone.caption(), state == WizardState::Done ? "Done!" : "Please wait...");
  }
}

}  // namespace parvex::testing
