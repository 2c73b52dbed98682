#pragma once

#include "platform/CommandButton.h"
#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/OptionButton.h"
#include "split/Session.h"

namespace parvex {

// The quick-split dialog of a run started with a file name: 3½-inch pieces beside the file,
// straight to disks, or on in the wizard. The choice goes to SplitMode.
class frmDnDST : public Form {
 public:
  explicit frmDnDST(Session& session);
  ~frmDnDST() override;

  Frame fraDnDST;
  OptionButton optThree;
  OptionButton optDirect;
  DriveList drvDnDST;
  OptionButton optCustom;
  CommandButton cmdOkay;
  CommandButton cmdCancel;

 private:
  void Form_Load();
  void optThree_Click();
  void optDirect_Click();
  void optCustom_Click();
  void cmdOkay_Click();
  void cmdCancel_Click();

  Session& session_;
};

}  // namespace parvex
