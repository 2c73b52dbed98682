// Arrow keys and Tab among options with fields between them, as the piece-size page and the
// quick-split dialog lay them out.
#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "WindowBackendFixture.h"

namespace parvex::win32 {
namespace {

// Options of one container with a text box and a drive list between them, laid out as the
// piece-size page and the quick-split dialog are.
class OptionsWithFieldsForm : public Form {
 public:
  explicit OptionsWithFieldsForm(Toolkit& toolkit) : Form(toolkit, "frmOptions", 4800, 2400) {
    optFirst.setInitiallySelected();
    drvDisks.setDrives({"a:", "c:"});
    drvDisks.setDrive("c:");
  }

  OptionButton optFirst{*this, "optFirst", {120, 120, 1200, 255}, "First"};
  OptionButton optSecond{*this, "optSecond", {120, 480, 1200, 255}, "Second"};
  TextBox txtSize{*this, "txtSize", {1400, 450, 1300, 285}};
  OptionButton optThird{*this, "optThird", {120, 840, 3000, 255}, "Third, with a list"};
  DriveList drvDisks{*this, "drvDisks", {1800, 800, 2000, 315}};
  OptionButton optFourth{*this, "optFourth", {120, 1200, 1200, 255}, "Fourth"};
};

TEST_F(WindowBackendTest, ArrowKeysSelectEveryOptionOfAContainerPastTheFieldsBetween) {
  OptionsWithFieldsForm options{ui};
  options.show();
  settle();
  options.setFocus(&options.optFirst);
  const auto press = [&](WORD key) {
    PostKey(GetFocus(), key);
    settle();
    return options.focused();
  };
  EXPECT_EQ(press(VK_DOWN), &options.optSecond);
  EXPECT_EQ(press(VK_DOWN), &options.optThird);
  EXPECT_EQ(press(VK_RIGHT), &options.optFourth);
  EXPECT_TRUE(options.optFourth.value());
  EXPECT_FALSE(options.optFirst.value());
  EXPECT_EQ(GetFocus(), ui.controlWindow(options, options.optFourth));
  EXPECT_EQ(press(VK_DOWN), &options.optFirst);  // round to the first
  // An option a person cannot reach is passed by.
  options.optFourth.setEnabled(false);
  EXPECT_EQ(press(VK_UP), &options.optThird);
  EXPECT_TRUE(options.optThird.value());
}

TEST_F(WindowBackendTest, TabFromASelectedOptionReachesTheDriveListLaidOverItsEnd) {
  OptionsWithFieldsForm options{ui};
  options.show();
  settle();
  options.optThird.personClick();
  const HWND box = ui.controlWindow(options, options.txtSize);
  const HWND option = ui.controlWindow(options, options.optThird);
  const HWND list = ui.controlWindow(options, options.drvDisks);
  // The tab stops in the model's order: the text box, the selected option, its drive list.
  const std::vector<HWND> forward = {box, option, list, box};
  options.setFocus(&options.txtSize);
  for (std::size_t i = 1; i < forward.size(); ++i) {
    PressTab(false);
    EXPECT_EQ(GetFocus(), forward[i]) << "Tab " << i;
  }
  EXPECT_EQ(options.focused(), &options.txtSize);
  for (std::size_t i = forward.size() - 1; i > 0; --i) {
    PressTab(true);
    EXPECT_EQ(GetFocus(), forward[i - 1]) << "Shift+Tab " << i;
  }
  options.setFocus(&options.optThird);
  PressTab(false);
  EXPECT_EQ(options.focused(), &options.drvDisks);
  // The option stays selected: Tab only moves the focus.
  EXPECT_TRUE(options.optThird.value());
}

// The piece-size page's options on a page of their own, the buttons on the window.
class PageOptionsForm : public Form {
 public:
  explicit PageOptionsForm(Toolkit& toolkit) : Form(toolkit, "frmPage", 4800, 2400) {
    optDisk.setInitiallySelected();
    drvDirect.setDrives({"a:", "c:"});
    drvDirect.setDrive("c:");
  }

  PictureBox picOptions{*this, "picOptions", {120, 120, 4500, 1200}};
  OptionButton optDisk{picOptions, "optDisk", {0, 0, 2000, 255}, "Disk size"};
  OptionButton optDirect{picOptions, "optDirect", {0, 360, 2500, 255}, "Directly to disks in"};
  DriveList drvDirect{picOptions, "drvDirect", {1800, 330, 1600, 315}};
  CommandButton cmdNext{*this, "cmdNext", {120, 1800, 1215, 315}, "Next >"};
};

TEST_F(WindowBackendTest, TabFromASelectedOptionOnAPageReachesItsDriveListThenTheButtons) {
  PageOptionsForm page{ui};
  page.show();
  settle();
  page.optDirect.personClick();
  page.setFocus(&page.optDirect);
  PressTab(false);
  EXPECT_EQ(page.focused(), &page.drvDirect);
  PressTab(false);
  EXPECT_EQ(page.focused(), &page.cmdNext);
  PressTab(true);
  EXPECT_EQ(page.focused(), &page.drvDirect);
  PressTab(true);
  EXPECT_EQ(page.focused(), &page.optDirect);
}

}  // namespace
}  // namespace parvex::win32
