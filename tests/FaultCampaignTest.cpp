// Faults of the file table injected into whole wizard runs, each at the first, a middle and the
// last operation of its kind: what the person is told, where Retry (or going on) leads, and what
// is on disk afterwards. tests/README.md lists the rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/frmMain.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/Person.h"
#include "split/BatchText.h"
#include "split/Naming.h"
#include "support/FaultyFileTable.h"
#include "support/HostFileTable.h"
#include "support/TempFolder.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

// Four pieces of 65534 bytes (two chunks each) but the last, of 3398 bytes (one chunk): 7 reads,
// 8 writes with the batch file's, 5 creates, 9 closes, 2 close-alls, 5 replace checks, 1 probe and
// 1 delete.
constexpr std::int64_t kFileSize = 200000;
const char* const kPieceSize = "65534";

constexpr int kPageBox = msgbox::kOkOnly | msgbox::kExclamation;
constexpr int kWriterBox = msgbox::kRetryCancel | msgbox::kExclamation;

std::string PageMessage(const std::string& failure) {
  return failure + "\rPlease choose a different file.";
}
std::string CannotReplaceMessage(const std::string& name) {
  return "Error 70: Permission denied\r" + name +
         " is there already and cannot be replaced (a folder, or a file you may not change); move "
         "it away or choose a different output name.";
}
std::string WriterMessage(const std::string& failure) {
  return failure + "\rSorry, error trapping is not complete yet.";
}

// Every file of a folder with its bytes.
Snapshot Contents(const std::string& folder) {
  Snapshot all;
  for (const auto& entry : fs::directory_iterator(PathOf(folder)))
    all[Utf8Of(entry.path().filename())] = ReadFile(Utf8Of(entry.path()));
  return all;
}

// One program run in a folder of its own that holds the file to split and two unrelated files,
// one of them named like a piece of another split.
class WizardRun {
 public:
  WizardRun() {
    desktop.settings.values()[kShowSplashKey] = "False";
    desktop.drives.addDrive(folder.path(), {});
    source = folder / "msie301.zip";
    WriteFile(source, PatternBytes(kFileSize));
    WriteFile(folder / "msie301.txt", "notes beside the file");
    WriteFile(folder / "other.001", PatternBytes(5000, 7));
    before = Contents(folder.path());
  }

  void Start() {
    program = std::make_unique<Program>(desktop.services(toolkit), files);
    program->Start();
  }
  frmMain& main() { return program->main(); }
  int page() { return main().job().PageIndex; }
  bool done() { return page() == 6 && main().lblDone.caption() == "Done!"; }

  // A person who presses on to "Done!", doing on each page what it needs and again after being
  // sent back, or who stops at the first message box. Returns the page on show after each box.
  std::vector<int> PressOnUntilDone(bool stopAtFirstBox = false) {
    std::vector<int> landings;
    for (int step = 0; step < 40 && !done(); ++step) {
      const std::size_t shown = toolkit.shownMessages().size();
      if (page() == 1 && main().txtFTSName.text().empty())
        person::Type(main().txtFTSName, source);
      if (page() == 2 && main().txtExact.text() != pieceSize) {
        person::SelectAll(main().txtExact);
        person::Type(main().txtExact, pieceSize);
      }
      person::Click(main().cmdNext);
      if (toolkit.shownMessages().size() != shown) {
        landings.push_back(page());
        if (stopAtFirstBox)
          break;
      }
    }
    return landings;
  }

  headless::HeadlessToolkit toolkit;
  headless::HeadlessDesktop desktop;
  HostFileTable disk;
  FaultyFileTable files{disk};
  TempFolder folder;
  std::string source;
  Snapshot before;
  std::string pieceSize = kPieceSize;
  std::unique_ptr<Program> program;
};

