// The window stays live while the pieces are written: About pauses the writing, Cancel ends it.
#include <filesystem>

#include "app/frmWelcome.h"
#include "split/Naming.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

class LiveWindowWhileSplittingTest : public WizardTest {
 protected:
  // Stands on the summary page of a 3000000-byte file in 1457664-byte pieces.
  void ToSummary() {
    Start();
    ToPieceSizePage(source);
    Next();
    Next();
    Next();
  }
  std::string source = MakeSource("msie301.zip", 3000000);
};

TEST_F(LiveWindowWhileSplittingTest, AboutPausesTheWritingAndKeepsBackAndNextDisabled) {
  ToSummary();
  std::int64_t yieldsWhileOpen = -1;
  toolkit.atYield(toolkit.yieldCount() + 50, [&] { person::Click(main().cmdAbout); });
  toolkit.onModal("frmWelcome", [&](Form& shown) {
    const std::int64_t before = toolkit.yieldCount();
    EXPECT_FALSE(main().cmdCancel.enabled());
    person::Click(static_cast<frmWelcome&>(shown).cmdCancel);
    yieldsWhileOpen = toolkit.yieldCount() - before;
    EXPECT_FALSE(main().cmdBack.enabled());
    EXPECT_FALSE(main().cmdNext.enabled());
    EXPECT_TRUE(main().cmdCancel.enabled());
  });
  Next();
  EXPECT_EQ(yieldsWhileOpen, 0);
  ExpectState(main(), WizardState::Done);
  EXPECT_EQ(ReadFile(folder / "msie301.001") + ReadFile(folder / "msie301.002") +
                ReadFile(folder / "msie301.003"),
            ReadFile(source));
}

// The summary's look through a folder of old pieces yields; Next and Back pressed meanwhile start
// no step of their own.
TEST_F(LiveWindowWhileSplittingTest, NextAndBackWaitWhileTheSummaryListsALargeFolder) {
  const std::string many = MakeSource("many.bin", 3000);
  for (int n = 1; n <= 3000; ++n)
    WriteFile(PieceName(folder / "many.", n), "old");
  Start();
  ToPieceSizePage(many);
  person::SelectAll(main().txtExact);
  person::Type(main().txtExact, "1");
  Next();
  Next();
  int pressed = 0;
  toolkit.atYield(toolkit.yieldCount() + 1, [&] {
    person::Click(main().cmdNext);
    person::Click(main().cmdBack);
    ++pressed;
  });
  Next();
  EXPECT_EQ(pressed, 1);
  ExpectState(main(), WizardState::Summary);
  EXPECT_EQ(job().PageIndex, 5);
}

TEST_F(LiveWindowWhileSplittingTest, CancelEndsTheWritingAndKeepsThePiecesWritten) {
  ToSummary();
  // Piece 1 takes 45 chunks of two yields each; cancel early in piece 2.
  toolkit.atYield(toolkit.yieldCount() + 120, [&] { person::Click(main().cmdCancel); });
  EXPECT_THROW(Next(), headless::ProgramEnded);
  EXPECT_EQ(ReadFile(folder / "msie301.001"), ReadFile(source).substr(0, 1457664));
  EXPECT_TRUE(std::filesystem::exists(folder / "msie301.002"));
  EXPECT_FALSE(std::filesystem::exists(folder / "msie301.003"));
  EXPECT_FALSE(std::filesystem::exists(folder / "msie301.BAT"));
  EXPECT_FALSE(disk.IsOpen(FileNumber::One));
  EXPECT_FALSE(disk.IsOpen(FileNumber::Two));
}

}  // namespace
}  // namespace parvex::testing
