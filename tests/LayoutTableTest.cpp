// Every control of the three windows, as loaded: kind, container, caption or text, place, size
// and the flags its table gives. One row per control; a control added, removed or changed
// anywhere fails the test.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/frmDnDST.h"
#include "app/frmWelcome.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

using K = ControlKind;

// Each flag has its own bit, so a row can join several with | and FlagsOf can give them back as
// one number: kBoxed | kRight is 4 + 8 = 12. A new flag needs a free bit, code in FlagsOf that
// sets it, and a mention in the row of each control that has it.
enum Flag : unsigned {
  // This is the control's own setting, not whether a person can see it: txtFTSName has no kHidden
  // in its row although its page, picFTSName, has.
  kHidden = 1u << 0,
  kDisabled = 1u << 1,
  kBoxed = 1u << 2,
  kRight = 1u << 3,  // right-aligned text
  kCentred = 1u << 4,
  kReadOnly = 1u << 5,
  kDefault = 1u << 6,
  kCancel = 1u << 7,
  kSelected = 1u << 8,  // an option selected, a box checked
  kBold = 1u << 9,
  kTransparent = 1u << 10,
  kPlain = 1u << 11,  // a drawn line, not an etched one
};

// Rows are filled by position. A row may leave out flags and maxLength at its end, but one that
// gives maxLength must give flags before it, as txtExact does with kRight, 9.
struct Row {
  std::string name;
  K kind;
  // The container: a page, a frame, or "" for the window itself.
  std::string parent;
  // For a text box this is its text. Kinds that have neither, such as a line or a drive list, need
  // "" here because that is what CaptionOf returns for them.
  std::string caption;
  // Left, top, width and height, with the place counted from the container's corner: txtFTSName
  // starts at 720 and is 3615 wide, so it ends at 4335, the right edge of its page.
  Bounds bounds;
  // Zero is a claim too: the control must be visible, enabled, not bold and free of every other
  // flag.
  unsigned flags = 0;
  // Compared for text boxes only; a value given on a row of another kind would go unnoticed.
  int maxLength = 0;
};

// The casts are unchecked and rest on kind() naming the control's real class, so a new case must
// cast to the class that belongs to its kind.
std::string CaptionOf(const Control& control) {
  switch (control.kind()) {
    case K::Label:
      return static_cast<const Label&>(control).caption();
    case K::TextBox:
      return static_cast<const TextBox&>(control).text();
    case K::OptionButton:
      return static_cast<const OptionButton&>(control).caption();
    case K::CheckBox:
      return static_cast<const CheckBox&>(control).caption();
    case K::CommandButton:
      return static_cast<const CommandButton&>(control).caption();
    case K::Frame:
      return static_cast<const Frame&>(control).caption();
    // Picture boxes, lines, drive lists and progress bars end here, so what a drive list shows is
    // not compared.
    default:
      return "";
  }
}

// Turns the state of a control into the number a row's flags are compared with. The settings read
// from every control come first, then those only its kind has; a property not read here can change
// without failing the test.
unsigned FlagsOf(const Control& control) {
  unsigned flags = 0;
  if (!control.visible())
    flags |= kHidden;
  if (!control.enabled())
    flags |= kDisabled;
  if (control.font().bold)
    flags |= kBold;
  // Takes flags by reference so that it sets the bits in the result itself. Left alignment sets no
  // bit, so a row with neither kRight nor kCentred fails if the text is right-aligned or centred.
  const auto alignment = [&flags](Alignment a) {
    if (a == Alignment::Right)
      flags |= kRight;
    if (a == Alignment::Center)
      flags |= kCentred;
  };
  switch (control.kind()) {
    case K::Label: {
      const auto& label = static_cast<const Label&>(control);
      alignment(label.alignment());
      if (label.boxed())
        flags |= kBoxed;
      if (label.transparent())
        flags |= kTransparent;
      break;
    }
    case K::TextBox: {
      const auto& box = static_cast<const TextBox&>(control);
      alignment(box.alignment());
      if (box.readOnly())
        flags |= kReadOnly;
      break;
    }
    // Option buttons and check boxes share kSelected; the kind in the row tells which of the two
    // is meant.
    case K::OptionButton:
      if (static_cast<const OptionButton&>(control).value())
        flags |= kSelected;
      break;
    case K::CheckBox:
      if (static_cast<const CheckBox&>(control).checked())
        flags |= kSelected;
      break;
    // The two button flags are tested apart, since one button may be both the default and the
    // cancel button.
    case K::CommandButton: {
      const auto& button = static_cast<const CommandButton&>(control);
      if (button.isDefault())
        flags |= kDefault;
      if (button.isCancel())
        flags |= kCancel;
      break;
    }
    // An etched line adds no flag, so only a plain one, such as Line1 in the about box, has to say
    // so in its row.
    case K::Line:
      if (static_cast<const Line&>(control).style() == Line::Style::Plain)
        flags |= kPlain;
      break;
    default:
      break;
  }
  return flags;
}