// What the person is offered after the failure.
enum class Way {
  SameOperation,   // Retry in the writer's box runs the failed call again
  FromTheChunk,    // Retry in the writer's box takes the failed transfer up at its second chunk
  WholeBatchFile,  // Retry in the writer's box writes the batch file again from its start
  BackToPageOne,   // OK, page 1 again; Next goes on
  BackToPageFour,  // OK, page 4 again; Next goes on
  StayOnSummary,   // OK, the summary again; Finish goes on
};

struct Fault {
  const char* name;
  std::function<void(FaultyFileTable&)> inject;
  std::string message;
  Way way;
};

const Fault kFaults[] = {
    {"create, first: piece 1", [](auto& f) { f.FailOn(FileOp::CreateInFolder, 1, 70); },
     WriterMessage("Error 70: Permission denied"), Way::SameOperation},
    {"create, middle: piece 3", [](auto& f) { f.FailOn(FileOp::CreateInFolder, 3, 70); },
     WriterMessage("Error 70: Permission denied"), Way::SameOperation},
    {"create, last: the batch file", [](auto& f) { f.FailOn(FileOp::CreateNew, 1, 70); },
     WriterMessage("Error 70: Permission denied"), Way::WholeBatchFile},
    {"create, the only probe", [](auto& f) { f.FailOn(FileOp::OpenBinary, 1, 70); },
     PageMessage("Error 70: Permission denied"), Way::BackToPageFour},
    {"write, first: piece 1", [](auto& f) { f.FailOn(FileOp::Write, 1, 61); },
     WriterMessage("Error 61: Disk full"), Way::SameOperation},
    {"write, middle: piece 2 chunk 2",
     [](auto& f) { f.FailPartWayOn(FileOp::Write, 2, 32767, 61); },
     WriterMessage("Error 61: Disk full"), Way::FromTheChunk},
    {"write, last: the batch file", [](auto& f) { f.FailOn(FileOp::Write, 5, 61); },
     WriterMessage("Error 61: Disk full"), Way::WholeBatchFile},
    {"read, first: piece 1", [](auto& f) { f.FailOn(FileOp::Read, 1, 57); },
     WriterMessage("Error 57: Device I/O error"), Way::SameOperation},
    {"read, middle: piece 2 chunk 2", [](auto& f) { f.FailPartWayOn(FileOp::Read, 2, 32767, 57); },
     WriterMessage("Error 57: Device I/O error"), Way::FromTheChunk},
    {"read, last: piece 4", [](auto& f) { f.FailOn(FileOp::Read, 4, 57); },
     WriterMessage("Error 57: Device I/O error"), Way::SameOperation},
    {"short read, first: piece 1 chunk 2", [](auto& f) { f.ShortReadOn(1); },
     WriterMessage("Error 62: Input past end of file"), Way::FromTheChunk},
    {"short read, middle: piece 2 chunk 2", [](auto& f) { f.ShortReadOn(2); },
     WriterMessage("Error 62: Input past end of file"), Way::FromTheChunk},
    {"short read, last: piece 4 chunk 1", [](auto& f) { f.ShortReadOn(4); },
     WriterMessage("Error 62: Input past end of file"), Way::SameOperation},
    {"close, first: file 1 on entering page 2", [](auto& f) { f.FailOn(FileOp::Close, 1, 57); },
     PageMessage("Error 57: Device I/O error"), Way::BackToPageOne},
    {"close, second: file 1 before the writer opens it",
     [](auto& f) { f.FailOn(FileOp::Close, 2, 57); }, PageMessage("Error 57: Device I/O error"),
     Way::StayOnSummary},
    {"close, middle: piece 3", [](auto& f) { f.FailOn(FileOp::Close, 5, 57); },
     WriterMessage("Error 57: Device I/O error"), Way::SameOperation},
    {"close, the source after the last piece", [](auto& f) { f.FailOn(FileOp::Close, 7, 57); },
     WriterMessage("Error 57: Device I/O error"), Way::SameOperation},
    {"close, last: the batch file", [](auto& f) { f.FailOn(FileOp::Close, 9, 57); },
     WriterMessage("Error 57: Device I/O error"), Way::WholeBatchFile},
    {"flush, the only one: the batch file", [](auto& f) { f.FailOn(FileOp::Flush, 1, 57); },
     WriterMessage("Error 57: Device I/O error"), Way::WholeBatchFile},
    {"rename, the only one: the batch file into place",
     [](auto& f) { f.FailOn(FileOp::Rename, 1, 70); }, WriterMessage("Error 70: Permission denied"),
     Way::WholeBatchFile},
    {"close all, first: entering page 5", [](auto& f) { f.FailOn(FileOp::CloseAll, 1, 57); },
     PageMessage("Error 57: Device I/O error"), Way::BackToPageFour},
    {"close all, last: the probe's", [](auto& f) { f.FailOn(FileOp::CloseAll, 2, 57); },
     PageMessage("Error 57: Device I/O error"), Way::BackToPageFour},
    {"replace check, first: the batch file",
     [](auto& f) { f.FailOn(FileOp::CheckReplaceable, 1, 70); },
     CannotReplaceMessage("msie301.BAT"), Way::BackToPageFour},
    {"replace check, middle: piece 2", [](auto& f) { f.FailOn(FileOp::CheckReplaceable, 3, 70); },
     CannotReplaceMessage("msie301.002"), Way::BackToPageFour},
    {"replace check, last: piece 4", [](auto& f) { f.FailOn(FileOp::CheckReplaceable, 5, 70); },
     CannotReplaceMessage("msie301.004"), Way::BackToPageFour},
    {"delete, the only one: the probe file", [](auto& f) { f.FailOn(FileOp::Delete, 1, 70); },
     PageMessage("Error 70: Permission denied"), Way::BackToPageFour},
    {"length, the only one: page 2", [](auto& f) { f.FailOn(FileOp::Length, 1, 57); },
     PageMessage("Error 57: Device I/O error"), Way::BackToPageOne},
    {"open to read, first: page 2", [](auto& f) { f.FailOn(FileOp::OpenForReading, 1, 70); },
     PageMessage("Error 70: Permission denied"), Way::BackToPageOne},
    {"open to read, last: the writer's", [](auto& f) { f.FailOn(FileOp::OpenForReading, 2, 70); },
     PageMessage("Error 70: Permission denied"), Way::StayOnSummary},
};

