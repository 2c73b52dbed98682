// The accessibility tree of the Qt windows, as Qt hands it to a screen reader: every control on
// show that takes the focus has a name, the boxes are named by their labels and related to them,
// every figure carries its words, and the windows read as a frame and dialogs with their titles.
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LinuxDesktop.h"
#include "app/Program.h"
#include "app/frmDnDST.h"
#include "app/frmMain.h"
#include "app/frmWelcome.h"
#include "platform/posix/PosixFileTable.h"
#include "platform/qt/QtToolkit.h"
#include "support/TempFolder.h"

namespace parvex::qt {
namespace {

struct Read {
  QAccessibleInterface* node;
  QString name;
  QAccessible::Role role;
};

void Walk(QAccessibleInterface* node, std::vector<Read>& out) {
  if (node == nullptr)
    return;
  out.push_back({node, node->text(QAccessible::Name), node->role()});
  for (int i = 0; i < node->childCount(); ++i)
    Walk(node->child(i), out);
}

std::vector<Read> ReadWindow(QWidget* window) {
  std::vector<Read> out;
  Walk(QAccessible::queryAccessibleInterface(window), out);
  return out;
}

// What a reader hears for a control's widget.
Read ReadOf(QWidget* widget) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
  return {node, node->text(QAccessible::Name), node->role()};
}

// What a reader says a control is called by: the label it is related to, else its own name.
QString LabelOf(const Read& read) {
  const auto labels = read.node->relations(QAccessible::Label);
  return labels.isEmpty() ? read.name : labels.front().first->text(QAccessible::Name);
}

// Nothing on show that takes the focus is nameless; returns how many such controls there are.
int ExpectFocusableNamed(const std::vector<Read>& tree, const std::string& where) {
  int focusable = 0;
  for (const Read& read : tree) {
    const QAccessible::State state = read.node->state();
    if (!state.focusable || state.invisible)
      continue;
    ++focusable;
    EXPECT_FALSE(read.name.trimmed().isEmpty())
        << where << ": a focusable " << read.role << " has no name";
  }
  return focusable;
}

class QtAccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop.settings.writeSetting("Parvex", "Current Version", "ShowSplash", "False");
    toolkit.atEnd([] {
      std::fputs("the program ended\n", stderr);
      std::abort();
    });
    program.Start();
    QCoreApplication::processEvents();
    window = toolkit.window(main());
    ASSERT_NE(window, nullptr);
  }

  frmMain& main() { return program.main(); }
  Read read(const Control& control) { return ReadOf(toolkit.widget(main(), control)); }

  testing::TempFolder folder;
  LinuxDesktop desktop;
  QtToolkit& toolkit = desktop.ui;
  PosixFileTable files;
  Program program{desktop.services(), files};
  QWidget* window = nullptr;
};

TEST_F(QtAccessibilityTest, EveryPageReadsWithNamesAndTheWindowAsAFrameWithItsTitle) {
  const std::string source = folder / "msie301.zip";
  testing::WriteFile(source, testing::PatternBytes(3000000));
  const Read frame = ReadOf(window);
  EXPECT_EQ(frame.role, QAccessible::Window);
  EXPECT_EQ(frame.name, "Parvex 2.0");

  for (int page = 0; page <= 6; ++page) {
    if (page > 0)
      main().cmdNext_Click();
    if (page == 1)
      main().txtFTSName.setText(source);
    QCoreApplication::processEvents();
    EXPECT_GT(ExpectFocusableNamed(ReadWindow(window), "page " + std::to_string(page)), 0);
    if (page == 2) {
      EXPECT_EQ(read(main().lblFilesize).name, "File size in bytes: 3000000");
      EXPECT_EQ(read(main().lblFilesize).role, QAccessible::StaticText);
      EXPECT_EQ(read(main().lblNumber).name, "Files that will be made: 3");
      EXPECT_EQ(read(main().lblLastsize).name, "Size of the last file in bytes: 84672");
      EXPECT_EQ(read(main().lblFilename).name, "File to split");
      EXPECT_EQ(read(main().txtExact).name, "No more than");
      EXPECT_EQ(read(main().txtExact).role, QAccessible::EditableText);
      EXPECT_EQ(LabelOf(read(main().drvDirect)), "Directly to disks in");
      EXPECT_EQ(read(main().drvDirect).role, QAccessible::ComboBox);
      EXPECT_EQ(read(main().optExact).role, QAccessible::RadioButton);
    }
    if (page == 5) {
      EXPECT_EQ(read(main().lblFinishAllsize).name, "Size of each of them in bytes: 1457664");
      EXPECT_EQ(read(main().lblFinishName).name, "The files will be named:");
    }
  }
  ASSERT_EQ(main().lblDone.caption(), "Done!");
  EXPECT_EQ(read(main().prgCurrent).name, "Current file progress:");
  EXPECT_EQ(read(main().prgCurrent).role, QAccessible::ProgressBar);
  EXPECT_EQ(read(main().prgOverall).name, "Overall progress:");
  EXPECT_EQ(read(main().cmdNext).name, "Restart");
  EXPECT_EQ(read(main().cmdNext).role, QAccessible::Button);

  // A box and the label that introduces it are tied for the reader both ways.
  const Read box = read(main().txtFTSScript);
  EXPECT_EQ(box.name, "Filename:");
  const auto labels = box.node->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front().first->object(), toolkit.widget(main(), main().lblDisplay(30)));
  EXPECT_EQ(LabelOf(read(main().prgOverall)), "Overall progress:");
}

TEST_F(QtAccessibilityTest, TheQuickSplitDialogAndTheAboutBoxReadAsDialogsWithNames) {
  frmDnDST dialog(main().session());
  dialog.show();
  QCoreApplication::processEvents();
  QWidget* quick = toolkit.window(dialog);
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(ReadOf(quick).role, QAccessible::Dialog);
  EXPECT_EQ(ReadOf(quick).name, "Drag and Drop \\ Send To");
  EXPECT_GT(ExpectFocusableNamed(ReadWindow(quick), "quick split"), 0);
  const Read frame = ReadOf(toolkit.widget(dialog, dialog.fraDnDST));
  EXPECT_EQ(frame.role, QAccessible::Grouping);
  EXPECT_EQ(frame.name, "How would you like to split this file?");
  dialog.optDirect.personClick();
  QCoreApplication::processEvents();
  EXPECT_EQ(LabelOf(ReadOf(toolkit.widget(dialog, dialog.drvDnDST))), "Direct to disks in:");
  dialog.hide();

  frmWelcome box(main());
  box.show();
  QCoreApplication::processEvents();
  QWidget* about = toolkit.window(box);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(ReadOf(about).role, QAccessible::Dialog);
  EXPECT_EQ(ReadOf(about).name, "About Parvex");
  EXPECT_GT(ExpectFocusableNamed(ReadWindow(about), "about box"), 0);
  box.unload();
}

}  // namespace
}  // namespace parvex::qt
