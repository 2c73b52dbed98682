/*
 * Builds the wizard's main window, ties its controls to their handlers and ends a run. The
 * constructor creates the named controls, Layout adds the numbered captions and lines and sets the
 * starting state, and AttachHandlers connects the handlers last. Cancel, closing the window and an
 * end asked for by the system all depend on splitting_: while it is set they end the program
 * through StopSplitting, which removes the written pieces first, and the first two ask the person
 * before that.
 */
#include "app/frmMain.h"

#include <cstdio>
#include <stdexcept>

#include "app/frmDnDST.h"
#include "split/Naming.h"

namespace parvex {

namespace {

// The seven page panels share this one rectangle, so they lie on top of each other and the visible
// one is the current page.
constexpr Bounds kPagePlace{2040, 120, 4335, 3495};
const char* const kStopQuestion = "Stop splitting? The pieces written so far will be removed.";
// The largest number nine digits can spell, 999999999, stays below 2147483647, the top of a signed
// 32-bit integer; ten digits could pass it.
constexpr int kMaxPieceSizeDigits = 9;
// What a screen reader says before each figure of the plan, on page 2 and on the summary.
const char* const kFilesMade = "Files that will be made";
const char* const kFullFiles = "Files of the full size";
const char* const kFullSize = "Size of each of them in bytes";
const char* const kLastSize = "Size of the last file in bytes";

FontSpec BoldSansSerif() {
  FontSpec font;
  font.bold = true;
  return font;
}

}  // namespace

// Members are built in the order the header declares them, whatever the order of this list. A
// panel must therefore be declared before the controls that take it as their parent. session_ is
// declared after the controls, so the base class is given the parameter, not the member.
frmMain::frmMain(Session& session)
    : Form(session.ui, "frmMain", 6480, 4290),
      picLogo(*this, "picLogo", {120, 120, 1830, 3450}),
      cmdAbout(*this, "cmdAbout", {120, 3870, 1215, 315}, "&About"),
      cmdBack(*this, "cmdBack", {2620, 3870, 1215, 315}, "< &Back"),
      cmdNext(*this, "cmdNext", {3840, 3870, 1215, 315}, "&Next >"),
      cmdCancel(*this, "cmdCancel", {5160, 3870, 1215, 315}, "Cancel"),
      picWelcome(*this, "picWelcome", kPagePlace),
      lblWelcome(picWelcome, "lblWelcome", {0, 360, 4335, 3015}),
      picFTSName(*this, "picFTSName", kPagePlace),
      txtFTSName(picFTSName, "txtFTSName", {720, 720, 3615, 285}),
      cmdFTSBrowse(picFTSName, "cmdFTSBrowse", {3120, 1060, 1215, 315}, "Browse..."),
      picFTSOptions(*this, "picFTSOptions", kPagePlace),
      lblFilename(picFTSOptions, "lblFilename", {0, 0, 4335, 285}),
      lblFilesize(picFTSOptions, "lblFilesize", {200, 360, 1575, 255}),
      optDisk(picFTSOptions, "optDisk", {120, 1080, 3135, 285},
              "3\u00bd disk size.   1457664 bytes."),
      optExact(picFTSOptions, "optExact", {120, 1440, 1255, 285}, "No more than"),
      txtExact(picFTSOptions, "txtExact", {1400, 1415, 1340, 285}),
      lblExactbytes(picFTSOptions, "lblExactbytes", {2780, 1470, 615, 255}, "bytes."),
      optDirect(picFTSOptions, "optDirect", {120, 1800, 3135, 255}, "Directly to disks in"),
      drvDirect(picFTSOptions, "drvDirect", {1800, 1760, 2295, 315}),
      lblNumber(picFTSOptions, "lblNumber", {120, 2520, 900, 255}),
      lblNumb_1(picFTSOptions, "lblNumb_1", {120, 2880, 900, 255}),
      lblAllsize(picFTSOptions, "lblAllsize", {1965, 2880, 1335, 255}),
      lblLastsize(picFTSOptions, "lblLastsize", {1965, 3210, 1335, 255}),
      picFTSScript(*this, "picFTSScript", kPagePlace),
      txtFTSScript(picFTSScript, "txtFTSScript", {720, 1320, 3615, 285}),
      cmdFTSScriptbrowse(picFTSScript, "cmdFTSScriptbrowse", {3120, 1680, 1215, 315}, "Browse..."),
      picRecombining(*this, "picRecombining", kPagePlace),
      Label1(picRecombining, "Label1", {0, 0, 4335, 255}, "How will recombining be done?"),
      Label3(picRecombining, "Label3", {120, 360, 2295, 255}, "With a .BAT file for..."),
      optWin95(picRecombining, "optWin95", {480, 600, 3735, 195}, "Windows 95 or Windows NT 3.51+"),
      optDOS(picRecombining, "optDOS", {480, 840, 2895, 195}, "MS-DOS 5.0 or higher."),
      Label4(picRecombining, "Label4", {120, 1320, 1935, 255}, "Directly from disks..."),
      Option3(picRecombining, "Option3", {480, 1560, 2295, 255}, "with a .BAT file."),
      Option4(picRecombining, "Option4", {480, 1830, 2655, 195}, "with Parvex 2.0."),
      Option5(picRecombining, "Option5", {480, 2070, 3135, 195},
              "with an MS-DOS self-recombining .EXE."),
      Label5(picRecombining, "Label5", {120, 2400, 4215, 255},
             "       ^ These options are disabled intentionally!"),
      Label2(picRecombining, "Label2", {0, 2880, 4335, 495},
             "If you're not sure which OS you will recombine under, select MS-DOS.  MS-DOS "
             "will work under Windows 95 and NT."),
      picFinish(*this, "picFinish", kPagePlace),
      lblFinishFTS(picFinish, "lblFinishFTS", {0, 960, 4335, 285}),
      lblFinishNumbFiles(picFinish, "lblFinishNumbFiles", {0, 1320, 900, 255}),
      lblFinishNum_1(picFinish, "lblFinishNum_1", {0, 1680, 900, 255}),
      lblFinishAllsize(picFinish, "lblFinishAllsize", {1845, 1680, 1335, 255}),
      lblFinishLastSize(picFinish, "lblFinishLastSize", {1845, 2040, 1335, 255}),
      lblFinishName(picFinish, "lblFinishName", {0, 2640, 4335, 285}),
      picDONE(*this, "picDONE", kPagePlace),
      lblDone(picDONE, "lblDone", {0, 0, 975, 255}, "Please wait..."),
      lblStatus(picDONE, "lblStatus", {1080, 0, 2895, 255}, "file x of x"),
      prgCurrent(picDONE, "prgCurrent", {0, 600, 4335, 285}),
      prgOverall(picDONE, "prgOverall", {0, 1320, 4335, 285}),
      session_(session) {
  // Layout runs before the handlers are attached, so the captions, selections and drives it sets
  // cannot run a handler on a half-built window.
  Layout();
  AttachHandlers();
}

frmMain::~frmMain() = default;

// Creates a caption, keeps it in lblDisplay_ under its index and returns it for further settings.
// An index must be used once only: a second label under the same number would destroy the first
// and leave references to it dangling. The numbers have gaps, and lblDisplay throws for one that
// was not added here.
Label& frmMain::AddLabel(Container& parent, int index, Bounds bounds, std::string caption) {
  auto label = std::make_unique<Label>(parent, "lblDisplay(" + std::to_string(index) + ")", bounds,
                                       std::move(caption));
  // Taken before the move, which empties the local pointer; the label itself stays where it is, so
  // the reference remains good while the map holds it.
  Label& added = *label;
  lblDisplay_[index] = std::move(label);
  return added;
}

// Keeps the line under its index for fraLines(index); as with the labels, reusing an index would
// destroy the earlier line.
void frmMain::AddLine(Container& parent, int index, Bounds bounds) {
  fraLines_[index] =
      std::make_unique<Line>(parent, "fraLines(" + std::to_string(index) + ")", bounds);
}

void frmMain::Layout() {
  setCaption("Parvex 2.0");
  setDecoration({BorderStyle::FixedSingle, true, true, true, true});
  picLogo.setPicture("logo");
  AddLine(*this, 0, {-30, 3720, 6555, 45});
  // Nothing comes before the welcome page, so Back starts hidden.
  cmdBack.setVisible(false);
  cmdNext.setDefault();
  cmdCancel.setCancel();

  // Counting from 1 leaves page 0, the welcome page, as the only panel on show.
  for (int index = 1; index <= 6; ++index)
    page(index).setVisible(false);

  AddLabel(picWelcome, 15, {0, 0, 3135, 255}, "Welcome to Parvex 2.0").setFont(BoldSansSerif());

  AddLabel(picFTSName, 26, {0, 0, 4335, 615},
           "In the box below, type in the filename of the file you want to split (ex: "
           "c:\\downloads\\msie301.zip).  If you don't know the name of the file, click on "
           "Browse to look for it.");
  txtFTSName.setLabelledBy(AddLabel(picFTSName, 9, {0, 750, 735, 255}, "Filename:"));

  lblFilename.setReadOnly();
  lblFilename.setAccessibleWords("File to split");
  Label& is = AddLabel(picFTSOptions, 1, {0, 390, 135, 255}, "is");
  is.setAlignment(Alignment::Right);
  is.setTransparent();
  lblFilesize.setBoxed();
  lblFilesize.setAccessibleWords("File size in bytes");
  AddLabel(picFTSOptions, 20, {1815, 390, 615, 255}, "bytes.");
  AddLine(picFTSOptions, 2, {-30, 720, 4400, 30});
  AddLabel(picFTSOptions, 17, {0, 840, 3855, 255}, "What size do you want the pieces to be?");
  optDisk.setInitiallySelected();
  txtExact.setAlignment(Alignment::Right);
  txtExact.setMaxLength(kMaxPieceSizeDigits);
  // The box has no caption of its own; the option beside it, "No more than", names it, as
  // optDirect names the drive list below.
  txtExact.setLabelledBy(optExact);
  drvDirect.setDrives(session_.drives.drives());
  drvDirect.setDrive(session_.drives.currentDrive());
  // Disabled to match the starting choice, which is optDisk and not optDirect.
  drvDirect.setEnabled(false);
  drvDirect.setLabelledBy(optDirect);
  AddLine(picFTSOptions, 1, {-30, 2170, 4400, 30});
  AddLabel(picFTSOptions, 18, {0, 2280, 2775, 255}, "Details about the splitting:")
      .setTransparent();
  lblNumber.setBoxed();
  lblNumber.setAccessibleWords(kFilesMade);
  AddLabel(picFTSOptions, 8, {1080, 2550, 1335, 255}, "files will be made.");
  lblNumb_1.setBoxed();
  lblNumb_1.setAccessibleWords(kFullFiles);
  // Labels 10, 11, 12 and 31 on this page, 21 and 0 on the summary and 13 on the last page also
  // have constants in namespace display. A number changed here must change there too, or the pages
  // would show and hide the wrong caption.
  AddLabel(picFTSOptions, 10, {1080, 2910, 855, 255}, "file(s) will be");
  lblAllsize.setBoxed();
  lblAllsize.setAccessibleWords(kFullSize);
  AddLabel(picFTSOptions, 11, {3360, 2910, 495, 255}, "bytes.");
  AddLabel(picFTSOptions, 12, {360, 3240, 1575, 255}, "And the last file will be");
  lblLastsize.setBoxed();
  lblLastsize.setAccessibleWords(kLastSize);
  AddLabel(picFTSOptions, 31, {3360, 3240, 615, 255}, "bytes.");

  AddLabel(picFTSScript, 7, {0, 0, 4335, 1215},
           "In the box below, type in a name for the files to be created (ex: "
           "c:\\temp\\msie301).  If you need to create a new directory, or would like to look "
           "for a different directory to use, click on Browse. The main part of this filename "
           "is all that will be used, don't worry about the extension, it will be dropped.  "
           "Or, if you want, you can split the file directly to disks.");
  txtFTSScript.setLabelledBy(AddLabel(picFTSScript, 30, {0, 1350, 735, 255}, "Filename:"));

  optWin95.setInitiallySelected();
  // The three ways that work directly from disks stay in view but cannot be chosen, as Label5
  // tells the person. That leaves optWin95 and optDOS as the real choice.
  Option3.setEnabled(false);
  Option4.setEnabled(false);
  Option5.setEnabled(false);
  Label5.setFont(BoldSansSerif());

  AddLabel(picFinish, 5, {0, 0, 4335, 615},
           "Make sure everything is right.  If it isn't click on Back to make any changes, you "
           "cannot make any changes here.  If everything is okay, click on Finish.");
  lblFinishFTS.setLabelledBy(AddLabel(picFinish, 6, {0, 720, 1335, 255}, "File to split:"));
  lblFinishFTS.setReadOnly();
  lblFinishNumbFiles.setBoxed();
  lblFinishNumbFiles.setAccessibleWords(kFilesMade);
  AddLabel(picFinish, 24, {960, 1350, 1335, 255}, "files will be made.");
  lblFinishNum_1.setBoxed();
  lblFinishNum_1.setAccessibleWords(kFullFiles);
  AddLabel(picFinish, 23, {960, 1710, 855, 255}, "file(s) will be");
  lblFinishAllsize.setBoxed();
  lblFinishAllsize.setAccessibleWords(kFullSize);
  AddLabel(picFinish, 22, {3240, 1710, 495, 255}, "bytes.");
  AddLabel(picFinish, 21, {240, 2070, 1620, 255}, "And the last file will be");
  lblFinishLastSize.setBoxed();
  lblFinishLastSize.setAccessibleWords(kLastSize);
  AddLabel(picFinish, 0, {3240, 2070, 615, 255}, "bytes.");
  lblFinishName.setLabelledBy(
      AddLabel(picFinish, 2, {0, 2400, 2055, 255}, "The files will be named:"));
  lblFinishName.setReadOnly();

  prgCurrent.setLabelledBy(AddLabel(picDONE, 3, {0, 360, 1575, 215}, "Current file progress:"));
  prgOverall.setLabelledBy(AddLabel(picDONE, 4, {0, 1080, 1455, 210}, "Overall progress:"));
  // Hidden at first because there are no pieces to copy yet; display::kCopyTheFiles is its number.
  AddLabel(picDONE, 13, {0, 1800, 4335, 735},
           "Copy all the files that were made to a single folder on the destination computer "
           "and run the .BAT file.  Once you have run the .BAT file, you can delete the source "
           "files.")
      .setVisible(false);
}

// Most handlers sit on the window or its own controls and capture this alone. EndRequested sits on
// the toolkit, which can outlast the window, so it also carries a weak pointer to self_.
void frmMain::AttachHandlers() {
  Load = [this] { Form_Load(); };
  // A hidden or disabled control passes the focus to the field of the page on show.
  FocusFallback = [this] { return FirstField(session_.job.PageIndex); };
  // Closing the window takes the same way as Cancel, so a running split asks first here too.
  Closing = [this] { cmdCancel_Click(); };
  // Asked by the system, the split ends as Yes to the stop question ends it, without asking.
  // A window that is gone has no split to stop.
  session_.ui.EndRequested = [this, alive = std::weak_ptr<frmMain*>(self_)] {
    // The weak pointer is tested first because splitting_ is read through this, which is no longer
    // valid once the window is destroyed. With no split running the handler does nothing.
    if (alive.lock() && splitting_)
      StopSplitting(false);
  };
  cmdNext.Click = [this] { NextButton_Click(); };
  // A click that comes while the summary's checks run is dropped, not kept for later, so the
  // person must press Back again afterwards.
  cmdBack.Click = [this] {
    if (!checkingOutputs_)
      cmdBack_Click();
  };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  cmdAbout.Click = [this] { cmdAbout_Click(); };

  optDisk.Click = [this] { optDisk_Click(); };
  optExact.Click = [this] { optExact_Click(); };
  optDirect.Click = [this] { optDirect_Click(); };
  drvDirect.Change = [this] { drvDirect_Change(); };
  txtExact.Change = [this] { txtExact_Change(); };
  txtExact.Click = [this] { txtExact_Click(); };
  txtExact.KeyPress = [this](int& keyAscii) { txtExact_KeyPress(keyAscii); };
  lblExactbytes.Click = [this] { lblExactbytes_Click(); };

  txtFTSName.Change = [this] { txtFTSName_Change(); };
  txtFTSScript.Change = [this] { txtFTSScript_Change(); };
  cmdFTSBrowse.Click = [this] { cmdFTSBrowse_Click(); };
  cmdFTSScriptbrowse.Click = [this] { cmdFTSScriptbrowse_Click(); };
}

PictureBox& frmMain::page(int index) {
  switch (index) {
    case 0:
      return picWelcome;
    case 1:
      return picFTSName;
    case 2:
      return picFTSOptions;
    case 3:
      return picFTSScript;
    case 4:
      return picRecombining;
    case 5:
      return picFinish;
    case 6:
      return picDONE;
    // The restart step, number 7, has no panel of its own and ends up here like any other number
    // outside 0 to 6.
    default:
      throw std::out_of_range("no page " + std::to_string(index));
  }
}

// The controls are matched to SplitWindow by position, so their order here must follow its own.
SplitWindow frmMain::splitWindow() {
  return {*this, prgCurrent, prgOverall, lblStatus, optDirect, drvDirect, optDOS};
}

// Either sign is enough. The quick-split dialog's own optDirect sets SplitMode without selecting
// the option of the same name in this window, so testing the option alone would miss that choice.
bool frmMain::DirectToDisk() const {
  return optDirect.value() || session_.job.SplitMode == kSplitModeDirect;
}

// With no split running the program ends at once. During a split, Yes removes the pieces and ends
// the program, while any other answer returns and lets the split go on.
void frmMain::cmdCancel_Click() {
  // A stray key or click must not throw a long split away, nor leave half a set behind.
  if (splitting_) {
    // The second button, No, is the default, so a stray Enter keeps the split going.
    if (session_.ui.messageBox(kStopQuestion, msgbox::kYesNo + msgbox::kQuestion +
                                                  msgbox::kDefaultButton2) != msgbox::kYes)
      return;
    // This call does not return, so the endProgram below serves only the case without a split.
    StopSplitting(true);
  }
  session_.ui.endProgram();
}

// Removes the pieces first, since nothing after endProgram would run. When all are gone it ends
// without a word; otherwise personAsked decides where the failure is told.
void frmMain::StopSplitting(bool personAsked) {
  Toolkit& ui = session_.ui;
  // A result means that a piece is still there: first is its path, shown by its final component
  // only, and second is the error that kept it.
  if (const auto failed = RemovePiecesOfRun(session_)) {
    const std::string explanation = "The pieces written so far could not all be removed (" +
                                    FinalComponent(failed->first) +
                                    " is still there); remove them yourself.";
    // A message box waits for an answer, which suits a person who has just pressed Yes but would
    // hold up an end asked for by the system.
    if (personAsked) {
      ui.messageBox(FailureMessage(failed->second, explanation),
                    msgbox::kOkOnly | msgbox::kExclamation);
    } else {
      std::fprintf(stderr, "parvex: Error %d: %s. %s\n", failed->second.number(),
                   failed->second.description().c_str(), explanation.c_str());
    }
  }
  // The program ends even when a piece could not be removed, so splitting_ need not be cleared.
  ui.endProgram();
}

// Goes through ShowAbout and not straight to ShowAboutBox, because the box disables this very
// button and ShowAbout then gives the focus back to the page.
void frmMain::cmdAbout_Click() {
  ShowAbout();
}

}  // namespace parvex