// Walks the tree of controls depth first and files each one under its name together with the name
// of its direct container. The map holds plain pointers, so the window must outlive it.
void Collect(const Container& container, const std::string& parent,
             std::map<std::string, std::pair<const Control*, std::string>>& out) {
  for (const Control* control : container.children()) {
    // Names must be unique within a window, across all its pages: a second control of the same
    // name would overwrite the first here. Members of a control array stay apart by their index,
    // as in "lblDisplay(15)".
    out[control->name()] = {control, parent};
    // The cast gives null for a control that holds no others, which ends the descent. For
    // picWelcome it succeeds, and lblWelcome is then filed with the parent "picWelcome".
    if (const auto* inner = dynamic_cast<const Container*>(control))
      Collect(*inner, control->name(), out);
  }
}

// Compares in both directions: each row looks up its control and strikes it off, and whatever is
// left at the end has no row. The checks are EXPECTs, so one run reports every difference instead
// of stopping at the first.
void ExpectLayout(const Form& form, const std::vector<Row>& rows) {
  SCOPED_TRACE(form.name());
  // Built afresh for each call, so the same name may stand in several windows, as cmdCancel does
  // in all three.
  std::map<std::string, std::pair<const Control*, std::string>> controls;
  Collect(form, "", controls);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto found = controls.find(row.name);
    // The loop must go on to the next row here, because an end iterator has no entry to read
    // below.
    if (found == controls.end()) {
      ADD_FAILURE() << "no control " << row.name;
      continue;
    }
    // These names refer into the map entry itself, so they must not be used once the entry is
    // erased at the end of the loop body.
    const auto& [control, parent] = found->second;
    EXPECT_EQ(control->kind(), row.kind);
    EXPECT_EQ(parent, row.parent);
    EXPECT_EQ(CaptionOf(*control), row.caption);
    EXPECT_EQ(control->bounds(), row.bounds);
    // The whole set is compared at once, so a flag too many fails as well as one too few. If
    // lblFilesize lost its right alignment, the failure would show 4 against the 12 of its row.
    EXPECT_EQ(FlagsOf(*control), row.flags);
    // The cast to TextBox is valid only behind this test. Rows that leave maxLength out still
    // demand that the box reports 0.
    if (control->kind() == K::TextBox) {
      EXPECT_EQ(static_cast<const TextBox*>(control)->maxLength(), row.maxLength);
    }
    // Striking the control off also catches a row entered twice: the second one no longer finds
    // its control and fails.
    controls.erase(found);
  }
  // Only controls that no row named are left by now. A control that was renamed shows up twice,
  // here under its new name and above as missing under its old one.
  for (const auto& [name, entry] : controls)
    ADD_FAILURE() << "a control the table lacks: " << name;
}

// The two literals join into one string, so the double space at the end of the first is part of
// the text that must match.
const char* const kWelcomeText =
    "This wizard will guide you through the process of splitting a file into smaller files.  "
    "There are several ways to recombine, including BAT files and a self-recombining EXE";

