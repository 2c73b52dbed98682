// The hold on an output set is a named mutex: another owner is refused, and an owner that ends
// without letting go (as a process that dies) blocks nobody.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/win32/Win32FileTable.h"
#include "split/FileError.h"
#include "split/OutputSetLock.h"
#include "support/TempFolder.h"

namespace parvex {
namespace {

TEST(OutputSetLockTest, AnotherOwnerIsRefusedUntilItEndsWithoutLettingGo) {
  Win32FileTable files;
  testing::TempFolder folder;
  const std::string base = folder / "data.";
  std::thread other([&] {
    // Left held as a dying process leaves it: the mutex is abandoned when the thread ends.
    static_cast<void>(HoldOutputSet(files, base).release());
  });
  other.join();
  std::unique_ptr<OutputSetLock> held;
  EXPECT_NO_THROW(held = HoldOutputSet(files, folder / "DATA."));
  EXPECT_NE(held, nullptr);

  std::thread refused([&] {
    EXPECT_THROW(HoldOutputSet(files, base), FileError);
    EXPECT_NE(HoldOutputSet(files, folder / "other."), nullptr);
  });
  refused.join();
  held.reset();
  std::thread free([&] { EXPECT_NE(HoldOutputSet(files, base), nullptr); });
  free.join();
}

}  // namespace
}  // namespace parvex
