// The wizard driven as a person drives it: whole runs, the error endings and the Back paths.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <vector>

#include "support/HostNames.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

using WS = WizardState;
namespace fs = std::filesystem;

// Message box style that the error endings in this suite are expected to use: a lone OK button
// with the exclamation icon.
constexpr int kErrorBox = msgbox::kOkOnly | msgbox::kExclamation;

// Both arguments go into the text as given, so the caller supplies any quotes and the " + "
// between pieces. The "Finished writing" line has msie301.zip built in, so the helper fits only
// runs with that output name. Lines are joined by CR LF, with none after PAUSE.
std::string ExpectedBatch(const std::string& pieces, const std::string& target) {
  return "@Echo off\r\nEcho Created with Parvex.\r\nEcho.\r\nEcho Reading source files...\r\n"
         "copy /b " +
         pieces + " " + target + "\r\nEcho.\r\nEcho Finished writing msie301.zip\r\nPAUSE";
}

TEST_F(WizardTest, AWholeRunSplitsTheFileAndRestartClearsTheNames) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  ExpectState(main(), WS::Welcome);
  EXPECT_EQ(main().lblWelcome.caption().substr(0, 22), "This wizard will guide");

  Next();
  ExpectState(main(), WS::FileToSplit, false);
  // An empty name keeps Next disabled. Typing is enough to enable it and to carry the path into
  // the job, with no click in between.
  person::Type(main().txtFTSName, source);
  ExpectState(main(), WS::FileToSplit, true);
  EXPECT_EQ(job().SourcePath, source);

  Next();
  ExpectState(main(), WS::PieceSize);
  EXPECT_EQ(main().lblFilename.text(), source);
  EXPECT_EQ(main().lblFilesize.caption(), "3000000");
  EXPECT_EQ(main().txtExact.text(), "1457664");
  // 3000000 bytes in pieces of 1457664 give two full pieces, 2915328 bytes together, and a last
  // one of 84672. So the page shows 3 pieces, 2 of them full.
  EXPECT_EQ(main().lblNumber.caption(), "3");
  EXPECT_EQ(main().lblNumb_1.caption(), "2");
  EXPECT_EQ(main().lblAllsize.caption(), "1457664");
  EXPECT_EQ(main().lblLastsize.caption(), "84672");
  EXPECT_TRUE(main().lblLastsize.visible());

  Next();
  ExpectState(main(), WS::OutputName);
  EXPECT_EQ(main().txtFTSScript.text(), source);

  Next();
  ExpectState(main(), WS::Recombining);
  // The base path keeps its trailing dot, so a piece number or BAT can be appended directly. The
  // summary shows XXX in that place.
  EXPECT_EQ(job().BasePath, folder / "msie301.");
  EXPECT_TRUE(main().optDOS.enabled());
  EXPECT_TRUE(main().optWin95.value());

  Next();
  ExpectState(main(), WS::Summary);
  EXPECT_EQ(main().lblFinishFTS.text(), source);
  EXPECT_EQ(main().lblFinishNumbFiles.caption(), "3");
  EXPECT_EQ(main().lblFinishNum_1.caption(), "2");
  EXPECT_EQ(main().lblFinishAllsize.caption(), "1457664");
  EXPECT_EQ(main().lblFinishLastSize.caption(), "84672");
  EXPECT_EQ(main().lblFinishName.text(), folder / "msie301.XXX");
  // Walking to the summary must leave no msie301.000 in the folder and must not keep the source
  // open. The split itself starts with the next click.
  EXPECT_FALSE(fs::exists(folder / "msie301.000"));
  EXPECT_FALSE(disk.IsOpen(FileNumber::One));

  bool checkedWhileSplitting = false;
  // The splitting page exists only while Next is still working, so it is looked at from a callback
  // at the 20th yield from here. The flag is checked afterwards because a callback that never ran
  // would otherwise let its expectations pass unnoticed.
  toolkit.atYield(toolkit.yieldCount() + 20, [&] {
    ExpectState(main(), WS::Splitting);
    EXPECT_EQ(main().mousePointer(), kPointerHourglass);
    EXPECT_FALSE(main().lblDisplay(13).visible());
    checkedWhileSplitting = true;
  });
  Next();
  EXPECT_TRUE(checkedWhileSplitting);
  ExpectState(main(), WS::Done);
  EXPECT_TRUE(main().lblDisplay(13).visible());
  EXPECT_EQ(main().mousePointer(), kPointerDefault);
  // Joined in number order, the pieces must give back the source byte for byte, which is what the
  // batch file's copy /b does.
  EXPECT_EQ(ReadFile(folder / "msie301.001") + ReadFile(folder / "msie301.002") +
                ReadFile(folder / "msie301.003"),
            ReadFile(source));
  EXPECT_EQ(
      ReadFile(folder / "msie301.BAT"),
      ExpectedBatch("\"msie301.001\" + \"msie301.002\" + \"msie301.003\"", "\"msie301.zip\""));

  Next();  // Restart
  ExpectState(main(), WS::Welcome);
  EXPECT_EQ(main().txtFTSName.text(), "");
  EXPECT_EQ(main().txtFTSScript.text(), "");
  EXPECT_EQ(job().SourcePath, "");
  EXPECT_EQ(job().OutputName, "");
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
}