// The order of the rows is for the reader only, since ExpectLayout finds controls by name. The
// states are those right after the start, with the welcome page showing, Back hidden and Next the
// default button.
std::vector<Row> MainWindowRows() {
  // All seven pages lie on the same spot, and of them only picWelcome lacks kHidden, so one page
  // shows at a time.
  constexpr Bounds kPage{2040, 120, 4335, 3495};
  // Each string serves twice, as the name in the page's own row and as the parent in the rows of
  // the controls on it, so the two cannot drift apart.
  const std::string p0 = "picWelcome", p1 = "picFTSName", p2 = "picFTSOptions", p3 = "picFTSScript",
                    p4 = "picRecombining", p5 = "picFinish", p6 = "picDONE";
  return {
      {"picLogo", K::PictureBox, "", "", {120, 120, 1830, 3450}},
      {"fraLines(0)", K::Line, "", "", {-30, 3720, 6555, 45}},
      {"cmdAbout", K::CommandButton, "", "&About", {120, 3870, 1215, 315}},
      {"cmdBack", K::CommandButton, "", "< &Back", {2620, 3870, 1215, 315}, kHidden},
      {"cmdNext", K::CommandButton, "", "&Next >", {3840, 3870, 1215, 315}, kDefault},
      {"cmdCancel", K::CommandButton, "", "Cancel", {5160, 3870, 1215, 315}, kCancel},
      {p0, K::PictureBox, "", "", kPage},
      {p1, K::PictureBox, "", "", kPage, kHidden},
      {p2, K::PictureBox, "", "", kPage, kHidden},
      {p3, K::PictureBox, "", "", kPage, kHidden},
      {p4, K::PictureBox, "", "", kPage, kHidden},
      {p5, K::PictureBox, "", "", kPage, kHidden},
      {p6, K::PictureBox, "", "", kPage, kHidden},
      // Page 0
      {"lblDisplay(15)", K::Label, p0, "Welcome to Parvex 2.0", {0, 0, 3135, 255}, kBold},
      {"lblWelcome", K::Label, p0, kWelcomeText, {0, 360, 4335, 3015}},
      // Page 1
      {"lblDisplay(26)",
       K::Label,
       p1,
       "In the box below, type in the filename of the file you want to split (ex: "
       "c:\\downloads\\msie301.zip).  If you don't know the name of the file, click on Browse "
       "to look for it.",
       {0, 0, 4335, 615}},
      {"lblDisplay(9)", K::Label, p1, "Filename:", {0, 750, 735, 255}},
      {"txtFTSName", K::TextBox, p1, "", {720, 720, 3615, 285}},
      {"cmdFTSBrowse", K::CommandButton, p1, "Browse...", {3120, 1060, 1215, 315}},
      // Page 2; the read-only boxes are 255 high once started
      {"lblFilename", K::TextBox, p2, "", {0, 0, 4335, 255}, kReadOnly},
      {"lblDisplay(1)", K::Label, p2, "is", {0, 390, 135, 255}, kRight | kTransparent},
      {"lblFilesize", K::Label, p2, "", {200, 360, 1575, 255}, kBoxed | kRight},
      {"lblDisplay(20)", K::Label, p2, "bytes.", {1815, 390, 615, 255}},
      {"fraLines(2)", K::Line, p2, "", {-30, 720, 4400, 30}},
      {"lblDisplay(17)",
       K::Label,
       p2,
       "What size do you want the pieces to be?",
       {0, 840, 3855, 255}},
      {"optDisk",
       K::OptionButton,
       p2,
       "3\u00bd disk size.   1457664 bytes.",
       {120, 1080, 3135, 285},
       kSelected},
      {"optExact", K::OptionButton, p2, "No more than", {120, 1440, 1255, 285}},
      {"txtExact", K::TextBox, p2, "", {1400, 1415, 1340, 285}, kRight, 9},
      {"lblExactbytes", K::Label, p2, "bytes.", {2780, 1470, 615, 255}},
      {"optDirect", K::OptionButton, p2, "Directly to disks in", {120, 1800, 3135, 255}},
      {"drvDirect", K::DriveList, p2, "", {1800, 1760, 2295, 315}, kDisabled},
      {"fraLines(1)", K::Line, p2, "", {-30, 2170, 4400, 30}},
      {"lblDisplay(18)",
       K::Label,
       p2,
       "Details about the splitting:",
       {0, 2280, 2775, 255},
       kTransparent},
      {"lblNumber", K::Label, p2, "", {120, 2520, 900, 255}, kBoxed | kRight},
      {"lblDisplay(8)", K::Label, p2, "files will be made.", {1080, 2550, 1335, 255}},
      {"lblNumb_1", K::Label, p2, "", {120, 2880, 900, 255}, kBoxed | kRight},
      {"lblDisplay(10)", K::Label, p2, "file(s) will be", {1080, 2910, 855, 255}},
      {"lblAllsize", K::Label, p2, "", {1965, 2880, 1335, 255}, kBoxed | kRight},
      {"lblDisplay(11)", K::Label, p2, "bytes.", {3360, 2910, 495, 255}},
      {"lblDisplay(12)", K::Label, p2, "And the last file will be", {360, 3240, 1575, 255}},
      {"lblLastsize", K::Label, p2, "", {1965, 3210, 1335, 255}, kBoxed | kRight},
      {"lblDisplay(31)", K::Label, p2, "bytes.", {3360, 3240, 615, 255}},
      // Page 3
      {"lblDisplay(7)",
       K::Label,
       p3,
       "In the box below, type in a name for the files to be created (ex: c:\\temp\\msie301).  "
       "If you need to create a new directory, or would like to look for a different "
       "directory to use, click on Browse. The main part of this filename is all that will be "
       "used, don't worry about the extension, it will be dropped.  Or, if you want, you can "
       "split the file directly to disks.",
       {0, 0, 4335, 1215}},
      {"lblDisplay(30)", K::Label, p3, "Filename:", {0, 1350, 735, 255}},
      {"txtFTSScript", K::TextBox, p3, "", {720, 1320, 3615, 285}},
      {"cmdFTSScriptbrowse", K::CommandButton, p3, "Browse...", {3120, 1680, 1215, 315}},
      // Page 4
      {"Label1", K::Label, p4, "How will recombining be done?", {0, 0, 4335, 255}},
      {"Label3", K::Label, p4, "With a .BAT file for...", {120, 360, 2295, 255}},
      {"optWin95",
       K::OptionButton,
       p4,
       "Windows 95 or Windows NT 3.51+",
       {480, 600, 3735, 195},
       kSelected},
      {"optDOS", K::OptionButton, p4, "MS-DOS 5.0 or higher.", {480, 840, 2895, 195}},
      {"Label4", K::Label, p4, "Directly from disks...", {120, 1320, 1935, 255}},
      {"Option3", K::OptionButton, p4, "with a .BAT file.", {480, 1560, 2295, 255}, kDisabled},
      {"Option4", K::OptionButton, p4, "with Parvex 2.0.", {480, 1830, 2655, 195}, kDisabled},
      {"Option5",
       K::OptionButton,
       p4,
       "with an MS-DOS self-recombining .EXE.",
       {480, 2070, 3135, 195},
       kDisabled},
      {"Label5",
       K::Label,
       p4,
       "       ^ These options are disabled intentionally!",
       {120, 2400, 4215, 255},
       kBold},
      {"Label2",
       K::Label,
       p4,
       "If you're not sure which OS you will recombine under, select MS-DOS.  MS-DOS will "
       "work under Windows 95 and NT.",
       {0, 2880, 4335, 495}},
      // Page 5
      {"lblDisplay(5)",
       K::Label,
       p5,
       "Make sure everything is right.  If it isn't click on Back to make any changes, you "
       "cannot make any changes here.  If everything is okay, click on Finish.",
       {0, 0, 4335, 615}},
      {"lblDisplay(6)", K::Label, p5, "File to split:", {0, 720, 1335, 255}},
      {"lblFinishFTS", K::TextBox, p5, "", {0, 960, 4335, 255}, kReadOnly},
      {"lblFinishNumbFiles", K::Label, p5, "", {0, 1320, 900, 255}, kBoxed | kRight},
      {"lblDisplay(24)", K::Label, p5, "files will be made.", {960, 1350, 1335, 255}},
      {"lblFinishNum_1", K::Label, p5, "", {0, 1680, 900, 255}, kBoxed | kRight},
      {"lblDisplay(23)", K::Label, p5, "file(s) will be", {960, 1710, 855, 255}},
      {"lblFinishAllsize", K::Label, p5, "", {1845, 1680, 1335, 255}, kBoxed | kRight},
      {"lblDisplay(22)", K::Label, p5, "bytes.", {3240, 1710, 495, 255}},
      {"lblDisplay(21)", K::Label, p5, "And the last file will be", {240, 2070, 1620, 255}},
      {"lblFinishLastSize", K::Label, p5, "", {1845, 2040, 1335, 255}, kBoxed | kRight},
      {"lblDisplay(0)", K::Label, p5, "bytes.", {3240, 2070, 615, 255}},
      {"lblDisplay(2)", K::Label, p5, "The files will be named:", {0, 2400, 2055, 255}},
      {"lblFinishName", K::TextBox, p5, "", {0, 2640, 4335, 255}, kReadOnly},
      // Page 6
      {"lblDone", K::Label, p6, "Please wait...", {0, 0, 975, 255}},
      {"lblStatus", K::Label, p6, "file x of x", {1080, 0, 2895, 255}},
      {"lblDisplay(3)", K::Label, p6, "Current file progress:", {0, 360, 1575, 215}},
      {"prgCurrent", K::ProgressBar, p6, "", {0, 600, 4335, 285}},
      {"lblDisplay(4)", K::Label, p6, "Overall progress:", {0, 1080, 1455, 210}},
      {"prgOverall", K::ProgressBar, p6, "", {0, 1320, 4335, 285}},
      {"lblDisplay(13)",
       K::Label,
       p6,
       "Copy all the files that were made to a single folder on the destination computer and "
       "run the .BAT file.  Once you have run the .BAT file, you can delete the source files.",
       {0, 1800, 4335, 735},
       kHidden},
  };
}

