/*
 * Tests the about box from its parts up to the whole program: the stored setting that decides
 * whether it shows at start, the version line it prints, and the box opened over the main window.
 * The first two groups call the functions directly on a headless desktop. The flow tests hang a
 * script on the box before the step that opens it, because the box is modal and the test gets
 * control back only once it is closed. Checks that need an open box therefore run inside that
 * script, and in the start-up test a flag proves that it ran.
 */
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/ShowSplash.h"
#include "app/frmMain.h"
#include "app/frmWelcome.h"
#include "platform/headless/HeadlessServices.h"
#include "support/HostFileTable.h"
#include "support/HostNames.h"
#include "support/Wizard.h"

namespace parvex {
namespace {

constexpr const char* kSplashKey = "Splitter/Current Version/ShowSplash";

// The setting lives under the product name, which is not the program's title here.
class ShowSplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VersionInfo version;
    // Product name and title differ on purpose: a key built from the title would miss kSplashKey,
    // and the rows that expect false would fail.
    version.productName = "Splitter";
    version.title = "Parvex";
    desktop_.program.setVersion(version);
  }
  headless::HeadlessDesktop desktop_;
};

// Text that is neither false nor a zero shows the box, so junk and an empty value show it too.
// Surrounding blanks and letter case do not count. Zero is judged as a decimal number: -0.00 and
// 0E5 hide the box, while 0x0 and "1 0" do not pass for zero.
TEST_F(ShowSplashTest, StoredTextReadsAsTrueUnlessItSaysFalseOrZero) {
  const struct {
    std::optional<std::string> stored;
    bool show;
  } cases[] = {
      {std::nullopt, true}, {"True", true},   {"False", false},    {"0", false},   {"1", true},
      {"-1", true},         {"false", false}, {" FALSE\t", false}, {"TRUE", true}, {"  0 ", false},
      {"-0.00", false},     {"2.5", true},    {"1e3", true},       {"0E5", false}, {"junk", true},
      {"", true},           {"0x0", true},    {"Falsehood", true}, {"1 0", true},  {".", true},
      {"10", true},         {"1.0", true},    {"-10", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(missing)"));
    // The missing row needs a store without the key, and clearing keeps one row's text from
    // reaching the next.
    desktop_.settings.values().clear();
    if (c.stored)
      desktop_.settings.values()[kSplashKey] = *c.stored;
    EXPECT_EQ(ShowSplashAtStart(desktop_.settings, desktop_.program), c.show);
  }
}

TEST_F(ShowSplashTest, SavingWritesTrueOrFalseUnderTheProductName) {
  SaveShowSplash(desktop_.settings, desktop_.program, false);
  EXPECT_EQ(desktop_.settings.values().at(kSplashKey), "False");
  EXPECT_FALSE(ShowSplashAtStart(desktop_.settings, desktop_.program));
  SaveShowSplash(desktop_.settings, desktop_.program, true);
  EXPECT_EQ(desktop_.settings.values().at(kSplashKey), "True");
  // One entry after two saves: the second replaced the first, and nothing was written under
  // another key.
  EXPECT_EQ(desktop_.settings.values().size(), 1u);
}

// The program's own file: ten bytes, last changed 2001-02-03 04:05 UTC (the headless short formats
// are ISO dates and 24-hour times in UTC).
void MakeProgramFile(const std::string& path) {
  // The time is set after the writing, because writing the file would move its last change to now.
  testing::WriteFile(path, "0123456789");
  testing::SetLastModified(path, 981173100);
}

class VersionLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeProgramFile(program_);
    desktop_.program.setProgramFile(program_);
  }

  // The file is examined anew on each call, so a test can remove or replace it between calls and
  // see the line change.
  std::string LineFor(int major, int minor, int revision) {
    VersionInfo version;
    version.major = major;
    version.minor = minor;
    version.revision = revision;
    desktop_.program.setVersion(version);
    return VersionLine(desktop_.program, desktop_.dates, files_);
  }

  // folder_ has to stay declared before program_, whose initializer uses it; members are built in
  // the order of declaration.
  testing::TempFolder folder_;
  std::string program_ = folder_ / "parvex.exe";
  headless::HeadlessDesktop desktop_;
  HostFileTable files_;
};

