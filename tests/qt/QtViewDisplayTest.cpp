// What the model sets shows in the Qt backend's widgets and windows.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "ExpectedBoxes.h"
#include "QtViewFixture.h"
#include "platform/qt/Widgets.h"

namespace parvex::qt {
namespace {

TEST_F(QtViewTest, ModelChangesShowInTheWidgets) {
  // Looked up once: later changes to the model must update these same widgets and not replace
  // them. A widget of another type would come back as null, hence the check below.
  auto* label = widgetOf<QLabel>(form.lblCaption);
  auto* button = widgetOf<QPushButton>(form.cmdOk);
  auto* bar = widgetOf<QProgressBar>(form.prgDone);
  ASSERT_TRUE(label != nullptr && button != nullptr && bar != nullptr);

  form.lblCaption.setCaption("file 2 of 3");
  EXPECT_EQ(label->text(), "file 2 of 3");
  form.cmdOk.setCaption("&Close");
  EXPECT_EQ(button->text(), "&Close");
  form.cmdOk.setEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  form.picPage.setVisible(false);
  EXPECT_FALSE(widgetOf<QWidget>(form.picPage)->isVisible());
  // The option button was not hidden itself. It is built on picPage, and Qt reports a widget as
  // visible only while its parents are too.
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
  // `big` is 12884901888, far above what the int of a QProgressBar can hold. A third of it is
  // 4294967296, which would become 0 if cut to 32 bits, so a missing scaling shows up as a wrong
  // value.
  form.prgDone.setMax(big);
  form.prgDone.setValue(big);
  form.prgDone.setValue(0);
  form.prgDone.setValue(big / 3);
  form.lblCaption.setCaption("file 2 of 3");
  // Runs the event loop for 50 ms, time enough for the held-back figures to be drawn. Of the
  // values full, empty and a third, only the last has to be seen.
  QTest::qWait(50);
  EXPECT_EQ(bar->value(), kProgressSteps / 3);
  EXPECT_EQ(label->text(), "file 2 of 3");

  form.prgDone.setValue(big / 2);
  form.prgDone.setValue(big);
  form.lblCaption.setCaption("file 3 of 3");
  // No event loop runs between this call and the checks, so the latest figures must already be in
  // the widgets when it returns.
  form.picPage.setVisible(false);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(label->text(), "file 3 of 3");

  form.prgDone.setValue(big / 2);
  form.prgDone.setValue(0);
  form.lblCaption.setCaption("Done!");
  const ExpectingBoxes expecting;
  // Filled in while the box is open. The starting values, -1 and an empty caption, show up in the
  // checks if the poll never reached the box.
  int barInTheBox = -1;
  QString captionInTheBox;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
      return;
    poll.stop();
    // Read before the box is answered: the figures must be right behind the open box, and a look
    // after it closes would not prove that.
    barInTheBox = bar->value();
    captionInTheBox = label->text();
    box->button(QMessageBox::Ok)->click();
  });
  poll.start();
  toolkit.messageBox("Finished.", msgbox::kOkOnly);
  EXPECT_EQ(barInTheBox, bar->minimum());
  EXPECT_EQ(captionInTheBox, "Done!");
}

TEST_F(QtViewTest, WindowHintsMatchTheBorderStyle) {
  struct Case {
    Form::Decoration decoration;
    std::string caption;
    Qt::WindowFlags present;
    Qt::WindowFlags absent;
  };
  // The present flags must all be set and the absent ones all clear. A flag named in neither
  // column is not checked.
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
    TestForm shown(toolkit);
    shown.setDecoration(c.decoration);
    shown.setCaption(c.caption);
    shown.show();
    QCoreApplication::processEvents();
    const Qt::WindowFlags flags = toolkit.window(shown)->windowFlags();
    EXPECT_EQ(flags & c.present, c.present);
    EXPECT_EQ(flags & c.absent, Qt::WindowFlags());
    // A Qt window whose smallest and largest sizes are equal cannot be resized, so this holds for
    // each of the three border styles.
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
  // The owner on show and the title bar decide the window type: only a framed dialog with no owner
  // on show becomes a plain window. In none of the three cases may there be a minimize button.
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
    if (c.ownerOnShow)
      form.show();
    else
      form.hide();
    TestForm dialog(toolkit);
    dialog.setDecoration(c.decoration);
    dialog.setCaption(c.caption);
    bool checked = false;
    // showModal returns only after the dialog is hidden, so the checks have to run from a timer
    // inside its event loop. The hide at the end of the slot is what lets showModal return.
    QTimer::singleShot(50, [&] {
      QWidget* shown = toolkit.window(dialog);
      ASSERT_NE(shown, nullptr);
      EXPECT_TRUE(shown->isVisible());
      EXPECT_EQ(shown->windowType(), c.type);
      EXPECT_EQ(shown->windowFlags() & Qt::WindowMinimizeButtonHint, Qt::WindowFlags());
      // The transient parent is the owner that the window system is told about, and it belongs to
      // the native window, which exists once the dialog is shown.
      const QWindow* owner = shown->windowHandle()->transientParent();
      if (c.ownerOnShow)
        EXPECT_EQ(owner, window->windowHandle());
      else
        EXPECT_EQ(owner, nullptr);
      checked = true;
      dialog.hide();
    });
    dialog.showModal();
    // Proves that showModal was still waiting when the timer fired and that the checks above
    // really ran.
    EXPECT_TRUE(checked);
  }
}

}  // namespace
}  // namespace parvex::qt
