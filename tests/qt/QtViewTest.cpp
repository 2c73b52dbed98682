// A small window built from the model's controls, shown by the Qt backend and used through
// real Qt events.
#include <sys/mount.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectedBoxes.h"
#include "PostedClick.h"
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
#include "platform/qt/FormView.h"
#include "platform/qt/QtToolkit.h"
#include "platform/qt/Widgets.h"
#include "posix/PrivateMounts.h"
#include "support/TempFolder.h"

namespace parvex::qt {
namespace {

// This machine's drives, with the labels a test gives some of them.
class LabelledDrives final : public Drives {
 public:
  // Keeps a reference and owns nothing, so the wrapped drives must outlive this object.
  explicit LabelledDrives(Drives& drives) : drives_(drives) {}
  std::vector<std::string> drives() const override { return drives_.drives(); }
  // Asks the wrapped drives for all captions first, then overwrites those whose drive name has an
  // entry in labels. The result is matched to names by position, so it relies on one caption
  // coming back per name, in the same order.
  std::vector<std::string> captions(const std::vector<std::string>& names) override {
    std::vector<std::string> shown = drives_.captions(names);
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

  // Drive name to the caption shown for it. It is public so that a test can fill it after the
  // fixture is built; a name without an entry keeps its real caption.
  std::map<std::string, std::string> labels;

 private:
  Drives& drives_;
};

// The form under test, with one or more of each kind of control the tests use. The controls are
// members that register with their parent as they are built, so a parent has to be declared before
// its children.
class TestForm : public Form {
 public:
  // The body runs after the member controls below have been built, which is why it can already set
  // them up.
  explicit TestForm(Toolkit& toolkit) : Form(toolkit, "frmTest", 4800, 3600) {
    setCaption("Test window");
    cmdOk.setDefault();
    cmdStop.setCancel();
    optOne.setInitiallySelected();
    // A fixed list that does not depend on what is mounted. The drive list tests step through it
    // in this order, and the popup test counts on it being replaced by the real drives.
    drvDisks.setDrives({"/", "/media/stick", "/mnt/other"});
    drvDisks.setDrive("/");
  }

