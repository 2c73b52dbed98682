// The Win32 drive service with queries of a test's own: a drive whose file system never answers
// keeps neither the drive lists nor the disk checks waiting past the deadline.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/WithinDeadline.h"
#include "platform/win32/Drives.h"

namespace parvex {
namespace {

using namespace std::chrono_literals;

// Short, so that the suite does not wait a second for each case.
constexpr auto kTestDeadline = 100ms;
// Longer than any deadline of the service: a call that takes this long has hung.
constexpr auto kHung = 30s;

// The drives of a test. "d:" answers nothing until the test lets it go; "a:" is removable. What
// the queries reach outlives the test, as a query that has not answered does.
struct FakeDrives {
  std::promise<void> open;
  std::shared_future<void> gate = open.get_future().share();
  std::mutex lock;
  std::map<std::string, int> labelsAsked;

  void release() { open.set_value(); }

  static DriveQueries Queries(const std::shared_ptr<FakeDrives>& drives) {
    DriveQueries queries;
    queries.hasLabel = [](const std::string& drive) { return drive != "a:"; };
    queries.label = [drives](const std::string& drive) -> std::wstring {
      {
        std::lock_guard<std::mutex> held(drives->lock);
        ++drives->labelsAsked[drive];
      }
      if (drive == "d:") {
        drives->gate.wait();
        return L"NETWORK";
      }
      return drive == "c:" ? L"SYSTEM" : L"";
    };
    queries.freeSpace = [drives](const std::string& root, DiskFreeSpace& figures) {
      if (root == "d:\\")
        drives->gate.wait();
      figures = {8, 512, 100, 200};
      return true;
    };
    return queries;
  }

  int asked(const std::string& drive) {
    std::lock_guard<std::mutex> held(lock);
    return labelsAsked[drive];
  }
};

class DriveServiceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!released_)
      fake->release();
  }

  void release() {
    fake->release();
    released_ = true;
  }

  std::vector<std::wstring> namesOf(const std::vector<std::string>& drives) {
    auto names = WithinDeadline(kHung, [this, drives] { return service.displayNames(drives); });
    if (!names.has_value()) {
      ADD_FAILURE() << "the list waited on the drive that does not answer";
      return {};
    }
    return *names;
  }

  std::shared_ptr<FakeDrives> fake = std::make_shared<FakeDrives>();
  Win32Drives service{FakeDrives::Queries(fake), kTestDeadline};
  bool released_ = false;
};

TEST_F(DriveServiceTest, ADriveThatDoesNotAnswerIsListedByItsNameAloneAndNotAskedTwice) {
  const std::vector<std::string> drives = {"a:", "c:", "d:", "e:"};
  const std::vector<std::wstring> listed = {L"a:", L"c: [SYSTEM]", L"d:", L"e:"};
  EXPECT_EQ(namesOf(drives), listed);
  // Filled again (a drive came, another list opened): the silent drive holds nothing up and
  // gets no second query on top of the one still waiting.
  EXPECT_EQ(namesOf(drives), listed);
  EXPECT_EQ(fake->asked("d:"), 1);
  EXPECT_EQ(fake->asked("c:"), 2);
  // A removable drive is never asked: a floppy drive would spin up or wait for a disk.
  EXPECT_EQ(fake->asked("a:"), 0);

  // Once it answers, the next filling shows its label.
  release();
  std::vector<std::wstring> later;
  for (int round = 0; round < 200 && (later.size() < 3 || later[2] == L"d:"); ++round) {
    std::this_thread::sleep_for(10ms);
    later = namesOf(drives);
  }
  EXPECT_EQ(later, (std::vector<std::wstring>{L"a:", L"c: [SYSTEM]", L"d: [NETWORK]", L"e:"}));
}

TEST_F(DriveServiceTest, FreeSpaceOfADriveThatDoesNotAnswerFailsAfterTheDeadline) {
  const auto ask = [this](const std::string& root) {
    return WithinDeadline(kHung, [this, root] {
      DiskFreeSpace figures{1, 2, 3, 4};
      const bool answered = service.freeSpace(root, figures);
      return std::make_pair(answered, figures);
    });
  };
  const auto silent = ask("d:\\");
  ASSERT_TRUE(silent.has_value())
      << "the free-space query waited on the drive that does not answer";
  // Failed, and the figures left alone: the disk checks refuse the disk as they refuse a drive
  // without a disk.
  EXPECT_FALSE(silent->first);
  EXPECT_EQ(silent->second, (DiskFreeSpace{1, 2, 3, 4}));
  // Asked again when the person tries once more, and answered then.
  release();
  const auto answered = ask("d:\\");
  ASSERT_TRUE(answered.has_value());
  EXPECT_TRUE(answered->first);
  EXPECT_EQ(answered->second, (DiskFreeSpace{8, 512, 100, 200}));
}

TEST(SystemDriveQueriesTest, TheSystemsDrivesAnswerThroughTheService) {
  Win32Drives service;
  DiskFreeSpace figures;
  ASSERT_TRUE(service.freeSpace("c:\\", figures));
  EXPECT_GT(figures.totalClusters, 0u);
  const std::vector<std::wstring> names = service.displayNames({"c:"});
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].substr(0, 2), L"c:");
}

}  // namespace
}  // namespace parvex
