// The desktop-notification client over a real D-Bus bus, against a stand-in service.
#include "platform/linux/DesktopNotice.h"

#include <chrono>

#include <gtest/gtest.h>

#include "posix/FakeNotifications.h"

namespace parvex::testing {
namespace {

using namespace std::chrono_literals;

TEST(DesktopNoticeTest, TheServiceGetsOneNoticeOfTheProgram) {
  FakeNotifications service;
  if (!service.Failure().empty())
    GTEST_SKIP() << "no private D-Bus bus for the stand-in service: " << service.Failure();
  service.Start();
  EXPECT_TRUE(PostDesktopNotice("big.bin is split", "Pieces <1> & \"2\" are in /tmp/a&b.",
                                service.Address(), 5s));
  const auto notices = service.Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].appName, "Parvex");
  EXPECT_EQ(notices[0].appIcon, "org.parvex.parvex");
  EXPECT_EQ(notices[0].desktopEntry, "org.parvex.parvex");
  EXPECT_EQ(notices[0].summary, "big.bin is split");
  // A service that reads no markup shows the body as it is.
  EXPECT_EQ(notices[0].body, "Pieces <1> & \"2\" are in /tmp/a&b.");
}

TEST(DesktopNoticeTest, NamesReachAServiceThatReadsMarkupAsText) {
  FakeNotifications service(true);
  if (!service.Failure().empty())
    GTEST_SKIP() << "no private D-Bus bus for the stand-in service: " << service.Failure();
  service.Start();
  // A file name in Latin-1, not UTF-8: D-Bus would refuse the whole message.
  EXPECT_TRUE(
      PostDesktopNotice("caf\xe9<b>.zip is split", "In /tmp/<i>&amp;\xff.", service.Address(), 5s));
  const auto notices = service.Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].summary, "caf\uFFFD<b>.zip is split");
  EXPECT_EQ(notices[0].body, "In /tmp/&lt;i&gt;&amp;amp;\uFFFD.");
}

TEST(DesktopNoticeTest, WithoutAServiceOrAnAnswerNothingIsPostedAndNothingWaitsLong) {
  FakeNotifications slow(false, 3s);
  if (!slow.Failure().empty())
    GTEST_SKIP() << "no private D-Bus bus for the stand-in service: " << slow.Failure();
  // The bus runs, but no service has the name yet.
  EXPECT_FALSE(PostDesktopNotice("a", "b", slow.Address(), 2s));
  EXPECT_FALSE(PostDesktopNotice("a", "b", "unix:path=/nonexistent/bus", 2s));
  // A service that does not answer in time is left behind.
  slow.Start();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(PostDesktopNotice("a", "b", slow.Address(), 300ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

}  // namespace
}  // namespace parvex::testing
