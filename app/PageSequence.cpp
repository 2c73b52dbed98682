// The wizard's page sequence: the Next and Back steps with the actions of each page.
#include <optional>

#include "app/frmMain.h"
#include "split/FileLength.h"
#include "split/Naming.h"
#include "split/OutputChecks.h"
#include "split/OutputSetLock.h"

namespace parvex {

namespace {

constexpr int kRestartPage = 7;
const char* const kChooseAnother = "Please choose a different file.";
const char* const kCannotSplit = "This file cannot be split.";

}  // namespace

void frmMain::cmdNext_Click() {
  SplitJob& job = session_.job;
  job.PageIndex += 1;
  cmdBack.setVisible(true);
  // Nested steps may move PageIndex; this step keeps the page it chose here.
  const int page = job.PageIndex;
  std::optional<FileError> failure;
  try {
    EnterPage(page);
  } catch (const FileError& error) {
    if (page != 2 && page != 5)
      throw;  // only pages 2 and 5 are guarded
    failure = error;
  }
  if (failure)
    ReportPageFailure(*failure);
  FocusPage();
}

void frmMain::EnterPage(int page) {
  switch (page) {
    case 1:
      picWelcome.setVisible(false);
      if (txtFTSName.text().empty())
        cmdNext.setEnabled(false);
      picFTSName.setVisible(true);
      break;
    case 2:
      EnterPage2();
      break;
    case 3:
      EnterPage3();
      break;
    case 4:
      EnterPage4();
      break;
    case 5:
      EnterPage5();
      break;
    case 6:
      EnterPage6();
      break;
    case kRestartPage:
      Restart();
      break;
    default:
      break;
  }
}

void frmMain::EnterPage2() {
  SplitJob& job = session_.job;
  picFTSName.setVisible(false);
  session_.files.Close(FileNumber::One);
  // Measured before opening, so that a name that does not exist creates nothing.
  job.FileSize = FileLength32(session_.files, job.SourcePath);
  session_.files.OpenForReading(FileNumber::One, job.SourcePath);
  lblFilename.setText(job.SourcePath);
  lblFilesize.setCaption(std::to_string(job.FileSize));
  optDisk_Click();
  txtExact_Change();
  // Coming back to direct-to-disk mode shows it as its option's click does, with the drive
  // list usable; that also enables Next.
  if (optDirect.value())
    optDirect_Click();
  picFTSOptions.setVisible(true);
}

void frmMain::EnterPage3() {
  picFTSOptions.setVisible(false);
  picFTSScript.setVisible(true);
  txtFTSScript.setText(session_.job.SourcePath);
  if (DirectToDisk())
    CheckFirstDisk(session_, *this);
  if (txtFTSScript.text().empty())
    cmdNext.setEnabled(false);
}

void frmMain::EnterPage4() {
  SplitJob& job = session_.job;
  picFTSScript.setVisible(false);
  picRecombining.setVisible(true);
  optDOS.setEnabled(true);
  job.BasePath = DeriveBasePath(job.OutputName);
  if (!MsDosFormAllowed(job.BasePath, job.SourcePath, job.PieceCount)) {
    optDOS.setEnabled(false);
    optWin95.select();
  }
}

void frmMain::EnterPage5() {
  SplitJob& job = session_.job;
  session_.files.CloseAll();
  picRecombining.setVisible(false);
  lblFinishFTS.setText(job.SourcePath);
  FillFinishSummary();
  lblFinishName.setText(NamePattern(job.BasePath));
  cmdNext.setCaption("&Finish");
  picFinish.setVisible(true);
  checkingOutputs_ = true;
  try {
    CheckOutputNames(session_, optDOS.value());
  } catch (...) {
    checkingOutputs_ = false;
    throw;
  }
  checkingOutputs_ = false;
  ProbeOutputLocation(session_, job.BasePath);
  *session_.outputHold = HoldOutputSet(session_.files, job.BasePath);
}

void frmMain::EnterPage6() {
  SplitJob& job = session_.job;
  picFinish.setVisible(false);
  cmdBack.setEnabled(false);
  cmdNext.setEnabled(false);
  lblDone.setCaption("Please wait...");
  lblDisplay(13).setVisible(false);
  picDONE.setVisible(true);
  splitting_ = true;
  const struct Finished {
    bool& splitting;
    ~Finished() { splitting = false; }
  } finished{splitting_};
  try {
    SplitFile(session_, splitWindow(), job.SourcePath, job.BasePath, job.PieceSize, job.PieceCount,
              job.LastPieceSize);
  } catch (const FileError&) {
    // The file to split could not be opened, or changed, or the set came out incomplete: stand
    // on the summary again, so that the person can go back or press Finish once more.
    job.PageIndex = 5;
    setMousePointer(kPointerDefault);
    picDONE.setVisible(false);
    picFinish.setVisible(true);
    cmdBack.setEnabled(true);
    cmdNext.setEnabled(true);
    FocusPage();
    throw;
  }
  session_.outputHold->reset();
  lblDisplay(13).setVisible(true);
  lblDone.setCaption("Done!");
  cmdNext.setCaption("Restart");
  cmdCancel.setCaption("Close");
  cmdNext.setEnabled(true);
}

void frmMain::Restart() {
  session_.job.PageIndex = 0;
  picDONE.setVisible(false);
  picWelcome.setVisible(true);
  txtFTSName.setText("");
  txtFTSScript.setText("");
  cmdBack.setVisible(false);
  cmdBack.setEnabled(true);
  cmdNext.setEnabled(true);
  cmdCancel.setCaption("Cancel");
  cmdNext.setCaption("&Next >");
}

void frmMain::ReportPageFailure(const FileError& failure) {
  const bool startedWithCommandLine = !session_.program.commandLine().empty();
  session_.ui.messageBox(
      FailureMessage(failure, startedWithCommandLine ? kCannotSplit : kChooseAnother),
      msgbox::kOkOnly | msgbox::kExclamation);
  if (startedWithCommandLine)
    session_.ui.endProgram();
  cmdBack_Click();
}

void frmMain::cmdBack_Click() {
  SplitJob& job = session_.job;
  job.PageIndex -= 1;
  if (job.PageIndex == 0)
    cmdBack.setVisible(false);
  ReturnToPage(job.PageIndex);
  FocusPage();
}

void frmMain::ReturnToPage(int page) {
  switch (page) {
    case 0:
      picFTSName.setVisible(false);
      picWelcome.setVisible(true);
      cmdNext.setEnabled(true);
      break;
    case 1:
      picFTSOptions.setVisible(false);
      picFTSName.setVisible(true);
      cmdNext.setEnabled(!txtFTSName.text().empty());
      break;
    case 2:
      picFTSOptions.setVisible(true);
      picFTSScript.setVisible(false);
      break;
    case 3:
      picRecombining.setVisible(false);
      if (!DirectToDisk())
        txtExact_Change();
      picFTSScript.setVisible(true);
      break;
    case 4:
      // The set may change on the pages before the summary.
      session_.outputHold->reset();
      picFinish.setVisible(false);
      picRecombining.setVisible(true);
      cmdNext.setCaption("&Next >");
      if (DirectToDisk())
        cmdBack_Click();
      break;
    default:
      break;
  }
}

void frmMain::NextButton_Click() {
  if (checkingOutputs_)
    return;
  try {
    cmdNext_Click();
  } catch (const FileError& failure) {
    // A step that no page guards failed: tell the person and keep the wizard running.
    session_.ui.messageBox(FailureMessage(failure, kChooseAnother),
                           msgbox::kOkOnly | msgbox::kExclamation);
  }
}

}  // namespace parvex
