#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/Program.h"
#include "app/frmMain.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/Person.h"
#include "support/FaultyFileTable.h"
#include "support/HostFileTable.h"
#include "support/TempFolder.h"
#include "support/Wizard.h"

// The whole-wizard runs of the bad-input tests: a program in a fresh folder, the names given as a
// person gives them, and what every file held before.
namespace parvex::testing {

inline constexpr std::int64_t kFileSize = 200000;  // four pieces of at most 65534 bytes
inline constexpr std::int32_t kPieceSize = 65534;
inline constexpr int kPageBox = msgbox::kOkOnly | msgbox::kExclamation;

inline std::string Refused(const std::string& failure) {
  return failure + "\rPlease choose a different file.";
}

// The page-5 refusal of an output name that something else bears and the split cannot replace.
inline std::string CannotReplace(const std::string& failure, const std::string& name) {
  return failure + "\r" + name +
         " is there already and cannot be replaced (a folder, or a file you may not change); move "
         "it away or choose a different output name.";
}

// The page-5 refusal of an output name that is the file to split itself.
inline std::string SameFile(const std::string& name) {
  return "Error 58: File already exists\r" + name +
         " would be written over the file to split, which is the same file; choose a different "
         "output name or folder.";
}

// What a folder holds: the bytes of each regular file, the kind of anything else. Files too large
// to read are known by their size.
using Holdings = std::map<std::string, std::string>;

Holdings HoldingsOf(const std::string& folder);

// One program run in a fresh folder.
class Desk {
 public:
  Desk() {
    desktop.settings.values()[kShowSplashKey] = "False";
    desktop.drives.addDrive(folder.path(), {});
  }
  std::string Make(const std::string& name, std::int64_t size = kFileSize) {
    const std::string path = folder / name;
    WriteFile(path, PatternBytes(size));
    return path;
  }
  void Start() {
    program = std::make_unique<Program>(desktop.services(toolkit), files);
    program->Start();
  }
  frmMain& main() { return program->main(); }
  int page() { return main().job().PageIndex; }
  void Next() { person::Click(main().cmdNext); }

  headless::HeadlessToolkit toolkit;
  headless::HeadlessDesktop desktop;
  HostFileTable disk;
  FaultyFileTable files{disk};
  TempFolder folder;
  std::unique_ptr<Program> program;
};

enum class Chosen { Typed, Browsed };

// Page 1 with the name given as a person would: typed into the box, or picked in the Open dialog.
void ChooseFile(Desk& desk, const std::string& path, Chosen how);

// Every file that was there is there still, byte for byte, but those the split may replace.
void ExpectNothingLost(const Holdings& before, const Holdings& after,
                       const std::set<std::string>& replaced = {});

// The names of the file to split and of the output, through to Finish or to the page-5 refusal.
struct NamedRun {
  const char* name;
  std::function<std::string(Desk&)> arrange;  // makes the file to split, gives its path
  Chosen how = Chosen::Typed;
  std::function<std::string(Desk&)> outputName = {};  // typed on page 3; empty keeps the default
  std::optional<std::string> refusal = {};            // the page-5 message, when refused
  bool dosOffered = true;
  std::function<void(FaultyFileTable&)> inject = {};
  std::set<std::string> replaced = {};    // files the split replaces
  std::optional<std::string> batch = {};  // the batch file, written out by hand
};

// The batch file for four pieces, around its copy line and the name it says it wrote.
std::string BatchOfFour(const std::string& copyLine, const std::string& written,
                        const std::string& afterFirstLine = "");

// Runs one case from the file to split to Finish, or to the page-5 refusal, and checks the outcome.
void RunNamed(const NamedRun& c);

// A file to split of the usual size under the given name.
std::function<std::string(Desk&)> Source(std::string name);

}  // namespace parvex::testing