// Same split as the whole run, but with the MS-DOS option chosen on the recombining page. Only the
// quotes around the names may differ in the batch file.
TEST_F(WizardTest, TheMsDosFormWritesBareNames) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  ToPieceSizePage(source);
  Next();
  Next();
  person::Click(main().optDOS);
  Next();
  Next();
  EXPECT_EQ(ReadFile(folder / "msie301.BAT"),
            ExpectedBatch("msie301.001 + msie301.002 + msie301.003", "msie301.zip"));
}

TEST_F(WizardTest, AFileThatDoesNotExistSendsThePersonBackToPageOne) {
  const std::string missing = folder / "missing.zip";
  Start();
  // The box opens and is answered while Next is still being handled, so it has to be scripted
  // before the click. A \r separates the error from the advice.
  toolkit.expectMessage("Error 53: File not found\rPlease choose a different file.", kErrorBox);
  ToPieceSizePage(missing);
  ExpectState(main(), WS::FileToSplit);
  EXPECT_EQ(main().txtFTSName.text(), missing);
  // Trying to open a missing source must not create an empty file under its name.
  EXPECT_FALSE(fs::exists(missing));
  // Zero pending messages means the scripted box really was shown; a wizard that went back
  // silently would leave it waiting.
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
}

// A refused file leaves the wizard on the file page, so one run serves all cases: each turn
// selects the old path, types the next one over it and presses Next again.
TEST_F(WizardTest, FilesThatCannotBeSplitFailOnPageTwo) {
  const std::string huge = folder / "huge.bin";
  WriteFile(huge, "");
  fs::resize_file(huge, 2147483648ull);  // sparse: one byte more than a size can hold
  struct Case {
    std::string path;
    std::string message;
    // Cases that leave this out get the usual advice; only the overflow case replaces it with the
    // size limit.
    std::string explanation = "Please choose a different file.";
  };
  std::vector<Case> cases = {
      {folder.path(), "Error 75: Path/File access error"},
      {kNullDevice, "Error 75: Path/File access error"},
      {huge, "Error 6: Overflow",
       "The largest file that can be split has 2147483647 bytes; this one is larger."},
      {folder / "no/such/folder.zip", "Error 76: Path not found"},
  };
#ifndef _WIN32
  // Windows has no FIFOs in its file system.
  const std::string fifo = folder / "pipe";
  // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait forever. The
  // case therefore also shows that the wizard gives an error instead of hanging.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({fifo, "Error 75: Path/File access error"});
#endif
  Start();
  Next();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path);
    person::SelectAll(main().txtFTSName);
    person::Type(main().txtFTSName, test.path);
    toolkit.expectMessage(test.message + "\r" + test.explanation, kErrorBox);
    Next();
    ExpectState(main(), WS::FileToSplit);
  }
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
}

// The output folder does not exist, yet the output and recombining pages accept the name. The
// failure appears only on entering the summary, which must then be hidden again.
TEST_F(WizardTest, APageFiveFailureGoesBackToTheRecombiningPage) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  ToPieceSizePage(source);
  Next();
  person::SelectAll(main().txtFTSScript);
  person::Type(main().txtFTSScript, folder / "gone/out.zip");
  Next();
  toolkit.expectMessage("Error 76: Path not found\rPlease choose a different file.", kErrorBox);
  Next();
  ExpectState(main(), WS::Recombining);
  EXPECT_FALSE(main().picFinish.visible());
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
}