// The widths are minimums and cut nothing off: minor 5 becomes 05, but 100 stays 100 and revision
// 99999 keeps its five digits.
TEST_F(VersionLineTest, PadsMinorToTwoAndRevisionToFourDigits) {
  const struct {
    int major, minor, revision;
    const char* numbers;
  } cases[] = {
      {2, 0, 0, "2.00.0000"},         {2, 5, 12, "2.05.0012"}, {12, 34, 5678, "12.34.5678"},
      {1, 100, 99999, "1.100.99999"}, {0, 9, 1, "0.09.0001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.numbers);
    EXPECT_EQ(LineFor(c.major, c.minor, c.revision),
              std::string("Version ") + c.numbers + " (2001-02-03 04:05 - 10 bytes.)");
  }
}

// When the date and length cannot be had, the whole bracketed part goes, not just one half of it.
TEST_F(VersionLineTest, AProgramFileThatCannotBeExaminedLeavesTheNumbersAlone) {
  std::filesystem::remove(program_);
  EXPECT_EQ(LineFor(2, 0, 0), "Version 2.00.0000");
  std::filesystem::create_directory(program_);  // a folder has no length to show
  EXPECT_EQ(LineFor(2, 5, 12), "Version 2.05.0012");
}

// The whole program; the about box's metadata and the program file are the test's.
class AboutBoxFlowTest : public testing::WizardTest {
 protected:
  AboutBoxFlowTest() {
    VersionInfo version;
    version.productName = "Parvex";
    version.fileDescription = "Splits files for floppies";
    version.title = "Parvex Wizard";
    version.legalCopyright = "(c) the Parvex authors";
    version.legalTrademarks = "No trademarks";
    version.major = 2;
    version.minor = 5;
    version.revision = 12;
    desktop.program.setVersion(version);
    MakeProgramFile(folder / "parvex.exe");
    desktop.program.setProgramFile(folder / "parvex.exe");
  }

  // The next showing runs `inside` on the open box, then presses Okay.
  void OnAboutBox(std::function<void(frmWelcome&)> inside) {
    // The script runs later, when the box opens, so it holds its own copy of `inside`; a reference
    // to the parameter would dangle by then.
    toolkit.onModal("frmWelcome", [this, inside](Form& form) {
      auto& box = dynamic_cast<frmWelcome&>(form);
      for (CommandButton* button :
           {&main().cmdBack, &main().cmdNext, &main().cmdCancel, &main().cmdAbout}) {
        EXPECT_FALSE(button->enabled()) << button->name() << " while the box is open";
      }
      // About() passes an empty function, and calling that would throw std::bad_function_call.
      if (inside)
        inside(box);
      person::Click(box.cmdCancel);
      EXPECT_FALSE(box.loaded());
    });
  }

  // The script must be in place before the click, since the click opens the box at once.
  void About() {
    OnAboutBox({});
    person::Click(main().cmdAbout);
  }
};

TEST_F(AboutBoxFlowTest, AtStartItStandsOverTheShownMainWindowWithTheMetadata) {
  // With no stored value the setting reads as true, which is what brings the box up during
  // Start().
  desktop.settings.values().erase(testing::kShowSplashKey);
  bool shown = false;
  OnAboutBox([&](frmWelcome& box) {
    shown = true;
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(box.lblWelcome.caption(), "Welcome to Parvex");
    EXPECT_EQ(box.lblDesc.caption(), "Splits files for floppies");
    EXPECT_EQ(box.lblTitle.caption(), "Parvex Wizard");
    EXPECT_EQ(box.lblVersion.caption(), "Version 2.05.0012 (2001-02-03 04:05 - 10 bytes.)");
    EXPECT_EQ(box.lblCopyright.caption(), "(c) the Parvex authors");
    EXPECT_EQ(box.lblTM.caption(), "No trademarks");
    // Centred over the main window, which start-up centred on the 15360 x 11520 screen.
    EXPECT_DOUBLE_EQ(box.left(), 4575);
    // Both figures fit a frame 90 larger than the client area: (15360 - 6210) / 2 = 4575 and
    // (11520 - 3495) / 2 = 4012.5, expected here as 4013.
    EXPECT_DOUBLE_EQ(box.top(), 4013);
    EXPECT_TRUE(box.chkShowSplash.enabled());
    // The mark is the reverse of the setting: it is clear while the box is to show at start and
    // set when "False" is stored.
    EXPECT_FALSE(box.chkShowSplash.checked());
  });
  Start();
  EXPECT_TRUE(shown);
  testing::ExpectState(main(), testing::WizardState::Welcome);
  EXPECT_TRUE(main().cmdBack.enabled());
  EXPECT_TRUE(main().cmdAbout.enabled());
  // Showing and closing the box stores nothing; only a click on the check box does.
  EXPECT_FALSE(desktop.settings.values().contains(testing::kShowSplashKey));
}

TEST_F(AboutBoxFlowTest, StoredFalseOrZeroKeepsItAwayAtStart) {
  for (const char* stored : {"False", "0"}) {
    SCOPED_TRACE(stored);
    desktop.settings.values()[testing::kShowSplashKey] = stored;
    Start();  // a showing would find no script and fail
    EXPECT_TRUE(main().visible());
  }
}

TEST_F(AboutBoxFlowTest, OkayGivesTheButtonsBackTheStatesTheyHad) {
  Start();
  Next();
  testing::ExpectState(main(), testing::WizardState::FileToSplit, false);
  About();
  testing::ExpectState(main(), testing::WizardState::FileToSplit, false);

  // The page is tried with an empty name field and again with a name, so that putting the buttons
  // into one fixed state on closing could not satisfy both.
  person::Type(main().txtFTSName, "x");
  About();
  testing::ExpectState(main(), testing::WizardState::FileToSplit, true);
}

TEST_F(AboutBoxFlowTest, TheCheckBoxShowsAndWritesTheSettingOnlyWhenClicked) {
  Start();  // "False" is stored
  OnAboutBox([&](frmWelcome& box) {
    EXPECT_TRUE(box.chkShowSplash.checked());
    person::Click(box.chkShowSplash);
    // The store changes on the click itself, before Okay is pressed.
    EXPECT_EQ(desktop.settings.values().at(testing::kShowSplashKey), "True");
  });
  person::Click(main().cmdAbout);

  // Each showing loads afresh: new metadata, the mark from the store.
  VersionInfo version = desktop.program.version();
  version.fileDescription = "Another description";
  desktop.program.setVersion(version);
  OnAboutBox([&](frmWelcome& box) {
    EXPECT_EQ(box.lblDesc.caption(), "Another description");
    EXPECT_FALSE(box.chkShowSplash.checked());
    person::Click(box.chkShowSplash);
    EXPECT_EQ(desktop.settings.values().at(testing::kShowSplashKey), "False");
  });
  person::Click(main().cmdAbout);
  EXPECT_EQ(desktop.settings.values().at(testing::kShowSplashKey), "False");
}

TEST_F(AboutBoxFlowTest, ItIsACaptionlessDialogWithAnOrdinaryOkayButton) {
  Start();
  // Built directly and not shown, so no script is needed; Start() comes first because the box
  // takes the main window.
  frmWelcome box(main());
  EXPECT_EQ(box.name(), "frmWelcome");
  EXPECT_EQ(box.caption(), "");
  EXPECT_EQ(box.clientWidth(), 6120);
  EXPECT_EQ(box.clientHeight(), 3405);
  EXPECT_EQ(box.decoration().border, BorderStyle::FixedDialog);
  EXPECT_FALSE(box.decoration().controlBox);
  EXPECT_FALSE(box.decoration().minButton);
  EXPECT_FALSE(box.decoration().showInTaskbar);
  EXPECT_EQ(box.cmdCancel.caption(), "&Okay");
  EXPECT_FALSE(box.cmdCancel.isDefault());
  EXPECT_FALSE(box.cmdCancel.isCancel());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(box.lblWelcome.font(), (FontSpec{"Times New Roman", 18, true, true}));
  EXPECT_EQ(box.lblWelcome.alignment(), Alignment::Center);
  EXPECT_EQ(box.lblDesc.alignment(), Alignment::Center);
  EXPECT_EQ(box.lblTitle.alignment(), Alignment::Left);
  for (const Label* label :
       {&box.lblDesc, &box.lblTitle, &box.lblVersion, &box.lblCopyright, &box.lblTM}) {
    EXPECT_EQ(label->font(), (FontSpec{"Arial", 8.25, false, false})) << label->name();
    EXPECT_TRUE(label->transparent()) << label->name();
  }
  EXPECT_EQ(box.chkShowSplash.font().family, "Arial");
  EXPECT_EQ(box.find("fraLines(0)"), &box.fraLines(0));
  // The line starts left of the client area and ends at 7720, past its width of 6120, so neither
  // end shows.
  EXPECT_EQ(box.fraLines(0).bounds(), (Bounds{-30, 840, 7750, 30}));
  EXPECT_EQ(box.fraLines(0).style(), Line::Style::Etched);
  EXPECT_EQ(box.Line1.bounds(), (Bounds{120, 2880, 5760, 0}));
  EXPECT_EQ(box.Line1.style(), Line::Style::Plain);
  EXPECT_EQ(box.lblVersion.bounds(), (Bounds{120, 1320, 5895, 255}));
  EXPECT_EQ(box.chkShowSplash.bounds(), (Bounds{120, 2520, 1935, 210}));
}

}  // namespace
}  // namespace parvex
