// The file table against what only POSIX systems have: FIFOs, symbolic links, size limits.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "split/FileError.h"
#include "support/ErrorNumber.h"
#include "support/FileTableFixture.h"

namespace parvex {
namespace {

using testing::Bytes;
using testing::ErrorNumberOf;

class PosixFileTableTest : public testing::FileTableTest {
 protected:
  void SetUp() override {
    FileTableTest::SetUp();
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    // The link's target is a relative name, resolved in the folder that holds the link. Nothing
    // creates "gone", so following the link finds no file.
    ASSERT_EQ(::symlink("gone", PathOf("dangling").c_str()), 0);
  }
};

TEST_F(PosixFileTableTest, FifosAndDanglingLinksCarryTheirErrorNumbers) {
  using enum FileOp;
  struct Case {
    const char* label;
    std::string path;
    int number;
    std::vector<FileOp> ops;
  };
  // The dangling link is listed only with the two operations that need an existing target. The
  // FIFO is refused by all five, with a path access error and not "file not found", because the
  // name does exist.
  const Case cases[] = {
      {"dangling link", PathOf("dangling"), errors::kFileNotFound, {Length, OpenForReading}},
      {"FIFO",
       PathOf("fifo"),
       errors::kPathFileAccess,
       {Length, OpenBinary, OpenForReading, CreateOrReplace, CheckReplaceable}},
  };
  // A plain open of a FIFO waits until its other end is opened, so a table that did not recognise
  // the FIFO beforehand could hang here instead of failing the test.
  for (const Case& c : cases) {
    for (FileOp op : c.ops) {
      SCOPED_TRACE(std::string(c.label) + ", " + testing::NameOf(op));
      EXPECT_EQ(ErrorNumberOf([&] { testing::Invoke(files_, op, c.path); }), c.number);
      // Both slots are checked after each operation, since a refused open must not leave a slot
      // taken for the next round.
      EXPECT_FALSE(files_.IsOpen(FileNumber::One));
      EXPECT_FALSE(files_.IsOpen(FileNumber::Two));
    }
  }
  // The refusals must also leave the folder as it was: the FIFO is not swapped for a regular file,
  // and no target has appeared behind the link.
  EXPECT_TRUE(std::filesystem::is_fifo(PathOf("fifo")));
  EXPECT_FALSE(files_.Exists(PathOf("gone")));
}

TEST_F(PosixFileTableTest, CreateOrReplaceRefusesFifoThatHasAReader) {
  // O_NONBLOCK lets this open return although nobody writes. With a reader present, opening the
  // FIFO for writing would succeed, so the refusals below have to come from the kind of file and
  // not from a failed open.
  int reader = ::open(PathOf("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(ErrorNumberOf([&] { files_.CreateOrReplace(FileNumber::Two, PathOf("fifo")); }),
            errors::kPathFileAccess);
  EXPECT_EQ(ErrorNumberOf([&] { files_.OpenBinary(FileNumber::Two, PathOf("fifo")); }),
            errors::kPathFileAccess);
  EXPECT_FALSE(files_.IsOpen(FileNumber::Two));
  ::close(reader);
}

// A file-size limit makes the kernel write part of the data and then refuse the rest.
TEST_F(PosixFileTableTest, WritePastTheSizeLimitIsDiskFull) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error number instead.
  auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // back without privileges.
  limited.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  files_.CreateOrReplace(FileNumber::Two, PathOf("piece"));
  std::string data(250, 'p');
  // The number is kept and compared only after the limit and the signal are restored, because both
  // hold for the whole process and would affect whatever else it writes.
  int number = ErrorNumberOf([&] { files_.Write(FileNumber::Two, 1, Bytes(data)); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedSignal);
  EXPECT_EQ(number, errors::kDiskFull);
  // The 250 bytes meet a limit of 100: the first 100 stay in the file and are not taken back when
  // the rest is refused.
  EXPECT_EQ(files_.Length(PathOf("piece")), 100);
}

// What CheckReplaceable lets pass, CreateOrReplace replaces, the link and not its target.
TEST_F(PosixFileTableTest, CheckReplaceablePassesLinksThatCreateOrReplaceReplaces) {
  ASSERT_EQ(::symlink(PathOf("folder").c_str(), PathOf("to-folder").c_str()), 0);
  // One link has no target and the other leads to a folder. Neither target could itself be
  // replaced by a file, so success shows that the link is what counts.
  for (const char* name : {"dangling", "to-folder"}) {
    SCOPED_TRACE(name);
    // No error number is expected here, so an exception from either call fails the test.
    files_.CheckReplaceable(PathOf(name));
    files_.CreateOrReplace(FileNumber::Two, PathOf(name));
    files_.Close(FileNumber::Two);
    EXPECT_EQ(Contents(name), "");
  }
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder")));
}

TEST_F(PosixFileTableTest, IdentityFollowsSymbolicLinks) {
  ASSERT_EQ(::symlink(PathOf("file").c_str(), PathOf("soft").c_str()), 0);
  auto identity = files_.Identity(PathOf("file"));
  // Without this check, two empty identities would compare equal below and the test would pass for
  // nothing.
  ASSERT_TRUE(identity.has_value());
  EXPECT_EQ(files_.Identity(PathOf("soft")), identity);
  // Identity needs the target and has none to report, while Exists answers for the name itself,
  // even when the link leads nowhere.
  EXPECT_FALSE(files_.Identity(PathOf("dangling")).has_value());
  EXPECT_TRUE(files_.Exists(PathOf("dangling")));
}

TEST_F(PosixFileTableTest, CopyRangeCopiesAtThePositionsOrSaysItCannot) {
  MakeFile("copy", "abcdefghij");
  files_.OpenForReading(FileNumber::One, PathOf("file"));
  files_.OpenBinary(FileNumber::Two, PathOf("copy"));
  // Positions count from 1. Position 4 of "0123456789" is '3', so three bytes give "345", which
  // overwrite "bcd" from position 2 of the copy and leave the rest in place.
  ASSERT_TRUE(files_.CopyRange(FileNumber::One, 4, FileNumber::Two, 2, 3));
  EXPECT_EQ(Contents("copy"), "a345efghij");
  // The source ends after three of the four bytes: the buffered read gets to say so.
  EXPECT_FALSE(files_.CopyRange(FileNumber::One, 8, FileNumber::Two, 1, 4));
  EXPECT_EQ(ErrorNumberOf([&] { ReadText(FileNumber::One, 8, 4); }), errors::kInputPastEnd);
  // A read-only slot takes no copies either.
  EXPECT_NE(ErrorNumberOf([&] { files_.CopyRange(FileNumber::Two, 1, FileNumber::One, 1, 1); }), 0);
  EXPECT_EQ(Contents("file"), "0123456789");
}

// The kernel copies part of the range and then refuses the rest, as on a full disk.
TEST_F(PosixFileTableTest, CopyRangePastTheSizeLimitIsDiskFull) {
  // The source is made before the limit is lowered, as its 250 bytes would not fit under 100.
  MakeFile("big", std::string(250, 'b'));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  files_.OpenForReading(FileNumber::One, PathOf("big"));
  files_.CreateOrReplace(FileNumber::Two, PathOf("piece"));
  bool copied = true;
  int number = ErrorNumberOf(
      [&] { copied = files_.CopyRange(FileNumber::One, 1, FileNumber::Two, 1, 250); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedSignal);
  EXPECT_EQ(number, errors::kDiskFull);
  EXPECT_EQ(files_.Length(PathOf("piece")), 100);
}

TEST_F(PosixFileTableTest, CreateOrReplaceUnlessLeavesEveryNameOfTheKeptFile) {
  // This file has the same bytes as the kept one, so only identity, not content, can tell them
  // apart.
  MakeFile("other", "0123456789");
  ASSERT_EQ(::link(PathOf("file").c_str(), PathOf("hard").c_str()), 0);
  ASSERT_EQ(::symlink(PathOf("file").c_str(), PathOf("soft").c_str()), 0);
  // A hard link shares the file itself and a symbolic link leads to it, so all three names in the
  // loop have this one identity.
  const std::optional<FileIdentity> keep = files_.Identity(PathOf("file"));
  ASSERT_TRUE(keep);
  for (const char* name : {"file", "hard", "soft"}) {
    SCOPED_TRACE(name);
    // False means that the name was left alone: no slot is opened and the ten bytes stay.
    EXPECT_FALSE(files_.CreateOrReplaceUnless(FileNumber::Two, PathOf(name), keep));
    EXPECT_FALSE(files_.IsOpen(FileNumber::Two));
    EXPECT_EQ(Contents(name), "0123456789");
  }
  EXPECT_TRUE(files_.CreateOrReplaceUnless(FileNumber::Two, PathOf("other"), keep));
  // A name that does not exist yet has no identity to match, so it is created.
  EXPECT_TRUE(files_.CreateOrReplaceUnless(FileNumber::Two, PathOf("new"), keep));
  files_.CloseAll();
  EXPECT_EQ(Contents("other"), "");
  EXPECT_TRUE(std::filesystem::exists(PathOf("new")));
}

}  // namespace
}  // namespace parvex