// The proposed output name is the source itself, so backup.001 gives the base "backup." and the
// first piece would land on the source.
TEST_F(WizardTest, SplittingAPieceOfItselfIsRefusedBeforeAnythingIsWritten) {
  const std::string source = MakeSource("backup.001", 3000000);
  const std::string before = ReadFile(source);
  Start();
  ToPieceSizePage(source);
  Next();
  Next();
  toolkit.expectMessage(
      "Error 58: File already exists\rbackup.001 would be written over the file "
      "to split, which is the same file; choose a different output name or "
      "folder.",
      kErrorBox);
  Next();
  ExpectState(main(), WS::Recombining);
  EXPECT_EQ(ReadFile(source), before);
  // One entry in the folder means the source alone: no piece, batch file or leftover was written
  // before the refusal.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(WizardTest, FinishOnAFileThatVanishedReportsItAndStaysOnTheSummary) {
  const std::string source = MakeSource("msie301.zip", 100000);
  Start();
  ToPieceSizePage(source);
  person::Click(main().optExact);
  person::SelectAll(main().txtExact);
  // 100000 bytes in pieces of 40000 give 40000, 40000 and 20000, hence the size expected of piece
  // 003 at the end.
  person::Type(main().txtExact, "40000");
  Next();
  Next();
  Next();
  // Moved only once the summary is showing, so the earlier pages have all seen the file and Finish
  // is the first step to miss it.
  fs::rename(source, folder / "elsewhere");
  toolkit.expectMessage("Error 53: File not found\rPlease choose a different file.", kErrorBox);
  Next();
  ExpectState(main(), WS::Summary);
  EXPECT_EQ(main().mousePointer(), kPointerDefault);

  // With the file back in place the same button succeeds, so the failed attempt must leave the job
  // usable without going through the earlier pages again.
  fs::rename(folder / "elsewhere", source);
  Next();
  ExpectState(main(), WS::Done);
  EXPECT_EQ(ReadFile(folder / "msie301.003").size(), 20000u);
}

TEST_F(WizardTest, BackStepsKeepWhatTheyShouldAndEntriesRedoTheirWork) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  Next();
  Back();
  ExpectState(main(), WS::Welcome);  // Next enabled although no file is named

  // The helper walks from the welcome page, which is why the run has to be back there first.
  ToPieceSizePage(source);
  person::SelectAll(main().txtExact);
  person::Type(main().txtExact, "1000000");
  Next();
  person::SelectAll(main().txtFTSScript);
  person::Type(main().txtFTSScript, folder / "longfilename.zip");
  Back();
  ExpectState(main(), WS::PieceSize);
  EXPECT_EQ(main().txtExact.text(), "1000000");  // going back keeps the plan
  Back();
  ExpectState(main(), WS::FileToSplit);
  EXPECT_TRUE(disk.IsOpen(FileNumber::One));  // and keeps the file open

  Next();  // page 2 again: the custom size is lost, the option stays
  EXPECT_EQ(main().txtExact.text(), "1457664");
  EXPECT_TRUE(main().optExact.value());
  Next();
  EXPECT_EQ(main().txtFTSScript.text(), source);  // page 3 proposes the file to split again

  person::SelectAll(main().txtFTSScript);
  person::Type(main().txtFTSScript, folder / "longfilename.zip");
  Next();
  // "longfilename" has 12 characters, more than the 8 an MS-DOS name allows; "short" fits, so the
  // option comes back further down.
  EXPECT_FALSE(main().optDOS.enabled());
  EXPECT_TRUE(main().optWin95.value());
  Back();
  ExpectState(main(), WS::OutputName);
  person::SelectAll(main().txtFTSScript);
  person::Type(main().txtFTSScript, folder / "short.zip");
  Next();
  EXPECT_EQ(job().BasePath, folder / "short.");
  EXPECT_TRUE(main().optDOS.enabled());
  EXPECT_TRUE(main().optWin95.value());  // enabled again, not selected again

  Next();
  Back();
  ExpectState(main(), WS::Recombining);
}

