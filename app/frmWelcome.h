#pragma once

#include <array>
#include <string>

#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/Services.h"
#include "split/FileTable.h"

namespace parvex {

class frmMain;

// The about box: name, description, version and legal texts from the program's metadata. While
// it is open the main window's four buttons are disabled.
class frmWelcome : public Form {
 public:
  explicit frmWelcome(frmMain& main);
  ~frmWelcome() override;

  Line& fraLines(int index);

  Label lblWelcome;
  Label lblDesc;
  Label lblTitle;
  Label lblVersion;
  Label lblCopyright;
  Label lblTM;
  CheckBox chkShowSplash;
  Line Line1;
  CommandButton cmdCancel;

 private:
  void Form_Load();
  void cmdCancel_Click();
  void chkShowSplash_Click();
  std::array<CommandButton*, 4> MainButtons() const;

  frmMain& main_;
  Line fraLines0_;
  std::array<bool, 4> savedEnabled_{};
};

// "Version 2.00.0000 (date time - length bytes.)" for the program's own file; without the
// parenthesis when that file cannot be examined.
std::string VersionLine(const ProgramInfo& program, const DateFormats& dates, FileTable& files);

// Shows a fresh about box modally over the main window; it is gone when this returns.
void ShowAboutBox(frmMain& main);

}  // namespace parvex
