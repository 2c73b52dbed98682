/*
 * Builds a small form with the pages and controls that MainWindowHost needs, so a split can run
 * without the full main window. Each control is created inside its page, and the host is built
 * over them last.
 */
#pragma once

#include "app/MainWindowHost.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "platform/ProgressBar.h"
#include "platform/TextBox.h"

namespace parvex {

// A window holding only the controls that the engine's host drives, with the main window's
// host over them.
class SplitTestWindow : public Form {
 public:
  explicit SplitTestWindow(Toolkit& ui)
      : Form(ui, "frmMain", 7000, 5000),
        sizePage(*this, "picFTSOptions", {}),
        txtExact(sizePage, "txtExact", {}),
        namePage(*this, "picFTSScript", {}),
        txtFTSScript(namePage, "txtFTSScript", {}),
        donePage(*this, "picDONE", {}),
        lblStatus(donePage, "lblStatus", {}),
        prgCurrent(donePage, "prgCurrent", {}),
        prgOverall(donePage, "prgOverall", {}),
        host(ui, {*this, prgCurrent, prgOverall, lblStatus, txtFTSScript, txtExact}) {}

  // Members are initialized in declaration order, so a page must stay above its controls and host
  // below everything it is given.
  PictureBox sizePage;
  TextBox txtExact;
  PictureBox namePage;
  TextBox txtFTSScript;
  PictureBox donePage;
  Label lblStatus;
  ProgressBar prgCurrent;
  ProgressBar prgOverall;
  MainWindowHost host;
};

}  // namespace parvex
