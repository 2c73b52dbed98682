#pragma once

#include "split/Session.h"

namespace parvex {

class DriveList;
class TextBox;

// The operations and controls of the main window that the first-disk check uses.
class FirstDiskWindow {
 public:
  virtual void cmdNext_Click() = 0;
  virtual void cmdBack_Click() = 0;
  virtual void optDirect_Click() = 0;
  virtual TextBox& OutputNameBox() = 0;  // txtFTSScript
  virtual TextBox& PieceSizeBox() = 0;   // txtExact
  virtual DriveList& DirectDrive() = 0;  // drvDirect

 protected:
  ~FirstDiskWindow() = default;
};

// Points the output name at the chosen drive, asks for the first blank disk and either sizes the
// pieces to it and moves on, or says why it cannot be used.
void CheckFirstDisk(Session& session, FirstDiskWindow& window);

}  // namespace parvex