// Covers the main window, the drag and drop dialog and the about box in turn. The main window
// comes first because the other two are constructed from it.
TEST_F(WizardTest, EveryControlOfEveryWindowStandsAsItsLayoutTableSays) {
  Start();
  // The window's own caption needs its own check, since ExpectLayout looks only at the controls
  // inside the window.
  EXPECT_EQ(main().caption(), "Parvex 2.0");
  ExpectLayout(main(), MainWindowRows());

  // The dialog is given the main window's session and then only loaded, so its controls are
  // compared before a person has chosen anything: optThree is selected and the drive list is
  // disabled.
  frmDnDST dialog(main().session());
  dialog.load();
  EXPECT_EQ(dialog.caption(), "Drag and Drop \\ Send To");
  // The three options and the drive list lie in this frame, with places counted from its corner;
  // the two buttons lie on the window itself and have "" as their parent.
  const std::string frame = "fraDnDST";
  ExpectLayout(
      dialog,
      {
          {frame, K::Frame, "", "How would you like to split this file?", {120, 120, 3375, 1335}},
          {"optThree",
           K::OptionButton,
           frame,
           "3\u00bd disk size, in this directory.",
           {120, 240, 2415, 255},
           kSelected},
          {"optDirect", K::OptionButton, frame, "Direct to disks in:", {120, 600, 3135, 255}},
          {"drvDnDST", K::DriveList, frame, "", {1680, 570, 1455, 315}, kDisabled},
          {"optCustom", K::OptionButton, frame, "Custom.", {120, 960, 975, 255}},
          {"cmdOkay", K::CommandButton, "", "&Okay", {960, 1560, 1215, 315}, kDefault},
          {"cmdCancel", K::CommandButton, "", "Cancel", {2280, 1560, 1215, 315}, kCancel},
      });

  // The about box as loaded: its texts come from the metadata, and its check box shows the
  // stored "False" and is usable.
  frmWelcome about(main());
  // The controls are compared straight after loading, with no click in between. The button here is
  // named cmdCancel as in the other windows, but its row has no flags, so it must be neither the
  // default nor the cancel button.
  about.load();
  ExpectLayout(
      about,
      {
          {"lblWelcome",
           K::Label,
           "",
           "Welcome to Parvex",
           {120, 120, 5895, 375},
           kCentred | kBold | kTransparent},
          {"lblDesc",
           K::Label,
           "",
           "File splitter",
           {120, 480, 5895, 255},
           kCentred | kTransparent},
          {"fraLines(0)", K::Line, "", "", {-30, 840, 7750, 30}},
          {"lblTitle", K::Label, "", "Parvex", {120, 1080, 5895, 255}, kTransparent},
          {"lblVersion", K::Label, "", "Version 2.00.0000", {120, 1320, 5895, 255}, kTransparent},
          {"lblCopyright", K::Label, "", "", {120, 1920, 5895, 255}, kTransparent},
          {"lblTM", K::Label, "", "", {120, 2160, 5895, 255}, kTransparent},
          {"chkShowSplash",
           K::CheckBox,
           "",
           "Don't show this again.",
           {120, 2520, 1935, 210},
           kSelected},
          {"Line1", K::Line, "", "", {120, 2880, 5760, 0}, kPlain},
          {"cmdCancel", K::CommandButton, "", "&Okay", {120, 3000, 1215, 315}},
      });
}

}  // namespace
}  // namespace parvex::testing