bool InWritersBox(Way way) {
  return way == Way::SameOperation || way == Way::FromTheChunk || way == Way::WholeBatchFile;
}

int StyleOf(Way way) {
  return InWritersBox(way) ? kWriterBox : kPageBox;
}

class FaultCampaignTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    clean_ = new WizardRun;
    clean_->Start();
    clean_->PressOnUntilDone();
  }
  static void TearDownTestSuite() {
    delete clean_;
    clean_ = nullptr;
  }
  static WizardRun* clean_;
};

WizardRun* FaultCampaignTest::clean_ = nullptr;

TEST_F(FaultCampaignTest, TheCleanRunHasTheOperationsTheRowsCount) {
  ASSERT_TRUE(clean_->done());
  const FaultyFileTable& f = clean_->files;
  EXPECT_EQ(f.Calls(FileOp::Length), 1);
  EXPECT_EQ(f.Calls(FileOp::OpenForReading), 2);
  EXPECT_EQ(f.Calls(FileOp::OpenBinary), 1);
  EXPECT_EQ(f.Calls(FileOp::OpenFolder), 1);
  EXPECT_EQ(f.Calls(FileOp::CreateInFolder), 4);
  EXPECT_EQ(f.Calls(FileOp::CreateNew), 1);
  EXPECT_EQ(f.Calls(FileOp::Flush), 1);
  EXPECT_EQ(f.Calls(FileOp::Rename), 1);
  EXPECT_EQ(f.Calls(FileOp::Read), 4);
  EXPECT_EQ(f.Calls(FileOp::Write), 5);
  EXPECT_EQ(f.Calls(FileOp::Close), 9);
  EXPECT_EQ(f.Calls(FileOp::CloseAll), 2);
  EXPECT_EQ(f.Calls(FileOp::CheckReplaceable), 5);
  EXPECT_EQ(f.Calls(FileOp::Delete), 1);
  EXPECT_EQ(clean_->toolkit.shownMessages().size(), 0u);

  // The clean output itself: the four slices and the batch file beside what was there.
  Snapshot expected = clean_->before;
  const std::string bytes = PatternBytes(kFileSize);
  for (int n = 1; n <= 4; ++n)
    expected["msie301." + PieceNumber(n)] = bytes.substr(std::size_t(n - 1) * 65534, 65534);
  expected["msie301.BAT"] = RecombineBatchText(BatchForm::Windows95, "msie301.", "msie301.zip", 4);
  EXPECT_TRUE(Contents(clean_->folder.path()) == expected);
}

