// Files the wizard cannot split, tried through the whole wizard: what the person is told, where
// they stand then, and that every file they had is as it was. tests/README.md lists the rows.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/BadInputRun.h"
#include "support/HostNames.h"
#include "support/TempFolder.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

namespace fs = std::filesystem;

// Takes one path the wizard must refuse per row, types it on the first page and presses Next. The
// row's message must appear, the wizard must stay on that page with the typed path still in the
// box, the folder must be unchanged, and file number one must be closed again.
TEST(BadInputTest, FilesThatCannotBeSplitAreRefusedOnEnteringPageTwo) {
  const struct {
    const char* name;
    std::function<std::string(Desk&)> arrange;  // gives the path to choose
    std::string message;
    std::function<void(FaultyFileTable&)> inject = {};
  } cases[] = {
      {"a missing file", [](Desk& d) { return d.folder / "missing.zip"; },
       Refused("Error 53: File not found")},
      {"a missing folder", [](Desk& d) { return d.folder / "gone/report.zip"; },
       Refused("Error 76: Path not found")},
      {"a directory",
       [](Desk& d) {
         // The name looks like an ordinary archive, so the refusal has to come from the kind of
         // the entry.
         fs::create_directory(d.folder / "folder.zip");
         return d.folder / "folder.zip";
       },
       Refused("Error 75: Path/File access error")},
#ifndef _WIN32
      // Windows has no FIFOs in its file system.
      {"a FIFO",
       [](Desk& d) {
         // EXPECT_EQ rather than ASSERT_EQ: the lambda returns a string, and a fatal assertion can
         // stand only in a function that returns void.
         EXPECT_EQ(::mkfifo((d.folder / "pipe.zip").c_str(), 0600), 0);
         return d.folder / "pipe.zip";
       },
       Refused("Error 75: Path/File access error")},
#endif
      {"a device", [](Desk&) { return kNullDevice; }, Refused("Error 75: Path/File access error")},
      {"an unreadable file", [](Desk& d) { return d.Make("locked.zip"); },
       Refused("Error 70: Permission denied"),
       [](FaultyFileTable& f) { f.FailOn(FileOp::OpenForReading, 1, 70); }},
      {"a file over 2 GiB, sparse",
       [](Desk& d) {
         const std::string path = d.Make("huge.iso", 0);
         // 2147483648 is one byte past the limit of 2147483647 that the message names. Growing an
         // empty file spares the test from writing those bytes itself.
         fs::resize_file(path, 2147483648ull);
         return path;
       },
       "Error 6: Overflow\rThe largest file that can be split has 2147483647 bytes; this one is "
       "larger."},
      {"a name of 256 characters", [](Desk& d) { return d.folder / std::string(256, 'n'); },
       Refused("Error 75: Path/File access error")},
#ifdef _WIN32
      // Characters no Windows name holds: the system refuses the name (ERROR_INVALID_NAME).
      {"a wildcard, typed", [](Desk& d) { return d.folder / "a*b.zip"; },
       Refused("Error 52: Bad file name or number")},
      {"quotes, typed", [](Desk& d) { return d.folder / "say \"hi\".zip"; },
       Refused("Error 52: Bad file name or number")},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Desk desk;
    const std::string path = c.arrange(desk);
    // Rows without a fault hold an empty function, which tests false here.
    if (c.inject)
      c.inject(desk.files);
    // Taken after the row has made its files, so that they count as what the person had.
    const Holdings before = HoldingsOf(desk.folder.path());
    desk.Start();
    ChooseFile(desk, path, Chosen::Typed);
    desk.toolkit.expectMessage(c.message, kPageBox);

    desk.Next();

    EXPECT_EQ(desk.toolkit.pendingMessages(), 0u);
    ExpectState(desk.main(), WizardState::FileToSplit);
    EXPECT_EQ(desk.main().txtFTSName.text(), path);
    EXPECT_TRUE(HoldingsOf(desk.folder.path()) == before);
    // Asks the host table beneath the fault layer, so a file left open after a refusal shows up
    // here.
    EXPECT_FALSE(desk.disk.IsOpen(FileNumber::One));
  }
}

TEST(BadInputTest, FilesTooSmallToCutOfferNoPlan) {
  const struct {
    std::int64_t size;
    const char* shownSize;
    // For the largest file, 1473 full pieces of 1457664 bytes make 2147139072 bytes; the remaining
    // 344575 need one more piece, hence 1474.
    const char* piecesAt1457664;
  } cases[] = {
      {0, "0", "No"},
      {1, "1", "No"},
      {2147483647, "2147483647", "1474"},  // the largest: a plan, nothing else to fear
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Desk desk;
    const std::string path = desk.Make("small.zip", 0);
    fs::resize_file(path, static_cast<std::uintmax_t>(c.size));
    const Holdings before = HoldingsOf(desk.folder.path());
    desk.Start();
    ChooseFile(desk, path, Chosen::Typed);
    desk.Next();

    ExpectState(desk.main(), WizardState::PieceSize, c.size > 1);
    EXPECT_EQ(desk.main().lblFilesize.caption(), c.shownSize);
    EXPECT_EQ(desk.main().lblNumber.caption(), c.piecesAt1457664);
    if (c.size <= 1) {
      // No size the box takes makes two pieces of one byte or none.
      person::Click(desk.main().optExact);
      person::SelectAll(desk.main().txtExact);
      // At a piece size of 1, a file of one byte would be a single piece and an empty file none,
      // so the count must stay "No" and Next must stay disabled.
      person::Type(desk.main().txtExact, "1");
      EXPECT_EQ(desk.main().lblNumber.caption(), "No");
      EXPECT_FALSE(desk.main().cmdNext.enabled());
    }
    EXPECT_TRUE(HoldingsOf(desk.folder.path()) == before);
    EXPECT_EQ(desk.toolkit.shownMessages().size(), 0u);
  }
}

}  // namespace
}  // namespace parvex::testing