TEST_F(WizardTest, EnterPressesNextAndEscapeEndsTheProgram) {
  Start();
  person::PressEnter(main());
  ExpectState(main(), WS::FileToSplit, false);
  person::PressEnter(main());  // disabled: nothing happens
  ExpectState(main(), WS::FileToSplit, false);
  // The headless platform reports the end of the program as an exception, so a key that did
  // nothing would fail here.
  EXPECT_THROW(person::PressEscape(main()), headless::ProgramEnded);
}

TEST_F(WizardTest, CloseAfterDoneAndTheCloseBoxEndTheProgram) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  ToPieceSizePage(source);
  // Four clicks lead from the piece size page through output name, recombining and summary to the
  // finished split.
  for (int page = 3; page <= 6; ++page)
    Next();
  ExpectState(main(), WS::Done);
  EXPECT_THROW(person::Click(main().cmdCancel), headless::ProgramEnded);
  EXPECT_TRUE(fs::exists(folder / "msie301.BAT")) << "what was written stays";

  // The program has ended, so the window's close box needs a new run.
  Start();
  EXPECT_THROW(person::CloseWindow(main()), headless::ProgramEnded);
}

TEST_F(WizardTest, NextFollowsTheFieldsAndThePlanOnEveryWayBack) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  ToPieceSizePage(source);
  person::SelectAll(main().txtExact);
  // A size of 0 allows no plan: the count reads "No" and Next is disabled. That state belongs to
  // this page and must not follow the person back.
  person::Type(main().txtExact, "0");
  EXPECT_EQ(main().lblNumber.caption(), "No");
  ExpectState(main(), WS::PieceSize, false);
  Back();  // the name is still there: Next goes on again
  ExpectState(main(), WS::FileToSplit, true);

  // Entering the size page again restores the default size, so the 0 is gone and the second Next
  // can go through.
  Next();
  Next();
  ExpectState(main(), WS::OutputName, true);
  person::SelectAll(main().txtFTSScript);
  person::PressDelete(main().txtFTSScript);
  ExpectState(main(), WS::OutputName, false);
  // Deleting the text must also clear the name in the job, or a stale name would outlive the empty
  // field.
  EXPECT_EQ(job().OutputName, "");
  person::Type(main().txtFTSScript, "o");
  ExpectState(main(), WS::OutputName, true);
}

// Here MS-DOS is already selected when the long name rules it out. A disabled option must not stay
// selected, so both selection and focus have to move to the Windows form.
TEST_F(WizardTest, APageFourThatRulesOutMsDosSelectsTheWindowsForm) {
  const std::string source = MakeSource("msie301.zip", 3000000);
  Start();
  ToPieceSizePage(source);
  Next();
  Next();
  person::Click(main().optDOS);
  Back();
  person::SelectAll(main().txtFTSScript);
  person::Type(main().txtFTSScript, folder / "longfilename.zip");
  Next();
  EXPECT_FALSE(main().optDOS.enabled());
  EXPECT_FALSE(main().optDOS.value());
  EXPECT_TRUE(main().optWin95.value());
  EXPECT_EQ(main().focused(), &main().optWin95);
}

// Checks both sides of the limit: pieces are numbered with three digits, so 999 still fits an
// MS-DOS extension and 1000 would need a fourth.
TEST_F(WizardTest, TheMsDosFormIsOfferedForFewerThanAThousandPieces) {
  for (const int pieces : {999, 1000}) {
    SCOPED_TRACE(pieces);
    Start();
    // A name of its own each time: the run before still holds its source open.
    ToPieceSizePage(MakeSource("msie" + std::to_string(pieces) + ".zip", pieces));
    // With one byte per piece, the file's size in bytes is also its number of pieces.
    person::SelectAll(main().txtExact);
    person::Type(main().txtExact, "1");
    EXPECT_EQ(main().lblNumber.caption(), std::to_string(pieces));
    Next();
    Next();
    ExpectState(main(), WS::Recombining);
    EXPECT_EQ(main().optDOS.enabled(), pieces < 1000);
  }
}

}  // namespace
}  // namespace parvex::testing
