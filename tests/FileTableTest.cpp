/*
 * Exercises a table with two numbered file slots against real files on disk, then a wrapper around
 * it that injects failures. The tests start from a folder that already holds `file`, with ten
 * digits in it, and `folder`. PathOf gives a name in that folder, MakeFile adds a file and
 * Contents reads one back. ErrorNumberOf turns a refused operation into its number, with 0 for
 * success. The later fixture puts the wrapper over the same table, so a test acts through
 * `faulty_` and looks at the outcome through `files_`. Where contents are compared after a
 * successful write, the slot is closed first.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "split/FileError.h"
#include "support/ErrorNumber.h"
#include "support/FaultyFileTable.h"
#include "support/FileTableFixture.h"
#include "support/HostFileTable.h"
#include "support/HostNames.h"

namespace parvex {
namespace {

using std::string_literals::operator""s;

using testing::Bytes;
using testing::ErrorNumberOf;
using testing::FileTableTest;
using testing::Invoke;
using testing::kNullDevice;
using testing::NameOf;

// Each row pairs one path with the operations that must refuse it with the same number. An
// operation left out of a row is not claimed to fail there.
TEST_F(FileTableTest, FailingNamesCarryTheirErrorNumbers) {
  using enum FileOp;
  const std::vector<FileOp> every = {Length,          LastModified,     OpenBinary, OpenForReading,
                                     CreateOrReplace, CheckReplaceable, Delete};
  // LastModified and Delete are absent, so the device row makes no statement about them.
  const std::vector<FileOp> needsRegular = {Length, OpenBinary, OpenForReading, CreateOrReplace,
                                            CheckReplaceable};
  struct Case {
    const char* label;
    std::string path;
    int number;
    std::vector<FileOp> ops;
  };
  // The missing-file row omits OpenBinary, CreateOrReplace and CheckReplaceable because a new name
  // in an existing folder is acceptable to them; once the folder itself is missing, they fail too.
  // In the last row the `s` suffix keeps the embedded NUL in the string. Without it the path would
  // end at `file`, which exists.
  const Case cases[] = {
      {"missing file",
       PathOf("missing"),
       errors::kFileNotFound,
       {Length, LastModified, OpenForReading, Delete}},
      {"missing file in the working folder",
       "parvex-no-such-file",
       errors::kFileNotFound,
       {Length, Delete}},
      {"missing folder", PathOf("nowhere/x"), errors::kPathNotFound, every},
      {"missing folders", PathOf("no/where/x"), errors::kPathNotFound, every},
      {"missing folder in the working folder", "parvex-no-such-folder/x", errors::kPathNotFound,
       every},
      {"file as folder", PathOf("file/x"), errors::kPathNotFound, every},
      {"folder",
       PathOf("folder"),
       errors::kPathFileAccess,
       {Length, OpenBinary, OpenForReading, CreateOrReplace, CheckReplaceable, Delete}},
      {"device", kNullDevice, errors::kPathFileAccess, needsRegular},
      {"empty name", "", errors::kBadFileName, every},
      {"NUL in name", PathOf("file\0x"s), errors::kBadFileName, every},
  };
  for (const Case& c : cases) {
    for (FileOp op : c.ops) {
      // Names the row and the operation in a failure report, since all combinations share the same
      // three expectations.
      SCOPED_TRACE(std::string(c.label) + ", " + NameOf(op));
      EXPECT_EQ(ErrorNumberOf([&] { Invoke(files_, op, c.path); }), c.number);
      // Both slots are checked, so the test need not know which one Invoke uses for an operation.
      // A refused open must leave neither of them open.
      EXPECT_FALSE(files_.IsOpen(FileNumber::One));
      EXPECT_FALSE(files_.IsOpen(FileNumber::Two));
    }
  }
  // Nothing that was refused was changed or created.
  EXPECT_EQ(Contents("file"), "0123456789");
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder")));
  EXPECT_FALSE(files_.Exists(PathOf("missing")));
  EXPECT_FALSE(files_.Exists(PathOf("gone")));
}

// What CheckReplaceable lets pass, CreateOrReplace can replace; and the check changes nothing.
TEST_F(FileTableTest, CheckReplaceablePassesWhatCreateOrReplaceReplaces) {
  // `hard` is a second name for the same data as `file`. Replacing it must detach that name
  // instead of emptying the shared data, which the final check on `file` would reveal.
  std::filesystem::create_hard_link(PathOf("file"), PathOf("hard"));
  MakeFile("plain", "old");
  for (const char* name : {"missing", "plain", "hard"}) {
    SCOPED_TRACE(name);
    // Has no expectation around it: a refusal would escape as a failure of the test. The check
    // comes first because CreateOrReplace changes the very state being checked.
    files_.CheckReplaceable(PathOf(name));
    files_.CreateOrReplace(FileNumber::Two, PathOf(name));
    files_.Close(FileNumber::Two);
    EXPECT_EQ(Contents(name), "");
  }
  EXPECT_EQ(Contents("file"), "0123456789");
}

// The held folder: a new name is made in it, an older file replaced to its new size, the file to
// keep and a folder left as they are, and names looked up there as by their whole names.
TEST_F(FileTableTest, CreateInFolderMakesNewNamesAndReplacesOldOnesInTheHeldFolder) {
  // Before OpenFolder succeeds there is no held folder: creating in it fails with an error number,
  // while asking for a stamp just gives an empty result.
  EXPECT_EQ(ErrorNumberOf([&] { files_.CreateInFolder(FileNumber::Two, "new", std::nullopt); }),
            errors::kBadFileName);
  EXPECT_EQ(files_.StampInFolder("file"), std::nullopt);
  EXPECT_EQ(ErrorNumberOf([&] { files_.OpenFolder(PathOf("missing")); }), errors::kPathNotFound);
  // The trailing slash shows that a folder name may already end in a separator.
  files_.OpenFolder(dir_ + "/");
  MakeFile("old", "older and longer");
  // Taken before the loop, as CreateInFolder compares by identity and not by name to recognise the
  // file it must keep.
  const std::optional<FileIdentity> keep = files_.Identity(PathOf("file"));
  for (const char* name : {"new", "old"}) {
    SCOPED_TRACE(name);
    // True means the slot is now open on an empty file. For `old`, writing two bytes must leave
    // exactly `ab`, with nothing of the longer text behind it.
    EXPECT_TRUE(files_.CreateInFolder(FileNumber::Two, name, keep));
    files_.Write(FileNumber::Two, 1, Bytes("ab"));
    files_.Close(FileNumber::Two);
    EXPECT_EQ(Contents(name), "ab");
    EXPECT_EQ(files_.StampInFolder(name), files_.Stamp(PathOf(name)));
  }
  // Meeting the file to keep is an ordinary answer, false with the slot left closed, whereas a
  // folder under the wanted name is an error.
  EXPECT_FALSE(files_.CreateInFolder(FileNumber::Two, "file", keep));
  EXPECT_FALSE(files_.IsOpen(FileNumber::Two));
  EXPECT_EQ(Contents("file"), "0123456789");
  EXPECT_EQ(ErrorNumberOf([&] { files_.CreateInFolder(FileNumber::Two, "folder", keep); }),
            errors::kPathFileAccess);
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder")));
  EXPECT_EQ(files_.StampInFolder("missing"), std::nullopt);
  // CloseAll lets go of the held folder as well as the slots, so lookups in it come back empty
  // again, even for a file that exists.
  files_.CloseAll();
  EXPECT_EQ(files_.StampInFolder("file"), std::nullopt);
}

// Every name goes to `wants`, the wanted ones to `take` with their kinds; whatever the listing
// calls replaceable, CheckReplaceable lets pass. A missing folder lists nothing.
TEST_F(FileTableTest, ListFolderGivesTheWantedNamesWithTheirKinds) {
  MakeFile("other", "x");
  std::vector<std::string> seen;
  std::vector<std::pair<std::string, EntryKind>> taken;
  // The first callback filters by name and the second receives the entries that passed. Names are
  // copied into strings because a view need not outlive the callback that received it.
  files_.ListFolder(dir_ + "/", {[&](std::string_view name) {
                                   seen.emplace_back(name);
                                   return name != "other";
                                 },
                                 [&](const FolderEntry& entry) {
                                   taken.emplace_back(entry.name, entry.kind);
                                   if (entry.replaceable) {
                                     files_.CheckReplaceable(PathOf(entry.name));
                                   }
                                   // An entry may come without an identity. When it has one, it
                                   // must agree with a separate lookup by full path.
                                   if (entry.identity) {
                                     EXPECT_EQ(entry.identity, files_.Identity(PathOf(entry.name)));
                                   }
                                 }});
  // Sorting both lists keeps the test independent of the order in which the system lists a folder.
  std::sort(seen.begin(), seen.end());
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"file", "folder", "other"}));
  EXPECT_EQ(taken, (std::vector<std::pair<std::string, EntryKind>>{{"file", EntryKind::File},
                                                                   {"folder", EntryKind::Folder}}));
  bool any = false;
  // The filter would set `any` on its first call, so a false value afterwards proves it was not
  // called. The listing also has to return without an error.
  files_.ListFolder(PathOf("missing"),
                    {[&](std::string_view) { return any = true; }, [](const FolderEntry&) {}});
  EXPECT_FALSE(any);
}

TEST_F(FileTableTest, OpenBinaryKeepsContentsAndCreatesMissingFile) {
  files_.OpenBinary(FileNumber::One, PathOf("file"));
  EXPECT_TRUE(files_.IsOpen(FileNumber::One));
  EXPECT_EQ(ReadText(FileNumber::One, 1, 10), "0123456789");
  files_.OpenBinary(FileNumber::Two, PathOf("new"));
  EXPECT_TRUE(files_.IsOpen(FileNumber::Two));
  // The new file has to exist with length 0 while its slot is still open.
  EXPECT_EQ(files_.Length(PathOf("new")), 0);
  EXPECT_EQ(files_.Length(PathOf("file")), 10);
}

TEST_F(FileTableTest, CreateOrReplaceEmptiesALongerFile) {
  files_.CreateOrReplace(FileNumber::Two, PathOf("file"));
  // The old ten bytes must be gone as soon as the call returns. If they were kept, writing `ab` at
  // position 1 would leave `ab23456789`.
  EXPECT_EQ(files_.Length(PathOf("file")), 0);
  files_.Write(FileNumber::Two, 1, Bytes("ab"));
  files_.Close(FileNumber::Two);
  EXPECT_EQ(Contents("file"), "ab");
  files_.CreateOrReplace(FileNumber::Two, PathOf("created"));
  EXPECT_TRUE(files_.Exists(PathOf("created")));
}

TEST_F(FileTableTest, ReadCountsPositionsFromOneAndFailsPastTheEnd) {
  files_.OpenForReading(FileNumber::One, PathOf("file"));
  EXPECT_EQ(ReadText(FileNumber::One, 1, 3), "012");
  EXPECT_EQ(ReadText(FileNumber::One, 4, 4), "3456");
  // Position 10 is the last byte of the ten-byte file, so a one-byte read there still succeeds.
  EXPECT_EQ(ReadText(FileNumber::One, 10, 1), "9");
  // Bytes 8 to 10 exist but byte 11 does not, so asking for four fails instead of returning three.
  // Position 0 is refused with a different number, because it lies before the first byte and not
  // past the end.
  EXPECT_EQ(ErrorNumberOf([&] { ReadText(FileNumber::One, 8, 4); }), errors::kInputPastEnd);
  EXPECT_EQ(ErrorNumberOf([&] { ReadText(FileNumber::One, 11, 1); }), errors::kInputPastEnd);
  EXPECT_EQ(ErrorNumberOf([&] { ReadText(FileNumber::One, 0, 1); }), errors::kPathFileAccess);
  // A read-only slot takes no writes.
  EXPECT_NE(ErrorNumberOf([&] { files_.Write(FileNumber::One, 1, Bytes("x")); }), 0);
  EXPECT_EQ(Contents("file"), "0123456789");
}

TEST_F(FileTableTest, WritesLandAtTheirPositions) {
  files_.OpenBinary(FileNumber::One, PathOf("file"));
  // Position 5 is offset 4, so `XY` replaces the digits 4 and 5 and the length stays ten.
  files_.Write(FileNumber::One, 5, Bytes("XY"));
  // Position 13 is beyond the end. Positions 11 and 12 are filled with zero bytes, giving a length
  // of 13.
  files_.Write(FileNumber::One, 13, Bytes("Z"));
  EXPECT_EQ(ReadText(FileNumber::One, 4, 4), "3XY6");
  files_.Close(FileNumber::One);
  EXPECT_EQ(Contents("file"), "0123XY6789\0\0Z"s);
}

TEST_F(FileTableTest, SlotsThatAreNotOpen) {
  // Using a closed slot gives the same number as a malformed file name. Closing one is no error,
  // so cleanup code can call Close or CloseAll without asking IsOpen first.
  EXPECT_EQ(ErrorNumberOf([&] { ReadText(FileNumber::One, 1, 1); }), errors::kBadFileName);
  EXPECT_EQ(ErrorNumberOf([&] { files_.Write(FileNumber::Two, 1, Bytes("x")); }),
            errors::kBadFileName);
  EXPECT_EQ(ErrorNumberOf([&] { files_.Close(FileNumber::One); }), 0);
  EXPECT_EQ(ErrorNumberOf([&] { files_.CloseAll(); }), 0);
  files_.OpenForReading(FileNumber::One, PathOf("file"));
  files_.OpenBinary(FileNumber::Two, PathOf("other"));
  files_.CloseAll();
  EXPECT_FALSE(files_.IsOpen(FileNumber::One));
  EXPECT_FALSE(files_.IsOpen(FileNumber::Two));
  EXPECT_EQ(ErrorNumberOf([&] { ReadText(FileNumber::One, 1, 1); }), errors::kBadFileName);
}

TEST_F(FileTableTest, ReopeningASlotSwitchesToTheNewFile) {
  MakeFile("other", "abc");
  files_.OpenForReading(FileNumber::One, PathOf("file"));
  // No Close is needed in between: opening an occupied slot releases the old file first, which is
  // why a refused open further down cannot fall back on it.
  files_.OpenForReading(FileNumber::One, PathOf("other"));
  EXPECT_EQ(ReadText(FileNumber::One, 1, 3), "abc");
  // A refused open leaves the slot closed rather than on the old file.
  EXPECT_NE(ErrorNumberOf([&] { files_.OpenForReading(FileNumber::One, PathOf("folder")); }), 0);
  EXPECT_FALSE(files_.IsOpen(FileNumber::One));
}

TEST_F(FileTableTest, LengthAndTimeOfAFile) {
  // 3,221,225,472 is 3 * 2^30, above the signed 32-bit limit of 2,147,483,647, so a length held in
  // 32 signed bits would come back wrong.
  std::filesystem::resize_file(PathOf("file"), 3'221'225'472);
  EXPECT_EQ(files_.Length(PathOf("file")), 3'221'225'472);
  testing::SetLastModified(PathOf("file"), 868'000'000);
  EXPECT_EQ(files_.LastModified(PathOf("file")), 868'000'000);
}

TEST_F(FileTableTest, IdentityKnowsHardLinksAndExistsSeesEveryName) {
  // Has the same bytes as `file`, so an identity derived from contents would wrongly match.
  MakeFile("other", "0123456789");
  std::filesystem::create_hard_link(PathOf("file"), PathOf("hard"));
  auto identity = files_.Identity(PathOf("file"));
  // Stops the test here if there is no identity. Otherwise two empty results would compare equal
  // and the hard-link check would pass without proving anything.
  ASSERT_TRUE(identity.has_value());
  EXPECT_EQ(files_.Identity(PathOf("hard")), identity);
  EXPECT_NE(files_.Identity(PathOf("other")), identity);
  EXPECT_FALSE(files_.Identity(PathOf("missing")).has_value());
  EXPECT_FALSE(files_.Identity("").has_value());
  EXPECT_TRUE(files_.Exists(PathOf("folder")));
  EXPECT_FALSE(files_.Exists(PathOf("missing")));
  // Exists answers false for an empty name or one with a NUL, where the other operations fail with
  // kBadFileName.
  EXPECT_FALSE(files_.Exists(""));
  EXPECT_FALSE(files_.Exists(PathOf("file\0x"s)));
}

TEST_F(FileTableTest, DeleteRemovesTheName) {
  files_.Delete(PathOf("file"));
  EXPECT_FALSE(files_.Exists(PathOf("file")));
  // Deleting a name that is already gone is an error, not a quiet success.
  EXPECT_EQ(ErrorNumberOf([&] { files_.Delete(PathOf("file")); }), errors::kFileNotFound);
}

// Ends with number 54, which has no text of its own here and gets the general description while
// keeping its number.
TEST(FileErrorTest, DescriptionsAndMessage) {
  struct Case {
    int number;
    const char* description;
  };
  const Case cases[] = {
      {6, "Overflow"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {57, "Device I/O error"},
      {58, "File already exists"},
      {61, "Disk full"},
      {62, "Input past end of file"},
      {64, "Bad file name"},
      {70, "Permission denied"},
      {71, "Disk not ready"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {54, "Application-defined or object-defined error"},
  };
  for (const Case& c : cases) {
    FileError failure = MakeFileError(c.number);
    EXPECT_EQ(failure.number(), c.number);
    EXPECT_EQ(failure.description(), c.description);
  }
  // The message is the number and description, then a carriage return, then the advice passed by
  // the caller.
  EXPECT_EQ(FailureMessage(MakeFileError(76), "Check the name."),
            "Error 76: Path not found\rCheck the name.");
}

class FaultyFileTableTest : public FileTableTest {
 protected:
  // Built from the base fixture's `files_`, which exists before this member and is destroyed after
  // it.
  FaultyFileTable faulty_{files_};
};

TEST_F(FaultyFileTableTest, FailsTheNthCallBeforeItReachesTheDisk) {
  faulty_.CreateOrReplace(FileNumber::Two, PathOf("piece"));
  // Counts calls of this one operation: the CreateOrReplace above does not use up a turn, the
  // first Write passes and the second fails.
  faulty_.FailOn(FileOp::Write, 2, errors::kDiskFull);
  faulty_.Write(FileNumber::Two, 1, Bytes("ab"));
  EXPECT_EQ(ErrorNumberOf([&] { faulty_.Write(FileNumber::Two, 3, Bytes("cd")); }),
            errors::kDiskFull);
  // Length 2 proves the refused write left nothing on disk. The fault is then spent, so the same
  // write can be repeated at position 3.
  EXPECT_EQ(files_.Length(PathOf("piece")), 2);
  faulty_.Write(FileNumber::Two, 3, Bytes("CD"));
  faulty_.Close(FileNumber::Two);
  EXPECT_EQ(Contents("piece"), "abCD");
  // The refused call is counted too: one passed, one failed, one repeated.
  EXPECT_EQ(faulty_.Calls(FileOp::Write), 3);
  EXPECT_EQ(faulty_.Calls(FileOp::Read), 0);
}

TEST_F(FaultyFileTableTest, FailsRepeatedlyWithTimes) {
  // The last argument is how many calls in a row fail, starting at the first. Attempts 1 and 2 are
  // refused and the third goes through.
  faulty_.FailOn(FileOp::CreateOrReplace, 1, errors::kPermissionDenied, 2);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    EXPECT_EQ(ErrorNumberOf([&] { faulty_.CreateOrReplace(FileNumber::Two, PathOf("piece")); }),
              errors::kPermissionDenied);
    EXPECT_FALSE(files_.Exists(PathOf("piece")));
  }
  faulty_.CreateOrReplace(FileNumber::Two, PathOf("piece"));
  EXPECT_TRUE(files_.Exists(PathOf("piece")));
}

TEST_F(FaultyFileTableTest, ShortReadFillsPartOfTheBufferThenFails) {
  // Makes the second read deliver part of its data and then fail, although the file has enough
  // bytes. Of the four asked for at position 5, `45` arrives and the two dots stay untouched, so
  // callers cannot assume a failed read left their buffer alone.
  faulty_.ShortReadOn(2);
  faulty_.OpenForReading(FileNumber::One, PathOf("file"));
  std::string buffer(4, '.');
  faulty_.Read(FileNumber::One, 1, {buffer.data(), buffer.size()});
  EXPECT_EQ(buffer, "0123");
  buffer.assign(4, '.');
  EXPECT_EQ(ErrorNumberOf([&] {
              faulty_.Read(FileNumber::One, 5, {buffer.data(), buffer.size()});
            }),
            errors::kInputPastEnd);
  EXPECT_EQ(buffer, "45..");
}

TEST_F(FaultyFileTableTest, LogsEveryCallAndMarksFailures) {
  faulty_.FailOn(FileOp::Write, 1, errors::kDiskFull);
  faulty_.Length(PathOf("file"));
  faulty_.OpenForReading(FileNumber::One, PathOf("file"));
  faulty_.CreateOrReplace(FileNumber::Two, PathOf("piece"));
  std::string buffer(5, '.');
  faulty_.Read(FileNumber::One, 1, {buffer.data(), buffer.size()});
  EXPECT_NE(ErrorNumberOf([&] { faulty_.Write(FileNumber::Two, 1, Bytes(buffer)); }), 0);
  faulty_.Write(FileNumber::Two, 1, Bytes(buffer));
  faulty_.Close(FileNumber::Two);
  // This failure comes from the real table, not from an injected fault, and the log must mark it
  // in the same way.
  EXPECT_NE(ErrorNumberOf([&] { faulty_.Delete(PathOf("missing")); }), 0);
  faulty_.CloseAll();
  // Entries hold the operation, the slot, `@` with the position and the byte count, or the path. A
  // failed call ends in `!` and its error number, so the refused write and its repeat differ only
  // in `!61`.
  const std::vector<std::string> expected = {
      "Length " + PathOf("file"),
      "OpenForReading 1 " + PathOf("file"),
      "CreateOrReplace 2 " + PathOf("piece"),
      "Read 1 @1 5",
      "Write 2 @1 5 !61",
      "Write 2 @1 5",
      "Close 2",
      "Delete " + PathOf("missing") + " !53",
      "CloseAll",
  };
  EXPECT_EQ(faulty_.Log(), expected);
  EXPECT_EQ(Contents("piece"), "01234");
}

}  // namespace
}  // namespace parvex
