// Modal showings, yields and unloading on the Qt backend: what a person queued is handled in time.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "PostedClick.h"
#include "QtViewFixture.h"

namespace parvex::qt {
namespace {

TEST_F(QtViewTest, AModalShowingEndsWhenAHandlerHidesTheWindow) {
  form.hide();
  form.cmdOk.Click = [&] { form.hide(); };
  QTimer::singleShot(
      0, [this] { QTest::mouseClick(widgetOf<QPushButton>(form.cmdOk), Qt::LeftButton); });
  form.showModal();
  EXPECT_FALSE(form.visible());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(QtViewTest, AYieldLetsAQueuedClickEndALongLoop) {
  bool stopped = false;
  form.cmdStop.Click = [&] { stopped = true; };
  PostClick(widgetOf<QPushButton>(form.cmdStop));
  EXPECT_FALSE(stopped);
  int rounds = 0;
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
  struct Case {
    const char* what;
    std::string pressed;
    std::function<void()> queue;
  };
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
    toolkit.yield();
    input.queue();
    EXPECT_EQ(clicked, "") << input.what;
    toolkit.yield();
    EXPECT_EQ(clicked, input.pressed) << input.what;
  }
}

TEST_F(QtViewTest, AnUnloadedFormGetsAFreshWindowOnTheNextShowing) {
  form.unload();
  EXPECT_EQ(toolkit.window(form), nullptr);
  form.lblCaption.setCaption("after the unload");  // nothing may reach the old widgets
  form.show();
  QWidget* again = toolkit.window(form);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, window);
  EXPECT_EQ(widgetOf<QLabel>(form.lblCaption)->text(), "after the unload");
}

}  // namespace
}  // namespace parvex::qt
