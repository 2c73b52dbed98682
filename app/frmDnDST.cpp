/*
 * Asks how the file is to be split and leaves the answer in the shared job's SplitMode. Loading
 * stores the disk mode, each option click overwrites it, and Okay only hides the window, so the
 * mode is read from the job afterwards. Cancel and closing the window both end the program, so no
 * mode stands for a cancelled dialog.
 */
#include "app/frmDnDST.h"

namespace parvex {

frmDnDST::frmDnDST(Session& session)
    : Form(session.ui, "frmDnDST", 3615, 1950),
      fraDnDST(*this, "fraDnDST", {120, 120, 3375, 1335}, "How would you like to split this file?"),
      optThree(fraDnDST, "optThree", {120, 240, 2415, 255},
               "3\u00bd disk size, in this directory."),
      optDirect(fraDnDST, "optDirect", {120, 600, 3135, 255}, "Direct to disks in:"),
      drvDnDST(fraDnDST, "drvDnDST", {1680, 570, 1455, 315}),
      optCustom(fraDnDST, "optCustom", {120, 960, 975, 255}, "Custom."),
      cmdOkay(*this, "cmdOkay", {960, 1560, 1215, 315}, "&Okay"),
      cmdCancel(*this, "cmdCancel", {2280, 1560, 1215, 315}, "Cancel"),
      session_(session) {
  setCaption("Drag and Drop \\ Send To");
  setDecoration({BorderStyle::FixedDialog, false, true, false, true});
  optThree.setInitiallySelected();
  drvDnDST.setDrives(session_.drives.drives());
  drvDnDST.setDrive(session_.drives.currentDrive());
  // optThree starts selected, so the drive list starts disabled; choosing optDirect is what turns
  // it on.
  drvDnDST.setEnabled(false);
  drvDnDST.setLabelledBy(optDirect);
  cmdOkay.setDefault();
  cmdCancel.setCancel();

  Load = [this] { Form_Load(); };
  // Closing the dialog answers nothing, so it counts as Cancel.
  Closing = [this] { cmdCancel_Click(); };
  optThree.Click = [this] { optThree_Click(); };
  optDirect.Click = [this] { optDirect_Click(); };
  optCustom.Click = [this] { optCustom_Click(); };
  cmdOkay.Click = [this] { cmdOkay_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

frmDnDST::~frmDnDST() = default;

void frmDnDST::Form_Load() {
  // Stored here so that Okay pressed without any option click still leaves the mode that matches
  // optThree.
  session_.job.SplitMode = kSplitModeDisk;
  // The arrow keys choose among the ways at once; Enter presses Okay.
  setFocus(&optThree);
}

void frmDnDST::optThree_Click() {
  drvDnDST.setEnabled(false);
  drvDnDST.setLabelledBy(optDirect);
  session_.job.SplitMode = kSplitModeDisk;
}

void frmDnDST::optDirect_Click() {
  drvDnDST.setEnabled(true);
  // Only the mode goes to the job; the chosen drive stays in drvDnDST.
  session_.job.SplitMode = kSplitModeDirect;
}

void frmDnDST::optCustom_Click() {
  drvDnDST.setEnabled(false);
  drvDnDST.setLabelledBy(optDirect);
  session_.job.SplitMode = kSplitModeCustom;
}

void frmDnDST::cmdOkay_Click() {
  hide();
}

void frmDnDST::cmdCancel_Click() {
  session_.ui.endProgram();
}

}  // namespace parvex