TEST_F(FaultCampaignTest, RetryOrGoingOnEndsWithTheOutputOfACleanRun) {
  ASSERT_TRUE(clean_->done());
  const Snapshot cleanOutput = Contents(clean_->folder.path());
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    WizardRun run;
    fault.inject(run.files);
    run.toolkit.expectMessage(fault.message, StyleOf(fault.way),
                              InWritersBox(fault.way) ? msgbox::kRetry : msgbox::kOk);
    run.Start();

    const std::vector<int> landings = run.PressOnUntilDone();

    ASSERT_TRUE(run.done());
    EXPECT_EQ(run.toolkit.pendingMessages(), 0u);
    const int landing = fault.way == Way::BackToPageOne    ? 1
                        : fault.way == Way::BackToPageFour ? 4
                        : fault.way == Way::StayOnSummary  ? 5
                                                           : 6;
    EXPECT_EQ(landings, std::vector<int>{landing});

    // Where the failed call stands in the log, and what came right after it.
    const std::vector<std::string> log = run.files.Log();
    std::size_t failed = 0;
    while (failed < log.size() && log[failed].find(" !") == std::string::npos)
      ++failed;
    ASSERT_LT(failed + 1, log.size());
    if (fault.way == Way::SameOperation) {
      EXPECT_EQ(log[failed + 1], log[failed].substr(0, log[failed].find(" !")));
    } else if (fault.way == Way::FromTheChunk) {
      // "Read 1 @p s !n" again as "Read 1 @p+32767 s-32767", once a failed read's first chunk
      // is in the piece.
      const std::string& entry = log[failed];
      const std::size_t at = entry.find(" @");
      const std::size_t size = entry.find(' ', at + 2);
      const std::string op = entry.substr(0, at);
      const std::string again =
          op + " @" + std::to_string(std::stoll(entry.substr(at + 2, size - at - 2)) + 32767) +
          " " + std::to_string(std::stoll(entry.substr(size + 1)) - 32767);
      const std::size_t retry = op.starts_with("Read") ? failed + 2 : failed + 1;
      ASSERT_LT(retry, log.size());
      EXPECT_EQ(log[retry], again);
    } else if (fault.way == Way::WholeBatchFile) {
      // What was written of the failed batch file goes before the box; Retry starts afresh.
      const std::string temporary = run.folder / "msie301.$$$";
      std::size_t next = failed + 1;
      while (next < log.size() && (log[next] == "Close 2" || log[next] == "Delete " + temporary))
        ++next;
      ASSERT_LT(next, log.size());
      EXPECT_EQ(log[next - 1], "Close 2");
      EXPECT_EQ(log[next], "CreateNew 2 " + temporary);
    }

    const Snapshot output = Contents(run.folder.path());
    EXPECT_TRUE(output == cleanOutput);
    EXPECT_FALSE(run.disk.IsOpen(FileNumber::One));
    EXPECT_FALSE(run.disk.IsOpen(FileNumber::Two));
  }
}

