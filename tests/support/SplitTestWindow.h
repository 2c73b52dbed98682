#pragma once

#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/ProgressBar.h"
#include "split/SplitFile.h"

namespace parvex {

// A window holding only the controls that the piece writer drives and reads, each option with a
// partner in its own group so that either can be selected.
class SplitTestWindow : public Form {
 public:
  explicit SplitTestWindow(Toolkit& ui)
      : Form(ui, "frmMain", 7000, 5000),
        sizePage(*this, "picFTSOptions", {}),
        optDisk(sizePage, "optDisk", {}, "3.5 inch"),
        optDirect(sizePage, "optDirect", {}, "Directly to disks in"),
        drvDirect(sizePage, "drvDirect", {}),
        batchPage(*this, "picRecombining", {}),
        optWin95(batchPage, "optWin95", {}, "Windows 95"),
        optDOS(batchPage, "optDOS", {}, "MS-DOS"),
        donePage(*this, "picDONE", {}),
        lblStatus(donePage, "lblStatus", {}),
        prgCurrent(donePage, "prgCurrent", {}),
        prgOverall(donePage, "prgOverall", {}) {
    optDisk.setInitiallySelected();
    optWin95.setInitiallySelected();
  }

  SplitWindow controls() {
    return {*this, prgCurrent, prgOverall, lblStatus, optDirect, drvDirect, optDOS};
  }

  PictureBox sizePage;
  OptionButton optDisk;
  OptionButton optDirect;
  DriveList drvDirect;
  PictureBox batchPage;
  OptionButton optWin95;
  OptionButton optDOS;
  PictureBox donePage;
  Label lblStatus;
  ProgressBar prgCurrent;
  ProgressBar prgOverall;
};

}  // namespace parvex
