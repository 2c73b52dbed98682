// Names that Windows and DOS cannot hold, and outputs that cannot be replaced, tried through the
// whole wizard: what the person is told and that every file they had is as it was.
// tests/README.md lists the rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/BadInputRun.h"
#include "support/TempFolder.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

namespace fs = std::filesystem;

// Each row names the case, makes the file to split in `arrange`, and may give an output name and
// the refusal expected. Members a row leaves out keep their defaults, so console.zip and com0.zip,
// which only resemble devices, expect no refusal text. The expected texts are exact, so a change
// of wording in a refusal has to be made here as well. Keep the members in the order the rows use:
// designated initializers must follow the order of declaration.
TEST(BadInputTest, NamesWindowsAndDosCannotHoldAndOutputsThatCannotBeReplaced) {
  // The carriage return parts the error's number and description from the explanation that each
  // row adds after it.
  const std::string device = "Error 64: Bad file name\r";
  // Stops in the middle of the sentence: a row goes on with the output's name, then the source's,
  // as in "data.002 and DATA.002 for one name". The order matters, because the two often differ
  // only in case or in a trailing point or blank.
  const std::string sameName = "Error 58: File already exists\rWindows and DOS take ";
#ifdef _WIN32
  // Windows takes names that differ in case alone for one name on this disk too.
  constexpr bool kCaseTwinIsTheSource = true;
#else
  // Here names that differ in case alone are expected to be two files, so comparing the files
  // cannot find the clash and the names themselves must be compared. The rows with such twins
  // therefore expect the text about one name, while on Windows they expect the one about the same
  // file. A file system that ignores case would not fit this value.
  constexpr bool kCaseTwinIsTheSource = false;
#endif
  // An output name of data.zip gives data.001, data.002 and so on, and data.BAT; the rows choose
  // sources that meet one of these. A device counts by what stands before the first point, so
  // LPT1.tar.gz is refused for LPT1.001. Trailing points and blanks are dropped before names are
  // compared: "data.002." meets piece 2, and "Data.bat " meets data.BAT once case is folded too.
  // The source's own name is also judged: con.zip is refused although its pieces would be called
  // report.001 onwards. The number of rows differs by platform, and the array takes its size from
  // them.
  const NamedRun cases[] = {
#ifndef _WIN32
      // On Windows no file can bear a device's name to begin with.
      {.name = "a file to split named like a device",
       .arrange = Source("con.zip"),
       .outputName = [](Desk& d) { return d.folder / "report.zip"; },
       .refusal = device + "con is a device on Windows and DOS, so no file there can be called "
                           "con.zip; rename the file to split before splitting it."},
      // On Windows the page-5 probe meets the device itself first (wine: "53 File not found").
      {.name = "an output name that is a device in capitals",
       .arrange = Source("data.zip"),
       .outputName = [](Desk& d) { return d.folder / "LPT1.tar.gz"; },
       .refusal = device + "LPT1 is a device on Windows and DOS, so no piece there can be called "
                           "LPT1.001; choose a different output name."},
      {.name = "a device with a number",
       .arrange = Source("Com9.zip"),
       .refusal = device + "Com9 is a device on Windows and DOS, so no file there can be called "
                           "Com9.zip; rename the file to split before splitting it."},
      // The destination drops trailing points and blanks, also before a device's point.
      {.name = "a device with a blank before its point",
       .arrange = Source("con .zip"),
       .outputName = [](Desk& d) { return d.folder / "report.zip"; },
       .refusal = device + "con is a device on Windows and DOS, so no file there can be called "
                           "con .zip; rename the file to split before splitting it.",
       .dosOffered = false},
      {.name = "an output name that is a device with blanks",
       .arrange = Source("data.zip"),
       .outputName = [](Desk& d) { return d.folder / "NUL  .zip"; },
       .refusal = device + "NUL is a device on Windows and DOS, so no piece there can be called "
                           "NUL  .001; choose a different output name.",
       .dosOffered = false},
      {.name = "the file to split is piece 2 but for a trailing point",
       .arrange = Source("data.002."),
       .outputName = [](Desk& d) { return d.folder / "data.zip"; },
       .refusal = sameName + "data.002 and data.002. for one name, so a piece would be written "
                             "over the file to split; choose a different output name.",
       .dosOffered = false},
      {.name = "the file to split is piece 2 but for a trailing blank",
       .arrange = Source("data.002 "),
       .outputName = [](Desk& d) { return d.folder / "data.zip"; },
       .refusal = sameName + "data.002 and data.002  for one name, so a piece would be written "
                             "over the file to split; choose a different output name.",
       .dosOffered = false},
      {.name = "the batch file is the file to split but for a trailing point",
       .arrange = Source("data.BAT."),
       .outputName = [](Desk& d) { return d.folder / "data.zip"; },
       .refusal = sameName + "data.BAT and data.BAT. for one name, so the batch file would be "
                             "written over the file it rebuilds; choose a different output name.",
       .dosOffered = false},
      {.name = "the batch file is the file to split but for case and a trailing blank",
       .arrange = Source("Data.bat "),
       .outputName = [](Desk& d) { return d.folder / "data.zip"; },
       .refusal = sameName + "data.BAT and Data.bat  for one name, so the batch file would be "
                             "written over the file it rebuilds; choose a different output name.",
       .dosOffered = false},
      // Windows keeps no name that is only points.
      {.name = "a file to split whose name is only points",
       .arrange = Source("..."),
       .refusal = device + "The name of the file to split is made only of points and blanks, which "
                           "Windows and DOS drop from the end of a name, so the batch file cannot "
                           "name it on the destination; rename the file to split before splitting "
                           "it.",
       .dosOffered = false},
#endif
      {.name = "an output name that is only points",
       .arrange = Source("data.zip"),
       .outputName = [](Desk& d) { return d.folder / "..."; },
       .refusal = device + "The output name has no name before its point, so the pieces would be "
                           "called ....001, ....002... and the batch file ....BAT; choose a "
                           "different output name.",
       .dosOffered = false},
      {.name = "an output name that ends with a separator",
       .arrange = Source("data.zip"),
       .outputName = [](Desk& d) { return d.folder / ""; },
       .refusal = device + "The output name has no name before its point, so the pieces would be "
                           "called .001, .002... and the batch file .BAT; choose a different "
                           "output name.",
       .dosOffered = false},
      {.name = "names that only begin like a device", .arrange = Source("console.zip")},
      {.name = "COM0, which is no device", .arrange = Source("com0.zip")},
      {.name = "the batch file is the file to split but for case",
       .arrange = Source("setup.bat"),
       .refusal = kCaseTwinIsTheSource
                      ? "Error 58: File already exists\rsetup.BAT would be written over the file "
                        "to split, which is the same file; choose a different output name or "
                        "folder."
                      : sameName + "setup.BAT and setup.bat for one name, so the batch file "
                                   "would be written over the file it rebuilds; choose a "
                                   "different output name."},
      {.name = "a piece is the file to split but for case",
       .arrange = Source("X.001"),
       .outputName = [](Desk& d) { return d.folder / "x.zip"; },
       .refusal = kCaseTwinIsTheSource
                      ? "Error 58: File already exists\rx.001 would be written over the file to "
                        "split, which is the same file; choose a different output name or folder."
                      : sameName + "x.001 and X.001 for one name, so a piece would be written "
                                   "over the file to split; choose a different output name."},
      {.name = "the file to split, in another folder, bears a piece's name",
       .arrange =
           [](Desk& d) {
             // The subfolder keeps the source apart from the pieces, which go into the desk's
             // folder. DATA.002 and data.002 are then different files on every platform, so this
             // row expects the text about one name on Windows too, with no choice by
             // kCaseTwinIsTheSource.
             fs::create_directory(d.folder / "elsewhere");
             const std::string path = d.folder / "elsewhere/DATA.002";
             // The refusal names data.002, so the file has to be long enough to be cut into at
             // least two pieces; a single piece would only be data.001 and would not clash.
             WriteFile(path, PatternBytes(kFileSize));
             return path;
           },
       .outputName = [](Desk& d) { return d.folder / "data.zip"; },
       .refusal = sameName + "data.002 and DATA.002 for one name, so a piece would be written "
                             "over the file to split; choose a different output name."},
      // Case is folded beyond ASCII too, as FAT and NTFS fold it.
      {.name = "a piece is the file to split but for accented capitals",
       .arrange = Source("\xc3\x89T\xc3\x89.002"),
       .outputName = [](Desk& d) { return d.folder / "\xc3\xa9t\xc3\xa9.zip"; },
       .refusal = kCaseTwinIsTheSource
                      ? SameFile("\xc3\xa9t\xc3\xa9.002")
                      : sameName + "\xc3\xa9t\xc3\xa9.002 and \xc3\x89T\xc3\x89.002 for one "
                                   "name, so a piece would be written over the file to split; "
                                   "choose a different output name."},
      {.name = "the batch file is the file to split but for accented capitals",
       .arrange = Source("CAF\xc3\x89.bat"),
       .outputName = [](Desk& d) { return d.folder / "caf\xc3\xa9.zip"; },
       .refusal = kCaseTwinIsTheSource
                      ? SameFile("caf\xc3\xa9.BAT")
                      : sameName + "caf\xc3\xa9.BAT and CAF\xc3\x89.bat for one name, so the "
                                   "batch file would be written over the file it rebuilds; choose "
                                   "a different output name."},
      {.name = "a piece is the file to split but for Cyrillic capitals",
       .arrange = Source("\xd0\x96\xd0\xa3\xd0\xa0.001"),
       .outputName = [](Desk& d) { return d.folder / "\xd0\xb6\xd1\x83\xd1\x80.zip"; },
       .refusal = kCaseTwinIsTheSource
                      ? SameFile("\xd0\xb6\xd1\x83\xd1\x80.001")
                      : sameName + "\xd0\xb6\xd1\x83\xd1\x80.001 and "
                                   "\xd0\x96\xd0\xa3\xd0\xa0.001 for one name, so a piece "
                                   "would be written over the file to split; choose a different "
                                   "output name.",
       .dosOffered = false},
      {.name = "a folder bears a piece's name",
       .arrange =
           [](Desk& d) {
             // This older piece could be replaced, and it comes before the one that cannot. Its
             // content shows whether the outputs are looked at before writing starts: a run that
             // met data.003 only on reaching it would already have overwritten data.001.
             WriteFile(d.folder / "data.001", "an older piece, kept");
             // A folder cannot be replaced by a file of the same name. Being the third piece, it
             // also needs a source long enough for three.
             fs::create_directory(d.folder / "data.003");
             // No output name is given in this row, so the pieces take theirs from the source:
             // data.zip leads to data.001, data.002 and data.003.
             return d.Make("data.zip");
           },
       .refusal = CannotReplace("Error 75: Path/File access error", "data.003")},
#ifndef _WIN32
      // Windows has no FIFOs in its file system.
      {.name = "a FIFO bears the batch file's name",
       .arrange =
           [](Desk& d) {
             // Opening a FIFO for writing normally waits until something opens it for reading, so
             // a run that tried to write the batch file here could hang instead of failing. The
             // refusal has to come before that. If the FIFO cannot be made, the check records a
             // failure but does not stop the row.
             EXPECT_EQ(::mkfifo((d.folder / "data.BAT").c_str(), 0600), 0);
             return d.Make("data.zip");
           },
       .refusal = CannotReplace("Error 75: Path/File access error", "data.BAT")},
#endif
      {.name = "an older piece the person may not replace",
       .arrange =
           [](Desk& d) {
             // The words are only the file's content and take no permission away. The refusal
             // comes from the injected fault: the third CheckReplaceable call fails with error 70.
             // The calls go data.BAT, data.001, data.002, so the third one is this file; a change
             // in that order would make the refusal name another file.
             WriteFile(d.folder / "data.002", "read-only");
             return d.Make("data.zip");
           },
       .refusal = CannotReplace("Error 70: Permission denied", "data.002"),
       // The batch file's name is looked at first, then the pieces' in order.
       .inject = [](FaultyFileTable& f) { f.FailOn(FileOp::CheckReplaceable, 3, 70); }},
  };
  for (const NamedRun& c : cases) {
    // The rows share the same checks, so a failure's place in the source would not tell which row
    // it belongs to; the name does.
    SCOPED_TRACE(c.name);
    // A failed check inside the call does not end the loop: even a fatal one leaves only the
    // function it stands in, so the later rows still run.
    RunNamed(c);
  }
}

}  // namespace
}  // namespace parvex::testing
