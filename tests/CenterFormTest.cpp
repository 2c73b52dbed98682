#include "app/CenterForm.h"

#include <gtest/gtest.h>

#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/PictureBox.h"
#include "platform/headless/HeadlessToolkit.h"

namespace parvex {
namespace {

// The headless window system adds 45 twips of border on each side and a 285-twip title bar, so a
// window with a close box is 90 twips wider and 375 twips higher than its client area.
struct ScreenCase {
  const char* what;
  TwipSize screen;
  int clientWidth;
  int clientHeight;
  double left;
  double top;
};

TEST(CenterFormTest, WithoutReferenceCentresOnTheScreenToTheHalfTwip) {
  const ScreenCase cases[] = {
      {"main window", {15360, 11520}, 6480, 4290, 4395, 3427.5},
      {"exactly the screen", {15360, 11520}, 15270, 11145, 0, 0},
      {"wider than the screen", {9600, 7200}, 12000, 3000, -1245, 1912.5},
      {"taller than the screen", {9600, 7200}, 3000, 8000, 3255, -587.5},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    headless::HeadlessToolkit toolkit;
    toolkit.setScreenSize(c.screen);
    Form window(toolkit, "window", c.clientWidth, c.clientHeight);
    window.move(7777, 8888);  // a designed place, which centring replaces
    CenterForm(window);
    EXPECT_DOUBLE_EQ(window.left(), c.left);
    EXPECT_DOUBLE_EQ(window.top(), c.top);
  }
}

struct ReferenceCase {
  const char* what;
  double referenceLeft;
  double referenceTop;
  int referenceWidth;  // client area; outer is 90 x 375 more
  int referenceHeight;
  int clientWidth;  // a window without title bar: outer is 90 x 90 more
  int clientHeight;
  double left;
  double top;
};

TEST(CenterFormTest, OverAReferenceWindowFromItsEdgesRoundedToWholeTwips) {
  const ReferenceCase cases[] = {
      // The about box over the main window.
      {"smaller window", 4395, 3427.5, 6480, 4290, 6120, 3405, 4575, 4013},
      {"edges rounded", 1000.4, 2000.6, 6480, 4290, 6120, 3405, 1180, 2586},
      {"larger window, half twip", 0, 0, 1000, 1000, 3001, 3000, -1000.5, -857.5},
      // Nothing keeps the window on the screen.
      {"reference off screen", 14000, 11000, 6480, 4290, 6120, 3405, 14180, 11585},
  };
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.what);
    headless::HeadlessToolkit toolkit;
    Form reference(toolkit, "reference", c.referenceWidth, c.referenceHeight);
    reference.move(c.referenceLeft, c.referenceTop);
    Form window(toolkit, "window", c.clientWidth, c.clientHeight);
    window.setDecoration({BorderStyle::FixedDialog, false, false, false, false});
    CenterForm(window, &reference);
    EXPECT_DOUBLE_EQ(window.left(), c.left);
    EXPECT_DOUBLE_EQ(window.top(), c.top);
    EXPECT_DOUBLE_EQ(reference.left(), c.referenceLeft);
  }
}

TEST(CenterFormTest, AReferenceThatIsNotAWindowLeavesTheWindowWhereItIs) {
  headless::HeadlessToolkit toolkit;
  Form owner(toolkit, "owner", 6480, 4290);
  PictureBox picture(owner, "picture", {2040, 120, 4335, 3495});
  Frame frame(owner, "frame", {120, 120, 3375, 1335}, "frame");
  Form window(toolkit, "window", 3615, 1950);
  window.move(123, 456.5);
  for (const Container* reference :
       {static_cast<const Container*>(&picture), static_cast<const Container*>(&frame)}) {
    CenterForm(window, reference);
    EXPECT_DOUBLE_EQ(window.left(), 123);
    EXPECT_DOUBLE_EQ(window.top(), 456.5);
  }
}

}  // namespace
}  // namespace parvex
