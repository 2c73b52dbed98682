#pragma once

#include <map>
#include <memory>

#include "app/MainWindowHost.h"
#include "app/WizardPage.h"
#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/ProgressBar.h"
#include "platform/TextBox.h"
#include "split/FileError.h"
#include "split/FirstDiskCheck.h"
#include "split/Session.h"
#include "split/SplitJob.h"

namespace parvex {

class frmDnDST;

// The entries of lblDisplay that the pages show and hide, by what they say.
namespace display {
inline constexpr int kFullFilesWillBe = 10;        // "file(s) will be", on the piece-size page
inline constexpr int kFullSizeBytes = 11;          // the "bytes." after their size
inline constexpr int kLastFileWillBe = 12;         // "And the last file will be"
inline constexpr int kLastSizeBytes = 31;          // the "bytes." after its size
inline constexpr int kSummaryLastFileWillBe = 21;  // the same two on the summary
inline constexpr int kSummaryLastSizeBytes = 0;
inline constexpr int kCopyTheFiles = 13;  // what to do with the pieces, once they are written
}  // namespace display

// The wizard's main window: a logo, seven stacked pages and four buttons. Its loading is the
// program's start-up.
class frmMain : public Form {
 public:
  explicit frmMain(Session& session);
  ~frmMain() override;

  // One step forward / back through the pages, with the entry or return actions of the page.
  void cmdNext_Click();
  void cmdBack_Click();
  // The direct-to-disk display of the piece-size page.
  void optDirect_Click();

  Session& session() { return session_; }
  SplitJob& job() { return session_.job; }
  Label& lblDisplay(int index) { return *lblDisplay_.at(index); }
  Line& fraLines(int index) { return *fraLines_.at(index); }
  // The panel of a page.
  PictureBox& Page(int index);

  // Direct-to-disk mode: the option is selected or the quick split chose disks.
  bool DirectToDisk() const;
  // The job as the engine takes it, with how the pieces go out worked out from the pages.
  SplitJob JobToSplit() const;
  // Shows the about box modally.
  void ShowAbout();

  // The quick-split dialog, once shown: hidden by Okay, it stays loaded until the program ends.
  std::unique_ptr<frmDnDST> quickSplitDialog;

  // The controls keep the names the form gave them (Label1, Option3): the window's layout and
  // behaviour are known by them, and the layout table and the tests find each control by it.

  // Window
  PictureBox picLogo;
  CommandButton cmdAbout;
  CommandButton cmdBack;
  CommandButton cmdNext;
  CommandButton cmdCancel;

  // The welcome page
  PictureBox picWelcome;
  Label lblWelcome;
  // The file-to-split page
  PictureBox picFTSName;
  TextBox txtFTSName;
  CommandButton cmdFTSBrowse;
  // The piece-size page
  PictureBox picFTSOptions;
  TextBox lblFilename;
  Label lblFilesize;
  OptionButton optDisk;
  OptionButton optExact;
  TextBox txtExact;
  Label lblExactbytes;
  OptionButton optDirect;
  DriveList drvDirect;
  Label lblNumber;
  Label lblNumb_1;
  Label lblAllsize;
  Label lblLastsize;
  // The output-name page
  PictureBox picFTSScript;
  TextBox txtFTSScript;
  CommandButton cmdFTSScriptbrowse;
  // The recombining page
  PictureBox picRecombining;
  Label Label1;
  Label Label3;
  OptionButton optWin95;
  OptionButton optDOS;
  Label Label4;
  OptionButton Option3;
  OptionButton Option4;
  OptionButton Option5;
  Label Label5;
  Label Label2;
  // The summary
  PictureBox picFinish;
  TextBox lblFinishFTS;
  Label lblFinishNumbFiles;
  Label lblFinishNum_1;
  Label lblFinishAllsize;
  Label lblFinishLastSize;
  TextBox lblFinishName;
  // The page shown while the pieces are written and after
  PictureBox picDONE;
  Label lblDone;
  Label lblStatus;
  ProgressBar prgCurrent;
  ProgressBar prgOverall;

 private:
  void Form_Load();
  void Layout();
  void AttachHandlers();
  Label& AddLabel(Container& parent, int index, Bounds bounds, std::string caption);
  void AddLine(Container& parent, int index, Bounds bounds);

  // Page entry actions of the Next step and their error ending.
  void EnterPage(int page);
  void EnterPieceSizePage();
  void EnterOutputNamePage();
  void EnterRecombiningPage();
  void EnterSummaryPage();
  void EnterDonePage();
  void Restart();
  void ReportPageFailure(const FileError& failure);
  void ReturnToPage(int page);
  // The control a page gives the focus when it is shown: its name box, its selected option,
  // Next on the welcome page, Finish on the summary, Close when the pieces are written.
  Control* FirstField(int page);
  void FocusPage();

  // Piece-size page.
  void optDisk_Click();
  void optExact_Click();
  void drvDirect_Change();
  void txtExact_Change();
  void txtExact_Click();
  void txtExact_KeyPress(int& keyAscii);
  void lblExactbytes_Click();
  void RefreshPlan();
  void FillFinishSummary();

  // Name fields and Browse buttons.
  void txtFTSName_Change();
  void txtFTSScript_Change();
  void cmdFTSBrowse_Click();
  void cmdFTSScriptbrowse_Click();

  // Next pressed by a person: also reports a failure of a step that no page guards.
  void NextButton_Click();
  void cmdCancel_Click();
  void cmdAbout_Click();
  // Ends a split that is being written: its pieces go, no batch file is written. A removal
  // that failed is told to the person, or, when the system ended the program, on stderr.
  [[noreturn]] void StopSplitting(bool personAsked);

  Session& session_;
  // What the engine tells and asks the person, through this window's controls.
  MainWindowHost host_;
  // The summary's checks yield while they list a large folder; Next and Back wait for them.
  bool checkingOutputs_ = false;
  // The piece writer runs: stopping asks first and takes its pieces away.
  bool splitting_ = false;
  // Lives as long as the window, for the handlers the toolkit keeps beyond it.
  std::shared_ptr<frmMain*> self_ = std::make_shared<frmMain*>(this);
  std::map<int, std::unique_ptr<Label>> lblDisplay_;
  std::map<int, std::unique_ptr<Line>> fraLines_;
};

}  // namespace parvex
