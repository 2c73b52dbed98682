/*
 * Gives the view tests a window with one or more of each control they use, already on show when a
 * test body starts. The form is the model side, and the toolkit makes a Qt widget for each
 * control. A test changes the model and looks at the widget, or sends the widget an event and
 * looks at the model. Drive names come from the machine through a wrapper that can replace their
 * captions.
 */
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CommandButton.h"
#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/ProgressBar.h"
#include "platform/TextBox.h"
#include "platform/linux/DiskLocation.h"
#include "platform/linux/LinuxDrives.h"
#include "platform/linux/UDisksService.h"
#include "platform/qt/DesktopInfo.h"
#include "platform/qt/QtToolkit.h"

// A small window built from the model's controls, shown by the Qt backend and used through
// real Qt events.
namespace parvex::qt {

// This machine's drives, with the labels a test gives some of them.
class LabelledDrives final : public Drives {
 public:
  // Keeps only a reference, so the wrapped drives must outlive this object.
  explicit LabelledDrives(Drives& drives) : drives_(drives) {}
  std::vector<std::string> drives() const override { return drives_.drives(); }
  std::vector<std::string> captions(const std::vector<std::string>& names) override {
    std::vector<std::string> shown = drives_.captions(names);
    // The result has one caption per name, in the same order. A name with an entry in `labels`
    // gets that text, and the others keep the caption of the wrapped drives.
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (const auto label = labels.find(names[i]); label != labels.end())
        shown[i] = label->second;
    }
    return shown;
  }
  std::string currentDrive() const override { return drives_.currentDrive(); }
  bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) override {
    return drives_.diskFreeSpace(root, figures);
  }

  std::map<std::string, std::string> labels;

 private:
  Drives& drives_;
};

class TestForm : public Form {
 public:
  // The controls below have default initialisers, so they are all built by the time this body runs
  // and can be set up here.
  explicit TestForm(Toolkit& toolkit) : Form(toolkit, "frmTest", 4800, 3600) {
    setCaption("Test window");
    cmdOk.setDefault();
    cmdStop.setCancel();
    optOne.setInitiallySelected();
    drvDisks.setDrives({"/", "/media/stick", "/mnt/other"});
    drvDisks.setDrive("/");
  }

  Label lblCaption{*this, "lblCaption", {120, 120, 2000, 255}, "Caption"};
  TextBox txtDigits{*this, "txtDigits", {120, 480, 1500, 285}};
  PictureBox picPage{*this, "picPage", {120, 900, 4000, 1200}};
  // This button and the next belong to the picture box and vanish with it, while optOther sits on
  // the form itself. The box must be declared before them because they take it as their parent.
  OptionButton optOne{picPage, "optOne", {0, 0, 1500, 255}, "&One"};
  OptionButton optTwo{picPage, "optTwo", {0, 300, 1500, 255}, "&Two"};
  OptionButton optOther{*this, "optOther", {120, 2200, 1500, 255}, "Other"};
  CommandButton cmdOk{*this, "cmdOk", {120, 2700, 1215, 315}, "&Okay"};
  CommandButton cmdStop{*this, "cmdStop", {1500, 2700, 1215, 315}, "&Stop"};
  ProgressBar prgDone{*this, "prgDone", {120, 3150, 4500, 285}};
  DriveList drvDisks{*this, "drvDisks", {2200, 480, 2000, 315}};
};

class QtViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Showing the form creates its window, so the lookup comes after it. A failed check here keeps
    // the test body from running with a null window.
    form.show();
    QCoreApplication::processEvents();
    window = toolkit.window(form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }

  template <typename Widget>
  Widget* widgetOf(const Control& control) {
    // Gives null if the control's widget is of another type. Widgets do not survive an unload of
    // the form, so they must be looked up again after the next showing.
    return dynamic_cast<Widget*>(toolkit.widget(form, control));
  }

  // Each member is built from ones above it, so the order matters. They are destroyed in reverse,
  // the form before the toolkit it uses.
  QtProgramInfo program{{}};
  LinuxDrives machineDrives{SystemDiskService(), OwnMediaFolders()};
  LabelledDrives drives{machineDrives};
  QtToolkit toolkit{drives, program};
  TestForm form{toolkit};
  QWidget* window = nullptr;
};

}  // namespace parvex::qt
