/*
 * Shows the about box over the main window and stores whether it appears at the next start.
 * ShowAboutBox creates a new box each time; loading it fills in the program's texts, remembers the
 * state of the main window's four buttons and disables them, and Okay puts that state back. The
 * check box writes its setting on each click, without waiting for Okay.
 */
#include "app/frmWelcome.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "app/CenterForm.h"
#include "app/ShowSplash.h"
#include "app/frmMain.h"
#include "split/FileError.h"

namespace parvex {

namespace {

FontSpec Arial() {
  return {"Arial", 8.25, false, false};
}

}  // namespace

frmWelcome::frmWelcome(frmMain& main)
    : Form(main.session().ui, "frmWelcome", 6120, 3405),
      lblWelcome(*this, "lblWelcome", {120, 120, 5895, 375}),
      lblDesc(*this, "lblDesc", {120, 480, 5895, 255}),
      lblTitle(*this, "lblTitle", {120, 1080, 5895, 255}),
      lblVersion(*this, "lblVersion", {120, 1320, 5895, 255}),
      lblCopyright(*this, "lblCopyright", {120, 1920, 5895, 255}),
      lblTM(*this, "lblTM", {120, 2160, 5895, 255}),
      chkShowSplash(*this, "chkShowSplash", {120, 2520, 1935, 210}, "Don't show this again."),
      Line1(*this, "Line1", {120, 2880, 5760, 0}, Line::Style::Plain),
      cmdCancel(*this, "cmdCancel", {120, 3000, 1215, 315}, "&Okay"),
      main_(main),
      fraLines0_(*this, "fraLines(0)", {-30, 840, 7750, 30}) {
  setDecoration({BorderStyle::FixedDialog, false, false, false, false});
  for (Label* label : {&lblWelcome, &lblDesc, &lblTitle, &lblVersion, &lblCopyright, &lblTM}) {
    label->setFont(Arial());
    label->setTransparent();
  }
  // Must follow the loop, which would otherwise put Arial over this font.
  lblWelcome.setFont({"Times New Roman", 18, true, true});
  lblWelcome.setAlignment(Alignment::Center);
  lblDesc.setAlignment(Alignment::Center);
  chkShowSplash.setFont(Arial());

  Load = [this] { Form_Load(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  chkShowSplash.Click = [this] { chkShowSplash_Click(); };
}

frmWelcome::~frmWelcome() = default;

Line& frmWelcome::fraLines(int index) {
  if (index != 0)
    throw std::out_of_range("no line " + std::to_string(index));
  return fraLines0_;
}

// The position in this array is also the position in savedEnabled_, so saving and restoring both
// rely on the same order and on the size of four.
std::array<CommandButton*, 4> frmWelcome::MainButtons() const {
  return {&main_.cmdBack, &main_.cmdNext, &main_.cmdCancel, &main_.cmdAbout};
}

void frmWelcome::Form_Load() {
  const Session& session = main_.session();
  CenterForm(*this, &main_);
  // At start the box is opened from frmMain::Form_Load, so the main window is shown here to stand
  // behind it.
  main_.show();
  const VersionInfo version = session.program.version();
  lblWelcome.setCaption("Welcome to " + version.productName);
  // No title bar says what the box is; a screen reader still names it.
  setAccessibleWords("About " + version.productName);
  lblDesc.setCaption(version.fileDescription);
  lblVersion.setCaption(VersionLine(session.program, session.dates, session.files));
  lblCopyright.setCaption(version.legalCopyright);
  lblTitle.setCaption(version.title);
  lblTM.setCaption(version.legalTrademarks);

  // The person may turn the box off here; the mark shows what is stored now.
  chkShowSplash.setChecked(!ShowSplashAtStart(session.settings, session.program));
  chkShowSplash.setEnabled(true);

  const auto buttons = MainButtons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Saved before disabling, so a button that was already disabled stays so after the box closes.
    savedEnabled_[i] = buttons[i]->enabled();
    buttons[i]->setEnabled(false);
  }
  // Enter or Space closes the box, as its one button has the focus.
  setFocus(&cmdCancel);
}

void frmWelcome::cmdCancel_Click() {
  // The box object lives on in ShowAboutBox until showModal returns, so savedEnabled_ can still be
  // read after the unload.
  unload();
  const auto buttons = MainButtons();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->setEnabled(savedEnabled_[i]);
}

// The caption asks the opposite of the setting, so a checked box stores false.
void frmWelcome::chkShowSplash_Click() {
  const Session& session = main_.session();
  SaveShowSplash(session.settings, session.program, !chkShowSplash.checked());
}

std::string VersionLine(const ProgramInfo& program, const DateFormats& dates, FileTable& files) {
  const VersionInfo version = program.version();
  char numbers[64];
  // Pads the parts with zeros: 2, 5 and 37 give "2.05.0037". Three ints and two dots need at most
  // 35 characters, so the buffer is large enough.
  std::snprintf(numbers, sizeof numbers, "%d.%02d.%04d", version.major, version.minor,
                version.revision);
  std::string line = std::string("Version ") + numbers;
  const std::string path = program.programFile();
  try {
    // Both facts are fetched before the line is extended, so a failure of either leaves no
    // half-written parenthesis.
    const std::time_t modified = files.LastModified(path);
    const std::int64_t length = files.Length(path);
    line += " (" + dates.shortDate(modified) + " " + dates.shortTime(modified) + " - " +
            std::to_string(length) + " bytes.)";
  } catch (const FileError&) {
    // Nothing to tell about the file; the version numbers alone still say what runs.
  }
  return line;
}

void ShowAboutBox(frmMain& main) {
  const auto box = std::make_unique<frmWelcome>(main);
  box->showModal();
}

}  // namespace parvex
