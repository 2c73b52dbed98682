// The two name fields and the Open and Save dialogs behind their Browse buttons.
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

TEST_F(WizardTest, TheFileFieldDrivesNextAndItsMirrorOnEveryKeystroke) {
  Start();
  Next();
  person::Type(main().txtFTSName, "ab");
  EXPECT_EQ(job().SourcePath, "ab");
  EXPECT_TRUE(main().cmdNext.enabled());
  person::Backspace(main().txtFTSName, 2);
  EXPECT_EQ(job().SourcePath, "");
  EXPECT_FALSE(main().cmdNext.enabled());
}

TEST_F(WizardTest, BrowseAsksTheDialogsWithTheirRecordsAndTakesTheChosenName) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  Next();
  toolkit.answerFileDialog("  " + source);
  person::Click(main().cmdFTSBrowse);
  EXPECT_EQ(main().txtFTSName.text(), source);  // leading blanks are dropped
  EXPECT_EQ(job().SourcePath, source);
  EXPECT_EQ(main().focused(), &main().txtFTSName) << "typing goes on in the name box";

  toolkit.answerFileDialog(std::nullopt);
  person::Click(main().cmdFTSBrowse);
  EXPECT_EQ(main().txtFTSName.text(), source);
  EXPECT_TRUE(main().cmdNext.enabled());
  EXPECT_EQ(main().focused(), &main().txtFTSName);

  Next();
  Next();
  const std::string chosen = folder / "msie301.zip";
  toolkit.answerFileDialog(chosen);
  person::Click(main().cmdFTSScriptbrowse);
  EXPECT_EQ(job().OutputName, chosen);  // extension and all

  toolkit.answerFileDialog(folder / std::string(260, 'x'));
  person::Click(main().cmdFTSScriptbrowse);  // too long for the buffer: nothing
  EXPECT_EQ(job().OutputName, chosen);
  EXPECT_EQ(main().focused(), &main().txtFTSScript);

  const auto& requests = toolkit.fileDialogRequests();
  ASSERT_EQ(requests.size(), 4u);
  struct Expected {
    const char* title;
    std::uint32_t flags;
    // The folder of the name in the box; no name stands for the first drive's root.
    std::string initialDir;
    // The name in the box, without its folder.
    std::string fileBuffer;
  };
  const std::string inFolder = folder.path() + "/";
  const Expected expected[] = {{"Open", 0x5804, "c:\\", ""},
                               {"Open", 0x5804, inFolder, "msie301.zip"},
                               {"Save", 0x8004, inFolder, "msie301.zip"},
                               {"Save", 0x8004, inFolder, "msie301.zip"}};
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(requests[i].title, expected[i].title);
    EXPECT_EQ(requests[i].flags, expected[i].flags);
    EXPECT_EQ(requests[i].owner, &main());
    EXPECT_EQ(requests[i].initialDir, expected[i].initialDir);
    EXPECT_EQ(requests[i].maxFile, 255);
    EXPECT_EQ(requests[i].fileBuffer, expected[i].fileBuffer);
    ASSERT_EQ(requests[i].filters.size(), 1u);
    EXPECT_EQ(requests[i].filters[0].first, "All Files (*.*)");
    EXPECT_EQ(requests[i].filters[0].second, "*.*");
  }
}

}  // namespace
}  // namespace parvex::testing