TEST_F(FaultCampaignTest, CancelChangesNoByteOfTheSourceOrOfAnyOtherFile) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    WizardRun run;
    fault.inject(run.files);
    const bool writer = InWritersBox(fault.way);
    run.toolkit.expectMessage(fault.message, StyleOf(fault.way),
                              writer ? msgbox::kCancel : msgbox::kOk);
    run.Start();

    bool ended = false;
    try {
      run.PressOnUntilDone(true);
    } catch (const headless::ProgramEnded&) {
      ended = true;
    }
    EXPECT_EQ(ended, writer);
    EXPECT_EQ(run.toolkit.pendingMessages(), 0u);
    if (!ended) {
      // Sent back with OK: the person gives up there with Cancel.
      EXPECT_THROW(person::Click(run.main().cmdCancel), headless::ProgramEnded);
    }

    const Snapshot after = Contents(run.folder.path());
    if (!writer) {
      EXPECT_TRUE(after == run.before);  // refused before the writer: nothing written at all
    }
    for (const auto& [name, bytes] : run.before) {
      ASSERT_TRUE(after.count(name)) << name;
      EXPECT_TRUE(after.at(name) == bytes) << name;
    }
    // No batch file makes a set look whole; whatever else is there is pieces of this split, each
    // a true slice of the source.
    EXPECT_FALSE(after.count("msie301.BAT"));
    const std::string source = run.before.at("msie301.zip");
    for (const auto& [name, bytes] : after) {
      if (run.before.count(name))
        continue;
      ASSERT_TRUE(name.starts_with("msie301.")) << name;
      const int n = std::stoi(name.substr(8));
      EXPECT_EQ(source.substr(std::size_t(n - 1) * 65534, bytes.size()), bytes) << name;
    }
    EXPECT_FALSE(run.disk.IsOpen(FileNumber::One));
    EXPECT_FALSE(run.disk.IsOpen(FileNumber::Two));
  }
}

// Beyond 64 pieces the summary lists the output folder. A listing that fails is told there with
// the page's explanation, and Next goes on once it reads again; a folder this user may not read is
// not listed but each name looked up. 200 pieces of 1000 bytes.
TEST_F(FaultCampaignTest, AFolderListingThatFailsIsToldOnTheSummary) {
  const struct {
    const char* name;
    int number;
    std::string message;  // none: no box
  } rows[] = {
      {"list, the only one: a device error", 57, PageMessage("Error 57: Device I/O error")},
      {"list, the only one: the disk taken out", 71, PageMessage("Error 71: Disk not ready")},
      {"list, refused: each name looked up instead", 70, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WizardRun run;
    run.pieceSize = "1000";
    run.files.FailOn(FileOp::ListFolder, 1, row.number);
    const bool told = !row.message.empty();
    if (told)
      run.toolkit.expectMessage(row.message, kPageBox, msgbox::kOk);
    run.Start();

    const std::vector<int> landings = run.PressOnUntilDone();

    ASSERT_TRUE(run.done());
    EXPECT_EQ(run.toolkit.pendingMessages(), 0u);
    EXPECT_EQ(landings, told ? std::vector<int>{4} : std::vector<int>{});
    EXPECT_EQ(run.files.Calls(FileOp::ListFolder), told ? 2 : 1);
    // The batch file's name on every entry of the summary; each piece's when not listed.
    EXPECT_EQ(run.files.Calls(FileOp::CheckReplaceable), told ? 2 : 1 + 200);
    const Snapshot output = Contents(run.folder.path());
    EXPECT_EQ(output.size(), run.before.size() + 201);
    EXPECT_EQ(output.at("msie301.200"), PatternBytes(kFileSize).substr(199000));
  }
}

}  // namespace
}  // namespace parvex::testing