  Label lblCaption{*this, "lblCaption", {120, 120, 2000, 255}, "Caption"};
  TextBox txtDigits{*this, "txtDigits", {120, 480, 1500, 285}};
  PictureBox picPage{*this, "picPage", {120, 900, 4000, 1200}};
  // optOne and optTwo have picPage as their container: they form one group of options and
  // disappear when the picture box is hidden.
  OptionButton optOne{picPage, "optOne", {0, 0, 1500, 255}, "&One"};
  OptionButton optTwo{picPage, "optTwo", {0, 300, 1500, 255}, "&Two"};
  // Placed on the form itself, so it belongs to a different group than the two options above.
  OptionButton optOther{*this, "optOther", {120, 2200, 1500, 255}, "Other"};
  CommandButton cmdOk{*this, "cmdOk", {120, 2700, 1215, 315}, "&Okay"};
  CommandButton cmdStop{*this, "cmdStop", {1500, 2700, 1215, 315}, "&Stop"};
  ProgressBar prgDone{*this, "prgDone", {120, 3150, 4500, 285}};
  DriveList drvDisks{*this, "drvDisks", {2200, 480, 2000, 315}};
};

// Gives each test a fresh toolkit and a form already on show. Tests drive the Qt widgets with
// events and check the model, or change the model and check the widgets; widgetOf leads from one
// side to the other.
class QtViewTest : public ::testing::Test {
 protected:
  // The form is shown before its window is looked up, and the test body starts once the window is
  // exposed, since the tests send it real mouse and key events. A failed ASSERT here keeps the
  // body from running.
  void SetUp() override {
    form.show();
    QCoreApplication::processEvents();
    window = toolkit.window(form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }

  // Gives null when the control's widget is of another class, so an ASSERT_NE on the result also
  // checks which Qt class stands for the control.
  template <typename Widget>
  Widget* widgetOf(const Control& control) {
    return dynamic_cast<Widget*>(toolkit.widget(form, control));
  }

  // The order of these members matters: each of drives, toolkit and form holds on to something
  // declared above it. They are destroyed in reverse, so the form goes while its toolkit still
  // exists.
  QtProgramInfo program{{}};
  LinuxDrives machineDrives{SystemDiskService(), OwnMediaFolders()};
  LabelledDrives drives{machineDrives};
  QtToolkit toolkit{drives, program};
  TestForm form{toolkit};
  // Set once in SetUp. After form.unload() it no longer points to the form's window and has to be
  // looked up again.
  QWidget* window = nullptr;
};

TEST_F(QtViewTest, TypedKeysPassTheModelsKeyPressFirst) {
  int keyPresses = 0;
  int changes = 0;
  // Runs before the character reaches the text. A key set to 0 is gone for both the model and the
  // widget, and raises no Change.
  form.txtDigits.KeyPress = [&](int& key) {
    ++keyPresses;
    if ((key < '0' || key > '9') && key != TextBox::kBackspace)
      key = 0;
  };
  form.txtDigits.Change = [&] { ++changes; };
  auto* edit = widgetOf<QLineEdit>(form.txtDigits);
  ASSERT_NE(edit, nullptr);

  QTest::keyClick(edit, Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(form.txtDigits.text(), "");
  EXPECT_EQ(edit->text(), "");
  EXPECT_EQ(changes, 0);

  QTest::keyClicks(edit, "7x4");
  EXPECT_EQ(keyPresses, 4);
  EXPECT_EQ(form.txtDigits.text(), "74");
  EXPECT_EQ(edit->text(), "74");
  EXPECT_EQ(edit->cursorPosition(), 2);
  EXPECT_EQ(changes, 2);

  // The caret the person placed is where the next character goes.
  QTest::keyClick(edit, Qt::Key_Home);
  QTest::keyClick(edit, Qt::Key_1);
  EXPECT_EQ(form.txtDigits.text(), "174");
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(form.txtDigits.text(), "74");
  EXPECT_EQ(edit->text(), "74");
}

TEST_F(QtViewTest, TheMaximumLengthHoldsForThePersonButNotForTheProgram) {
  form.txtDigits.setMaxLength(9);
  auto* edit = widgetOf<QLineEdit>(form.txtDigits);
  ASSERT_NE(edit, nullptr);
  // The program may exceed the limit: all ten characters stay although the maximum is 9.
  form.txtDigits.setText("1234567890");
  EXPECT_EQ(edit->text(), "1234567890");

  form.txtDigits.setText("1234567");
  // Typing stops at the limit: 1234567 takes 8 and 9, and the 0 finds no room.
  QTest::keyClicks(edit, "890");
  EXPECT_EQ(form.txtDigits.text(), "123456789");
  EXPECT_EQ(edit->text(), "123456789");
}

TEST_F(QtViewTest, DeleteAndPasteGoThroughTheWidgetWithoutKeyPress) {
  int keyPresses = 0;
  int changes = 0;
  form.txtDigits.KeyPress = [&](int& key) {
    ++keyPresses;
    key = 0;
  };
  form.txtDigits.Change = [&] { ++changes; };
  form.txtDigits.setMaxLength(5);
  form.txtDigits.setText("12");
  // Clears what the setup raised, so that 1 below means the paste and 2 the paste and the
  // deletion.
  changes = 0;
  auto* edit = widgetOf<QLineEdit>(form.txtDigits);
  ASSERT_NE(edit, nullptr);

  QGuiApplication::clipboard()->setText("abcdefgh");
  // Ctrl+V fills the three places left of five with abc, and Change is raised once for the whole
  // paste, not per letter.
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form.txtDigits.text(), "12abc");
  EXPECT_EQ(changes, 1);

  QTest::keyClick(edit, Qt::Key_Home);
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(form.txtDigits.text(), "2abc");
  EXPECT_EQ(form.txtDigits.selStart(), 0);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(keyPresses, 0);
}

TEST_F(QtViewTest, ASelectionTheProgramMakesShowsAndTypingReplacesIt) {
  form.txtDigits.setText("1234");
  form.txtDigits.setSelection(1, 2);
  auto* edit = widgetOf<QLineEdit>(form.txtDigits);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->selectedText(), "23");
  // The selected 23 is replaced as one piece: 1, then 9, then 4.
  QTest::keyClick(edit, Qt::Key_9);
  EXPECT_EQ(form.txtDigits.text(), "194");
  EXPECT_EQ(edit->text(), "194");
}

TEST_F(QtViewTest, AClickOnARadioButtonSelectsThroughTheModel) {
  int clicks = 0;
  form.optTwo.Click = [&] { ++clicks; };
  auto* one = widgetOf<QRadioButton>(form.optOne);
  auto* two = widgetOf<QRadioButton>(form.optTwo);
  auto* other = widgetOf<QRadioButton>(form.optOther);
  ASSERT_TRUE(one != nullptr && two != nullptr && other != nullptr);
  EXPECT_TRUE(one->isChecked());

  // The click has to pass through the model, which raises Click once and clears optOne; both the
  // model's values and the widgets' checked states must follow.
  QTest::mouseClick(two, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(form.optTwo.value());
  EXPECT_FALSE(form.optOne.value());
  EXPECT_TRUE(two->isChecked());
  EXPECT_FALSE(one->isChecked());

  // A second click changes nothing; an option of another container is a group of its own.
  QTest::mouseClick(two, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(two->isChecked());
  // Selecting optOther leaves optTwo selected, because their containers differ.
  QTest::mouseClick(other, Qt::LeftButton);
  EXPECT_TRUE(form.optOther.value());
  EXPECT_TRUE(form.optTwo.value());
  EXPECT_TRUE(two->isChecked());
}

TEST_F(QtViewTest, ClicksOnLabelsAndTextBoxesRaiseTheirClick) {
  int labelClicks = 0;
  int boxClicks = 0;
  form.lblCaption.Click = [&] { ++labelClicks; };
  form.txtDigits.Click = [&] { ++boxClicks; };
  // Labels have no click signal of their own in Qt, so this checks that the backend turns mouse
  // events into the model's Click.
  QTest::mouseClick(widgetOf<QLabel>(form.lblCaption), Qt::LeftButton);
  QTest::mouseClick(widgetOf<QLineEdit>(form.txtDigits), Qt::LeftButton);
  EXPECT_EQ(labelClicks, 1);
  EXPECT_EQ(boxClicks, 1);
}

TEST_F(QtViewTest, ModelChangesShowInTheWidgets) {
  auto* label = widgetOf<QLabel>(form.lblCaption);
  auto* button = widgetOf<QPushButton>(form.cmdOk);
  auto* bar = widgetOf<QProgressBar>(form.prgDone);
  ASSERT_TRUE(label != nullptr && button != nullptr && bar != nullptr);

  form.lblCaption.setCaption("file 2 of 3");
  EXPECT_EQ(label->text(), "file 2 of 3");
  form.cmdOk.setCaption("&Close");
  // The ampersand is passed on unchanged, since Qt too reads it as the mark of the access key.
  EXPECT_EQ(button->text(), "&Close");
  form.cmdOk.setEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  form.picPage.setVisible(false);
  EXPECT_FALSE(widgetOf<QWidget>(form.picPage)->isVisible());
  // optOne was not hidden itself: a Qt widget counts as invisible when its parent is.
  EXPECT_FALSE(widgetOf<QRadioButton>(form.optOne)->isVisible());
  form.setCaption("Renamed");
  EXPECT_EQ(window->windowTitle(), "Renamed");
}

// A split sets the bars and the status after every chunk, a full and an empty piece bar within a
// frame at every piece: the widgets show the latest figures by the next frame, and at once before
// any other change (a page change) and before a box.
TEST_F(QtViewTest, BarsAndCaptionsShowTheirLatestFiguresByTheNextFrame) {
  auto* label = widgetOf<QLabel>(form.lblCaption);
  auto* bar = widgetOf<QProgressBar>(form.prgDone);
  ASSERT_TRUE(label != nullptr && bar != nullptr);
  // Figures beyond the int range are scaled onto the bar's steps.
  const std::int64_t big = std::int64_t{3} << 32;
  // big is 12884901888, far above the 2147483647 a QProgressBar can hold as an int, so the figures
  // cannot be handed over as they are.
  form.prgDone.setMax(big);
  form.prgDone.setValue(big);
  form.prgDone.setValue(0);
  // Full, empty and then a third are set without a pause; after the wait the last one counts,
  // 4294967296 of 12884901888, which is a third of the steps.
  form.prgDone.setValue(big / 3);
  form.lblCaption.setCaption("file 2 of 3");
  QTest::qWait(50);
  EXPECT_EQ(bar->value(), kProgressSteps / 3);
  EXPECT_EQ(label->text(), "file 2 of 3");

  form.prgDone.setValue(big / 2);
  form.prgDone.setValue(big);
  form.lblCaption.setCaption("file 3 of 3");
  // No event loop runs between the new figures and the checks. Hiding picPage must therefore
  // itself bring the waiting bar value and caption to the widgets.
  form.picPage.setVisible(false);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(label->text(), "file 3 of 3");

  form.prgDone.setValue(big / 2);
  form.prgDone.setValue(0);
  form.lblCaption.setCaption("Done!");
  const ExpectingBoxes expecting;
  // A value the bar is not expected to show, so the check at the end fails if the poll never met
  // the box.
  int barInTheBox = -1;
  QString captionInTheBox;
  QTimer poll;
  // messageBox blocks until it is answered, so the test has to act from inside the box's own event
  // loop. An interval of 0 makes the timer fire whenever that loop has nothing else to do.
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The timer may fire before the box is up; it then just waits for the next round.
    if (box == nullptr || !box->isVisible())
      return;
    poll.stop();
    // Read while the box is still open: reading after messageBox returns could not tell whether
    // the figures were there in time.
    barInTheBox = bar->value();
    captionInTheBox = label->text();
    // Ends the box and lets messageBox return.
    box->button(QMessageBox::Ok)->click();
  });
  poll.start();
  toolkit.messageBox("Finished.", msgbox::kOkOnly);
  EXPECT_EQ(barInTheBox, bar->minimum());
  EXPECT_EQ(captionInTheBox, "Done!");
}

TEST_F(QtViewTest, ADriveChosenInTheListIsTheModelsDrive) {
  int changes = 0;
  // Refuses /mnt/other by setting the drive back from within Change. Should this raise Change
  // again, the drive is / by then and the handler goes no further.
  form.drvDisks.Change = [&] {
    ++changes;
    if (form.drvDisks.drive() == "/mnt/other")
      form.drvDisks.setDrive("/");  // refused
  };
  auto* combo = widgetOf<QComboBox>(form.drvDisks);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), "/");

  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(form.drvDisks.drive(), "/media/stick");
  EXPECT_EQ(changes, 1);
  // The second Down picks /mnt/other, the handler sets / again, and the combo box must show the
  // refusal as well as the model.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(form.drvDisks.drive(), "/");
  EXPECT_EQ(combo->currentText(), "/");

