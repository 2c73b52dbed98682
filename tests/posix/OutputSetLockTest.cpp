// Two programs at once: a run holds its output set from the summary to the end, and a second run
// for the same set, in another process, is refused on its summary page.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "split/Naming.h"
#include "split/OutputSetLock.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

constexpr int kPageBox = msgbox::kOkOnly | msgbox::kExclamation;

class OutputSetLockTest : public WizardTest {
 protected:
  // From the piece-size page to the summary, the pieces named after `output`.
  void FromPieceSizeToSummary(const std::string& output) {
    person::Click(main().optExact);
    person::SelectAll(main().txtExact);
    person::Type(main().txtExact, "65534");
    Next();
    ToSummaryWith(output);
  }
  // From the output-name page to the summary.
  void ToSummaryWith(const std::string& output) {
    person::SelectAll(main().txtFTSScript);
    person::Type(main().txtFTSScript, output);
    Next();
    Next();
  }
  // Back from the summary to the output-name page.
  void BackToOutputName() {
    Back();
    Back();
  }
};

std::string Refusal(const std::string& base) {
  return "Error 70: Permission denied\rAnother run of Parvex is writing " + base + ".001, " + base +
         ".002... and " + base +
         ".BAT in this folder; wait until it has finished, or choose a different output name.";
}

TEST_F(OutputSetLockTest, ASecondProcessForTheSameSetIsRefusedUntilTheFirstEnds) {
  const std::string source = MakeSource("data.zip", 200000);
  const std::string output = folder / "out.zip";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The other run: to its summary, then it waits there until it is killed.
    ::close(ready[0]);
    Start();
    ToPieceSizePage(source);
    FromPieceSizeToSummary(output);
    const char state = job().PageIndex == 5 ? 'y' : 'n';
    if (::write(ready[1], &state, 1) != 1)
      ::_exit(1);
    for (;;)
      ::pause();
  }
  ::close(ready[1]);
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(state, 'y') << "the other run did not reach its summary";

  Start();
  ToPieceSizePage(source);
  toolkit.expectMessage(Refusal("out"), kPageBox);
  FromPieceSizeToSummary(output);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  ExpectState(main(), WizardState::Recombining);

  // Other names, also "OUT" in another folder, are not the other run's set; "OUT" in this one is,
  // as FAT and NTFS name files.
  Back();
  ToSummaryWith(folder / "other.zip");
  ExpectState(main(), WizardState::Summary);
  BackToOutputName();
  std::filesystem::create_directory(folder / "sub");
  ToSummaryWith(folder / "sub/OUT.zip");
  ExpectState(main(), WizardState::Summary);
  BackToOutputName();
  toolkit.expectMessage(Refusal("OUT"), kPageBox);
  ToSummaryWith(folder / "OUT.zip");
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  ExpectState(main(), WizardState::Recombining);

  // A run that dies holds nothing.
  ASSERT_EQ(::kill(other, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  Back();
  ToSummaryWith(output);
  ExpectState(main(), WizardState::Summary);
  // Held while the summary is on show, by this run now; free again once the set is written.
  EXPECT_THROW(HoldOutputSet(disk, folder / "out."), FileError);
  Next();
  ExpectState(main(), WizardState::Done);
  EXPECT_EQ(toolkit.shownMessages().size(), 2u);  // the two refusals
  EXPECT_NE(HoldOutputSet(disk, folder / "out."), nullptr);
}

// The holds, in a runtime folder of the test's own: one while the summary is on show, none once
// the person goes back or ends the program there.
TEST_F(OutputSetLockTest, TheHoldEndsOnGoingBackAndWhenTheProgramEnds) {
  TempFolder runtime;
  const char* const before = std::getenv("XDG_RUNTIME_DIR");
  const std::string kept = before != nullptr ? before : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  const auto holds = [&] {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(runtime / "parvex"))
      ++count;
    return count;
  };
  Start();
  ToPieceSizePage(MakeSource("data.zip", 200000));
  FromPieceSizeToSummary(folder / "data.zip");
  ExpectState(main(), WizardState::Summary);
  EXPECT_EQ(holds(), 1u);
  EXPECT_THROW(HoldOutputSet(disk, folder / "data."), FileError);
  Back();
  EXPECT_EQ(holds(), 0u);
  EXPECT_NE(HoldOutputSet(disk, folder / "data."), nullptr);
  Next();
  ExpectState(main(), WizardState::Summary);
  EXPECT_EQ(holds(), 1u);
  EXPECT_THROW(person::Click(main().cmdCancel), headless::ProgramEnded);
  EXPECT_EQ(holds(), 0u);
  if (before != nullptr)
    ::setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace parvex::testing
