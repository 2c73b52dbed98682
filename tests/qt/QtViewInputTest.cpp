// Keys, clicks and pastes on the Qt backend's widgets reach the model as a person's do.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "ExpectedBoxes.h"
#include "QtViewFixture.h"

namespace parvex::qt {
namespace {

TEST_F(QtViewTest, TypedKeysPassTheModelsKeyPressFirst) {
  int keyPresses = 0;
  int changes = 0;
  // The handler gets the key by reference: setting it to 0 drops the key before the text changes.
  // Backspace is let through, or the deletion further down would be dropped too.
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

  // With the refused A before them, 7, x and 4 make four key presses; x is dropped, so there are
  // two changes and the caret stands at 2, behind 74.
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
  // A QLineEdit cuts text to its own maxLength, so ten characters surviving here mean the limit of
  // 9 is not applied to the program's text.
  form.txtDigits.setText("1234567890");
  EXPECT_EQ(edit->text(), "1234567890");

  form.txtDigits.setText("1234567");
  // Seven characters leave room for two: 8 and 9 go in, 0 is dropped.
  QTest::keyClicks(edit, "890");
  EXPECT_EQ(form.txtDigits.text(), "123456789");
  EXPECT_EQ(edit->text(), "123456789");
}

TEST_F(QtViewTest, DeleteAndPasteGoThroughTheWidgetWithoutKeyPress) {
  int keyPresses = 0;
  int changes = 0;
  // This handler swallows whatever reaches it, so a paste or a deletion sent through KeyPress
  // would leave the text as it was.
  form.txtDigits.KeyPress = [&](int& key) {
    ++keyPresses;
    key = 0;
  };
  form.txtDigits.Change = [&] { ++changes; };
  form.txtDigits.setMaxLength(5);
  form.txtDigits.setText("12");
  // Counting starts over here, so that the checks below see the person's changes alone, whatever
  // the setText above raised.
  changes = 0;
  auto* edit = widgetOf<QLineEdit>(form.txtDigits);
  ASSERT_NE(edit, nullptr);

  QGuiApplication::clipboard()->setText("abcdefgh");
  // The room left is 5 - 2 = 3, so abc goes in behind 12 and the rest of the clipboard is cut off,
  // all as a single change.
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form.txtDigits.text(), "12abc");
  EXPECT_EQ(changes, 1);

  QTest::keyClick(edit, Qt::Key_Home);
  // Delete at the front removes the 1; the model's selStart has to agree with the caret, which
  // stays at 0.
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(form.txtDigits.text(), "2abc");
  EXPECT_EQ(form.txtDigits.selStart(), 0);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(keyPresses, 0);
}

TEST_F(QtViewTest, ASelectionTheProgramMakesShowsAndTypingReplacesIt) {
  form.txtDigits.setText("1234");
  // Start 1 and length 2 select 23 in 1234; the 9 then takes the place of both digits.
  form.txtDigits.setSelection(1, 2);
  auto* edit = widgetOf<QLineEdit>(form.txtDigits);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->selectedText(), "23");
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
  // optOther sits on the form and optTwo in picPage, so both can be selected at once.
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
  QTest::mouseClick(widgetOf<QLabel>(form.lblCaption), Qt::LeftButton);
  QTest::mouseClick(widgetOf<QLineEdit>(form.txtDigits), Qt::LeftButton);
  EXPECT_EQ(labelClicks, 1);
  EXPECT_EQ(boxClicks, 1);
}

TEST_F(QtViewTest, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
  int okays = 0;
  int stops = 0;
  form.cmdOk.Click = [&] { ++okays; };
  form.cmdStop.Click = [&] { ++stops; };
  auto* edit = widgetOf<QLineEdit>(form.txtDigits);
  // The keys go to the text box, not to a button, so the press has to find its way to the default
  // and cancel buttons.
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(okays, 1);
  EXPECT_EQ(stops, 1);
  form.cmdOk.setEnabled(false);
  // With the default button disabled Enter presses nothing, and the count stays at 1.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(okays, 1);
}

TEST_F(QtViewTest, TheCloseBoxAsksTheModel) {
  window->close();
  EXPECT_TRUE(window->isVisible()) << "without a Closing handler the close is ignored";
  int closings = 0;
  // The window goes away because the handler hides the form; close() alone did not do it above.
  form.Closing = [&] {
    ++closings;
    form.hide();
  };
  window->close();
  EXPECT_EQ(closings, 1);
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace parvex::qt
