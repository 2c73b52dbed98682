// A split whose source changed, or whose set lost a piece, while it ran: the person is told, no
// batch file is written, and the summary page offers Finish again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "split/Naming.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

namespace fs = std::filesystem;
using UnfinishedSetWizardTest = WizardTest;
constexpr int kPageBox = msgbox::kOkOnly | msgbox::kExclamation;

TEST_F(UnfinishedSetWizardTest, IsReportedAndFinishAgainMakesTheWholeSet) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows holds the source and the piece being written open against writers and "
                  "removers, so neither change can happen while the split runs "
                  "(WindowsShareModesTest shows it)";
#endif
  const struct {
    const char* name;
    std::function<void(const std::string& source, const std::string& out)> change;
    std::string message;
    bool remeasure;  // the plan no longer fits the file: Finish alone refuses again
  } cases[] = {
      {"the source appended to",
       [](const std::string& source, const std::string&) {
         std::ofstream(source, std::ios::app) << "more";
       },
       "Error 75: Path/File access error\rThe file to split changed while it was being split, so "
       "the pieces do not make it up and no batch file was written; once nothing is changing it, "
       "go back to its name and split it again.",
       true},
      {"the output folder deleted and made again",
       [](const std::string&, const std::string& out) {
         fs::remove_all(out);
         fs::create_directory(out);
       },
       "Error 53: File not found\rmsie301.001 is gone, so the set of pieces is not whole and no "
       "batch file was written; press Finish to split again.",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = folder / c.name;
    fs::create_directory(out);
    const std::string source = MakeSource(std::string(c.name) + ".bin", 300000);
    // From the piece-size page to the summary: three pieces, to go into `out`.
    auto toSummary = [&] {
      person::Click(main().optExact);
      person::SelectAll(main().txtExact);
      person::Type(main().txtExact, "131072");
      Next();
      person::SelectAll(main().txtFTSScript);
      person::Type(main().txtFTSScript, out + "/msie301.zip");
      Next();
      Next();
      ExpectState(main(), WizardState::Summary);
    };
    Start();
    ToPieceSizePage(source);
    toSummary();
    toolkit.atYield(toolkit.yieldCount() + 30, [&] { c.change(source, out); });
    toolkit.expectMessage(c.message, kPageBox);

    Next();

    EXPECT_EQ(toolkit.pendingMessages(), 0u);
    ExpectState(main(), WizardState::Summary);
    EXPECT_EQ(main().mousePointer(), kPointerDefault);
    EXPECT_FALSE(fs::exists(out + "/msie301.BAT"));
    EXPECT_TRUE(fs::exists(out + "/msie301.003"));

    if (c.remeasure) {
      toolkit.expectMessage(c.message, kPageBox);
      Next();
      ExpectState(main(), WizardState::Summary);
      for (int page = 5; page > 1; --page)
        Back();
      Next();  // the piece-size page measures the file again
      toSummary();
    }
    Next();
    ExpectState(main(), WizardState::Done);
    EXPECT_TRUE(ReadFile(out + "/msie301.001") + ReadFile(out + "/msie301.002") +
                    ReadFile(out + "/msie301.003") ==
                ReadFile(source));
    EXPECT_TRUE(fs::exists(out + "/msie301.BAT"));
    person::Click(main().cmdNext);  // Restart, for the next case
  }
}

}  // namespace
}  // namespace parvex::testing