  // A drive set by the program is refused by the same handler; with the handler removed below, the
  // program's choice stays.
  form.drvDisks.setDrive("/mnt/other");
  EXPECT_EQ(combo->currentText(), "/");
  form.drvDisks.Change = nullptr;
  form.drvDisks.setDrive("/media/stick");
  EXPECT_EQ(combo->currentText(), "/media/stick");
}

TEST_F(QtViewTest, OpeningADriveListReadsTheDrivesMountedNow) {
  // A disk mounted after the list was filled: a real tmpfs where the machine lets us mount one.
  const std::string mediaFolder = OwnMediaFolders().front();
  // Declared before disk and therefore destroyed after it, so the folder outlasts the mount made
  // inside it.
  const testing::PrivateMedia media(mediaFolder);
  // Mounting needs rights that not every machine grants, so the test is skipped there and does not
  // fail.
  if (!media.ready())
    GTEST_SKIP() << "no media folder of the test's own can be mounted: " << media.refusal();
  const testing::TestMount disk("parvex-test", mediaFolder + "/DISK", "tmpfs", 0, "size=64k");
  ASSERT_TRUE(disk.mounted()) << disk.refusal();
  auto* combo = widgetOf<QComboBox>(form.drvDisks);
  ASSERT_NE(combo, nullptr);
  const QString mounted = QString::fromStdString(mediaFolder + "/DISK");
  // The disk is mounted but the list still holds the three names from the form's constructor; the
  // rereading happens on opening.
  EXPECT_EQ(combo->findText(mounted), -1);
  combo->showPopup();
  EXPECT_NE(combo->findText(mounted), -1);
  // The model's list is renewed along with the combo box, and equals what the toolkit's drives
  // report now.
  EXPECT_EQ(form.drvDisks.drives(), toolkit.drives().drives());
  EXPECT_EQ(combo->findText("/media/stick"), -1) << "a drive that is gone leaves the list";
  EXPECT_EQ(form.drvDisks.drive(), "/") << "the choice stays";
  EXPECT_EQ(combo->currentText(), "/");
  combo->hidePopup();
}

TEST_F(QtViewTest, WindowHintsMatchTheBorderStyle) {
  // One kind of window: all flags in present must be set and none of those in absent. Flags in
  // neither are left unchecked.
  struct Case {
    Form::Decoration decoration;
    std::string caption;
    Qt::WindowFlags present;
    Qt::WindowFlags absent;
  };
  const Case cases[] = {
      // The main window: fixed single border with a minimize button.
      {{BorderStyle::FixedSingle, true, true, true, true},
       "Parvex 2.0",
       Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
       Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint},
      // The quick-split dialog: a fixed dialog with only its close box.
      {{BorderStyle::FixedDialog, false, true, false, true},
       "Drag and Drop \\ Send To",
       Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
       Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint},
      // The about box: no caption and no control box, so no title bar at all.
      {{BorderStyle::FixedDialog, false, false, false, false},
       "",
       Qt::FramelessWindowHint,
       Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // A form of its own for each case, so that the decoration is set before its window is first
    // shown.
    TestForm shown(toolkit);
    shown.setDecoration(c.decoration);
    shown.setCaption(c.caption);
    shown.show();
    QCoreApplication::processEvents();
    const Qt::WindowFlags flags = toolkit.window(shown)->windowFlags();
    // Comparing with the whole mask asks for all its bits; a plain test for nonzero would be
    // content with one of them.
    EXPECT_EQ(flags & c.present, c.present);
    EXPECT_EQ(flags & c.absent, Qt::WindowFlags());
    // Equal minimum and maximum sizes are how a Qt window is kept from being resized.
    EXPECT_EQ(toolkit.window(shown)->minimumSize(), toolkit.window(shown)->maximumSize())
        << "fixed size";
  }
}

TEST_F(QtViewTest, AModalDialogWithNoWindowOfOursOnShowStandsAloneInTheTaskBar) {
  const Form::Decoration framed{BorderStyle::FixedDialog, false, true, false, true};
  const Form::Decoration frameless{BorderStyle::FixedDialog, false, false, false, false};
  struct Case {
    const char* name;
    bool ownerOnShow;
    Form::Decoration decoration;
    const char* caption;
    Qt::WindowType type;
  };
  const Case cases[] = {
      {"over the main window: a dialog of it", true, framed, "Drag and Drop \\ Send To",
       Qt::Dialog},
      {"alone: a window of its own, which cannot be minimised away", false, framed,
       "Drag and Drop \\ Send To", Qt::Window},
      {"alone without a title bar, as the about box: nothing to minimise it by", false, frameless,
       "", Qt::Dialog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's form is the only possible owner here, so showing or hiding it decides whether
    // the dialog has one.
    if (c.ownerOnShow)
      form.show();
    else
      form.hide();
    TestForm dialog(toolkit);
    dialog.setDecoration(c.decoration);
    dialog.setCaption(c.caption);
    bool checked = false;
    // Queued before showModal, which does not return while the dialog is up; the checks run in its
    // event loop, 50 ms later, when the window exists.
    QTimer::singleShot(50, [&] {
      QWidget* shown = toolkit.window(dialog);
      ASSERT_NE(shown, nullptr);
      EXPECT_TRUE(shown->isVisible());
      EXPECT_EQ(shown->windowType(), c.type);
      EXPECT_EQ(shown->windowFlags() & Qt::WindowMinimizeButtonHint, Qt::WindowFlags());
      // The transient parent is what tells the window manager that a window belongs to another
      // one. It must be the main window, or nothing when that is hidden.
      const QWindow* owner = shown->windowHandle()->transientParent();
      if (c.ownerOnShow)
        EXPECT_EQ(owner, window->windowHandle());
      else
        EXPECT_EQ(owner, nullptr);
      // Checked after showModal, so that a dialog that closes before the timer fires does not pass
      // unnoticed.
      checked = true;
      // Hiding the dialog ends showModal and lets the loop go on to the next case.
      dialog.hide();
    });
    dialog.showModal();
    EXPECT_TRUE(checked);
  }
}

TEST_F(QtViewTest, ADriveListShowsLabelsButChoosesByName) {
  const std::string disk = "/media/anna/3A1F-0C22";
  const QString caption = QStringLiteral("Holiday pictures of 2024 (/media/anna/3A1F-0C22)");
  // The label is in place before setDrives, so that filling the list can pick it up.
  drives.labels[disk] = caption.toStdString();
  form.drvDisks.setDrives({"/", disk});
  auto* combo = widgetOf<QComboBox>(form.drvDisks);
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(1), caption);
  QTest::keyClick(combo, Qt::Key_Down);
  // The model gets the drive's name, while the combo box goes on showing the caption; the two must
  // not be mixed up.
  EXPECT_EQ(form.drvDisks.drive(), disk);
  EXPECT_EQ(combo->currentText(), caption);
  // The list opens wide enough to read the whole of its longest entry.
  combo->showPopup();
  // The closed box can be narrower than the caption, so the width of the opened list is measured
  // against the text in the combo box's font.
  EXPECT_GE(combo->view()->width(), combo->fontMetrics().horizontalAdvance(caption));
  combo->hidePopup();
}

TEST_F(QtViewTest, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
  int okays = 0;
  int stops = 0;
  form.cmdOk.Click = [&] { ++okays; };
  form.cmdStop.Click = [&] { ++stops; };
  auto* edit = widgetOf<QLineEdit>(form.txtDigits);
  // Return and Escape arrive at the text box and still press cmdOk and cmdStop, which the form's
  // constructor marked as default and cancel.
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(okays, 1);
  EXPECT_EQ(stops, 1);
  form.cmdOk.setEnabled(false);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(okays, 1);
}

TEST_F(QtViewTest, TheCloseBoxAsksTheModel) {
  // The request to close goes to the model first; without a handler the window stays.
  window->close();
  EXPECT_TRUE(window->isVisible()) << "without a Closing handler the close is ignored";
  int closings = 0;
  form.Closing = [&] {
    ++closings;
    form.hide();
  };
  window->close();
  EXPECT_EQ(closings, 1);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(QtViewTest, AModalShowingEndsWhenAHandlerHidesTheWindow) {
  // SetUp has already shown the form, so it is hidden first to be shown again as a modal window.
  form.hide();
  form.cmdOk.Click = [&] { form.hide(); };
  // Queued now and run by the event loop inside showModal. The click hides the form from within
  // its handler, which has to end that loop.
  QTimer::singleShot(
      0, [this] { QTest::mouseClick(widgetOf<QPushButton>(form.cmdOk), Qt::LeftButton); });
  form.showModal();
  EXPECT_FALSE(form.visible());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(QtViewTest, AYieldLetsAQueuedClickEndALongLoop) {
  bool stopped = false;
  form.cmdStop.Click = [&] { stopped = true; };
  // The click is queued, not delivered, so stopped is still false until something handles events.
  PostClick(widgetOf<QPushButton>(form.cmdStop));
  EXPECT_FALSE(stopped);
  int rounds = 0;
  // The limit of 1000 keeps a failing test from running forever; the click must already be handled
  // in the first round.
  while (!stopped && rounds < 1000) {
    ++rounds;
    toolkit.yield();
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(rounds, 1);
}

// A loop that yields after every step runs the whole event loop only once a frame; what a
// person queued in between is still handled at the very next yield.
TEST_F(QtViewTest, InputQueuedBetweenTwoYieldsIsHandledAtTheSecond) {
  // The expected text is the full record of presses, so a button pressed twice gives "stop stop "
  // and fails.
  struct Case {
    const char* what;
    std::string pressed;
    std::function<void()> queue;
  };
  // Posts to the widget that has the focus, as real keys would go, or to the window when none has
  // it. postEvent takes over the events, so they are not deleted here.
  const auto queueKey = [this](Qt::Key key) {
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
  };
  const Case cases[] = {
      {"a click on Stop", "stop ", [this] { PostClick(widgetOf<QPushButton>(form.cmdStop)); }},
      {"Esc", "stop ", [&] { queueKey(Qt::Key_Escape); }},
      {"Enter", "ok ", [&] { queueKey(Qt::Key_Return); }},
  };
  std::string clicked;
  form.cmdOk.Click = [&] { clicked += "ok "; };
  form.cmdStop.Click = [&] { clicked += "stop "; };
  for (const Case& input : cases) {
    clicked.clear();
    // This yield comes directly before the input is queued, so the next one usually falls within
    // the same frame, the case in which the whole event loop is not run.
    toolkit.yield();
    input.queue();
    // Nothing may happen before the second yield, which shows that the input was really waiting in
    // the queue.
    EXPECT_EQ(clicked, "") << input.what;
    toolkit.yield();
    EXPECT_EQ(clicked, input.pressed) << input.what;
  }
}

TEST_F(QtViewTest, AnUnloadedFormGetsAFreshWindowOnTheNextShowing) {
  form.unload();
  EXPECT_EQ(toolkit.window(form), nullptr);
  // The caption changes while the form has no window; the model keeps it, and the new label is
  // built from it on the next showing.
  form.lblCaption.setCaption("after the unload");  // nothing may reach the old widgets
  form.show();
  QWidget* again = toolkit.window(form);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, window);
  EXPECT_EQ(widgetOf<QLabel>(form.lblCaption)->text(), "after the unload");
}

}  // namespace
}  // namespace parvex::qt
