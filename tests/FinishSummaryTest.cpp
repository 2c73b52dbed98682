// The summary page's figures, with the last-piece line hidden when every piece is full.
#include <gtest/gtest.h>

#include <string>

#include "support/Wizard.h"

namespace parvex::testing {
namespace {

using FinishSummaryTest = WizardTest;

// The source is 3 * 65534 = 196602 bytes. Pieces of 65535 give two full ones, 131070 bytes, and a
// last one of 65532; 98301 divides it evenly into two.
TEST_F(FinishSummaryTest, EveryPieceFullHidesTheLastLineAndCountsAllPiecesAsFull) {
  const std::string source = MakeSource("msie301.zip", 3 * 65534);
  const struct {
    const char* pieceSize;
    const char* count;
    const char* fullPieces;
    const char* lastSize;  // nullptr when the last-piece line is hidden
  } cases[] = {
      {"65534", "3", "3", nullptr},
      {"65535", "3", "2", "65532"},
      {"98301", "2", "2", nullptr},
      {"65534", "3", "3", nullptr},
  };
  Start();
  ToPieceSizePage(source);
  person::Click(main().optExact);
  // All rows share one wizard run, so the last-piece line must come back after being hidden and
  // hide again after being shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pieceSize);
    // Selecting first makes the typed size replace the previous row's.
    person::SelectAll(main().txtExact);
    person::Type(main().txtExact, c.pieceSize);
    Next();
    Next();
    Next();
    ExpectState(main(), WizardState::Summary);

    EXPECT_EQ(main().lblFinishNumbFiles.caption(), c.count);
    EXPECT_EQ(main().lblFinishNum_1.caption(), c.fullPieces);
    EXPECT_EQ(main().lblFinishAllsize.caption(), c.pieceSize);
    const bool lastLine = c.lastSize != nullptr;
    // The figure and its two labels have to appear and disappear together.
    EXPECT_EQ(main().lblFinishLastSize.visible(), lastLine);
    EXPECT_EQ(main().lblDisplay(0).visible(), lastLine);
    EXPECT_EQ(main().lblDisplay(21).visible(), lastLine);
    if (lastLine) {
      EXPECT_EQ(main().lblFinishLastSize.caption(), c.lastSize);
    }
    Back();
    Back();
    Back();
    ExpectState(main(), WizardState::PieceSize);
  }
}

}  // namespace
}  // namespace parvex::testing
