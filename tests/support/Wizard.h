#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Program.h"
#include "app/frmMain.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/Person.h"
#include "support/FaultyFileTable.h"
#include "support/HostFileTable.h"
#include "support/TempFolder.h"

namespace parvex::testing {

inline constexpr char kShowSplashKey[] = "Parvex/Current Version/ShowSplash";

// A whole program on the headless backend, with a temporary folder to split in.
class WizardTest : public ::testing::Test {
 protected:
  WizardTest();

  // Runs the start-up; the about box stays away unless a test stores another setting first.
  void Start(const std::string& commandLine = "");
  frmMain& main() { return program_->main(); }
  SplitJob& job() { return program_->session().job; }

  // A file of patterned bytes in the temporary folder.
  std::string MakeSource(const std::string& name, std::int64_t size);
  // From the welcome page to the piece-size page, the file named by typing it.
  void ToPieceSizePage(const std::string& path);
  // Clicks Next as a person does.
  void Next() { person::Click(main().cmdNext); }
  void Back() { person::Click(main().cmdBack); }

  headless::HeadlessToolkit toolkit;
  headless::HeadlessDesktop desktop;
  HostFileTable disk;
  FaultyFileTable files{disk};
  TempFolder folder;

 private:
  std::unique_ptr<Program> program_;
};

// The wizard's states between two steps.
enum class WizardState {
  Welcome,
  FileToSplit,
  PieceSize,
  OutputName,
  Recombining,
  Summary,
  Splitting,
  Done,
};

// Checks the panel on show and the three buttons against the state; Next's enabled state is given
// where it depends on the fields.
void ExpectState(frmMain& window, WizardState state, bool nextEnabled = true);

}  // namespace parvex::testing
