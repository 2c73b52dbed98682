/*
 * Takes the wizard through a complete split with one given source and output name, by clicks and
 * typing, and checks what is left on disk. The folder's contents are recorded before the program
 * starts. A refused name must leave that record unchanged; an accepted one must give four pieces
 * that join to the source bytes, plus a batch file, with other files untouched.
 */
#include "support/BadInputRun.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "split/BatchText.h"
#include "split/Naming.h"

namespace parvex::testing {

namespace fs = std::filesystem;

// Looks at the folder's own entries and not into subfolders. Links are not followed, so a link is
// recorded as its kind even if it leads to a regular file.
Holdings HoldingsOf(const std::string& folder) {
  Holdings all;
  for (const auto& entry : fs::directory_iterator(PathOf(folder))) {
    const std::string name = Utf8Of(entry.path().filename());
    const fs::file_status status = fs::symlink_status(entry.path());
    if (!fs::is_regular_file(status)) {
      // Files above 16777216 bytes are not read, so these are compared by size.
      all[name] = "kind " + std::to_string(static_cast<int>(status.type()));
    } else if (fs::file_size(entry.path()) > (1u << 24)) {
      all[name] = "size " + std::to_string(fs::file_size(entry.path()));
    } else {
      all[name] = ReadFile(Utf8Of(entry.path()));
    }
  }
  return all;
}

void ChooseFile(Desk& desk, const std::string& path, Chosen how) {
  desk.Next();
  if (how == Chosen::Typed) {
    person::Type(desk.main().txtFTSName, path);
  } else {
    // The answer is set before the click, since the click opens the dialog that uses it.
    desk.toolkit.answerFileDialog(path);
    person::Click(desk.main().cmdFTSBrowse);
  }
}

void ExpectNothingLost(const Holdings& before, const Holdings& after,
                       const std::set<std::string>& replaced) {
  for (const auto& [name, held] : before) {
    if (replaced.count(name))
      continue;
    // The ASSERT ends the function before at() could throw for a missing name.
    ASSERT_TRUE(after.count(name)) << name << " is gone";
    EXPECT_TRUE(after.at(name) == held) << name << " changed";
  }
}

// afterFirstLine is put in as it stands, so it has to bring its own line end.
std::string BatchOfFour(const std::string& copyLine, const std::string& written,
                        const std::string& afterFirstLine) {
  return "@Echo off\r\n" + afterFirstLine +
         "Echo Created with Parvex.\r\nEcho.\r\nEcho Reading source files...\r\n" + copyLine +
         "\r\nEcho.\r\nEcho Finished writing " + written + "\r\nPAUSE";
}

void RunNamed(const NamedRun& c) {
  Desk desk;
  const std::string source = c.arrange(desk);
  if (c.inject)
    c.inject(desk.files);
  // Taken after arrange and inject, so what they put into the folder counts as there before.
  const Holdings before = HoldingsOf(desk.folder.path());
  desk.Start();
  ChooseFile(desk, source, c.how);
  ASSERT_EQ(desk.main().txtFTSName.text(), source);
  desk.Next();
  person::Click(desk.main().optExact);
  person::SelectAll(desk.main().txtExact);
  person::Type(desk.main().txtExact, std::to_string(kPieceSize));
  desk.Next();
  if (c.outputName) {
    person::SelectAll(desk.main().txtFTSScript);
    person::Type(desk.main().txtFTSScript, c.outputName(desk));
  }
  desk.Next();
  EXPECT_EQ(desk.main().optDOS.enabled(), c.dosOffered);
  const std::string basePath = desk.main().job().BasePath;
  // Expected before the click, as the message appears during it.
  if (c.refusal)
    desk.toolkit.expectMessage(*c.refusal, kPageBox);
  desk.Next();

  if (c.refusal) {
    EXPECT_EQ(desk.toolkit.pendingMessages(), 0u);
    ExpectState(desk.main(), WizardState::Recombining);
    EXPECT_TRUE(HoldingsOf(desk.folder.path()) == before);
    return;
  }
  ExpectState(desk.main(), WizardState::Summary);
  desk.Next();
  ExpectState(desk.main(), WizardState::Done);
  EXPECT_EQ(desk.toolkit.shownMessages().size(), 0u);

  std::string joined;
  // 200000 bytes make three pieces of 65534 and a last one of 3398.
  for (int n = 1; n <= 4; ++n)
    joined += ReadFile(PieceName(basePath, n));
  EXPECT_TRUE(joined == PatternBytes(kFileSize));
  EXPECT_EQ(ReadFile(BatchName(basePath)),
            c.batch.value_or(RecombineBatchText(BatchForm::Windows95, FinalComponent(basePath),
                                                FinalComponent(source), 4)));
  // Nothing but the pieces and the batch file was added.
  const Holdings after = HoldingsOf(desk.folder.path());
  ExpectNothingLost(before, after, c.replaced);
  std::set<std::string> made;
  for (int n = 1; n <= 4; ++n)
    made.insert(FinalComponent(PieceName(basePath, n)));
  made.insert(FinalComponent(BatchName(basePath)));
  for (const auto& [name, held] : after) {
    // New names are checked when the output goes into this folder; the added slash keeps a sibling
    // folder with the same beginning from matching.
    if (!before.count(name) && basePath.starts_with(desk.folder.path() + "/")) {
      EXPECT_TRUE(made.count(name)) << name << " was left over";
    }
  }
}

// The returned function keeps its own copy of the name, as it runs later, once a desk exists.
std::function<std::string(Desk&)> Source(std::string name) {
  return [name](Desk& d) { return d.Make(name); };
}

}  // namespace parvex::testing
