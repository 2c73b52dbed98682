// Names of the file to split and of the output tried through the whole wizard: what the person is
// told and that every file they had is as it was. tests/README.md lists the rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "split/Naming.h"
#include "support/BadInputRun.h"
#include "support/TempFolder.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// A name the batch file cannot hold; the refusal says why and what to do.
std::string BadName(const std::string& explanation) {
  return "Error 64: Bad file name\r" + explanation;
}
#endif

// Sends file names with awkward characters through the wizard with RunNamed. Rows with a batch
// text pin how the name is written there: the copy line holds it in quotes, where & and ^ stand as
// they are, while the Echo line has no quotes and needs ^& and ^^. A percent sign is doubled in
// both places, because cmd expands it inside quotes too. Rows with a refusal must instead stop
// before the summary with the folder unchanged.
TEST(BadInputTest, NamesWithCharactersThatBatchFilesTreatSpecially) {
  // 251 letters and the 4 characters of ".zip" make 255, the longest name most file systems take.
  // Swapping the extension for ".001" or ".BAT" keeps that length, so the pieces and the batch
  // file still fit.
  const std::string longName = std::string(251, 'n') + ".zip";  // 255 characters
  // The designated initializers must follow the order in which NamedRun declares its fields; C++
  // rejects a row that lists them otherwise.
  const NamedRun cases[] = {
      {.name = "spaces",
       .arrange = Source("my file.zip"),
       .dosOffered = false,
       .batch = BatchOfFour("copy /b \"my file.001\" + \"my file.002\" + \"my file.003\" + "
                            "\"my file.004\" \"my file.zip\"",
                            "my file.zip")},
      {.name = "an ampersand",
       .arrange = Source("a&b.zip"),
       .dosOffered = false,
       .batch =
           BatchOfFour("copy /b \"a&b.001\" + \"a&b.002\" + \"a&b.003\" + \"a&b.004\" \"a&b.zip\"",
                       "a^&b.zip")},
      {.name = "a percent sign",
       .arrange = Source("100%.zip"),
       .batch = BatchOfFour("copy /b \"100%%.001\" + \"100%%.002\" + \"100%%.003\" + "
                            "\"100%%.004\" \"100%%.zip\"",
                            "100%%.zip")},
      {.name = "a caret",
       .arrange = Source("a^b.zip"),
       .dosOffered = false,
       .batch =
           BatchOfFour("copy /b \"a^b.001\" + \"a^b.002\" + \"a^b.003\" + \"a^b.004\" \"a^b.zip\"",
                       "a^^b.zip")},
      {.name = "a comma",
       .arrange = Source("a,b.zip"),
       .dosOffered = false,
       .batch = BatchOfFour(
           "copy /b \"a,b.001\" + \"a,b.002\" + \"a,b.003\" + \"a,b.004\" \"a,b.zip\"", "a,b.zip")},
      // Code page 437 and 850 both hold e acute as 0x82.
      {.name = "non-ASCII letters in UTF-8",
       .arrange = Source("caf\xc3\xa9.zip"),
       .batch = BatchOfFour("copy /b \"caf\x82.001\" + \"caf\x82.002\" + \"caf\x82.003\" + "
                            "\"caf\x82.004\" \"caf\x82.zip\"",
                            "caf\x82.zip")},
      {.name = "letters that code page 437 lacks",
       .arrange = Source("\xe6\x97\xa5\xe6\x9c\xac.zip"),
       .dosOffered = false,
       .batch = BatchOfFour(
           "copy /b \"\xe6\x97\xa5\xe6\x9c\xac.001\" + \"\xe6\x97\xa5\xe6\x9c\xac.002\" + "
           "\"\xe6\x97\xa5\xe6\x9c\xac.003\" + \"\xe6\x97\xa5\xe6\x9c\xac.004\" "
           "\"\xe6\x97\xa5\xe6\x9c\xac.zip\"",
           "\xe6\x97\xa5\xe6\x9c\xac.zip", "chcp 65001 >nul\r\n")},
#ifndef _WIN32
      // Windows names are UTF-16 text: no name there is a stray byte. Nor can they hold quotes,
      // wildcards or newlines: POSIX rows only.
      {.name = "a Latin-1 byte, from the Open dialog",
       .arrange = Source("caf\xe9.zip"),
       .how = Chosen::Browsed,
       .refusal = BadName(
           "The name of the file to split is not UTF-8 text (it holds the byte 0xE9), so the batch "
           "file cannot name it on the destination; rename the file to split before splitting it."),
       .dosOffered = false},
      {.name = "quotes",
       .arrange = Source("say \"hi\".zip"),
       .refusal = BadName(
           "The name of the file to split holds a quotation mark (\"), which Windows and MS-DOS do "
           "not allow in file names; rename the file to split before splitting it."),
       .dosOffered = false},
      {.name = "a newline, from the Open dialog",
       .arrange = Source("two\nlines.zip"),
       .how = Chosen::Browsed,
       .refusal =
           BadName("The name of the file to split holds a line break, which Windows and MS-DOS do "
                   "not allow in file names; rename the file to split before splitting it."),
       .dosOffered = false},
      {.name = "a wildcard",
       .arrange = Source("a*b.zip"),
       .refusal =
           BadName("The name of the file to split holds \"*\", which Windows and MS-DOS do not "
                   "allow in file names; rename the file to split before splitting it.")},
#endif
      // A name that begins with a point keeps it in its pieces (.backup.001), so they are seen
      // and no two dot-files of a folder share a set; MS-DOS holds neither name.
      {.name = "a name that begins with a point",
       .arrange = Source(".backup.tar"),
       .dosOffered = false,
       .batch = BatchOfFour("copy /b \".backup.001\" + \".backup.002\" + \".backup.003\" + "
                            "\".backup.004\" \".backup.tar\"",
                            ".backup.tar")},
      {.name = "a dot-file beside the pieces of another",
       .arrange =
           [](Desk& d) {
             // If the leading point were taken for the start of an extension, .backup and .bashrc
             // would both shrink to an empty base and share .001. The row names nothing as
             // replaced, so this file must come through byte for byte.
             WriteFile(d.folder / ".backup.001", "a piece of another set, kept");
             return d.Make(".bashrc");
           },
       .dosOffered = false},
      {.name = "two points, which MS-DOS cannot hold",
       .arrange = Source("ab.cd.ef"),
       .dosOffered = false},
      {.name = "an extension longer than MS-DOS holds",
       .arrange = Source("data.zipx"),
       .dosOffered = false},
      {.name = "a name of 255 characters", .arrange = Source(longName), .dosOffered = false},
      {.name = "a name of 255 characters with a short output name",
       .arrange = Source(longName),
       .outputName = [](Desk& d) { return d.folder / "short.zip"; },
       .dosOffered = false},
  };
  for (const NamedRun& c : cases) {
    SCOPED_TRACE(c.name);
    RunNamed(c);
  }
}

// Tries output names that collide with the file to split, cannot be written, or meet older files.
// Collisions and failures must be refused with the folder unchanged. The other rows must finish,
// and may change just the older files they list as replaced.
TEST(BadInputTest, OutputNamesAndPlacesThatWouldLoseOrCannotHoldFiles) {
  const NamedRun cases[] = {
      {.name = "the output name is the file to split, as proposed", .arrange = Source("data.zip")},
      {.name = "the file to split is piece 1 of its own name",
       .arrange = Source("backup.001"),
       .refusal = SameFile("backup.001")},
      {.name = "the file to split is what the batch file would be called",
       .arrange = Source("backup.BAT"),
       .outputName = [](Desk& d) { return d.folder / "backup.zip"; },
       .refusal = SameFile("backup.BAT")},
      {.name = "piece 2 would be the file to split under another name",
       .arrange =
           [](Desk& d) {
             const std::string path = d.Make("data.zip");
             // The two names look unrelated but lead to the same file, so comparing names would
             // miss the clash. Writing piece 2 to backup.002 would destroy the data still being
             // read from data.zip.
             fs::create_hard_link(path, d.folder / "backup.002");
             return path;
           },
       .outputName = [](Desk& d) { return d.folder / "backup.zip"; },
       .refusal = SameFile("backup.002")},
      {.name = "an output folder that does not exist",
       .arrange = Source("data.zip"),
       .outputName = [](Desk& d) { return d.folder / "missing/data.zip"; },
       .refusal = Refused("Error 76: Path not found")},
      {.name = "a read-only output folder",
       .arrange = Source("data.zip"),
       .refusal = Refused("Error 70: Permission denied"),
       .inject = [](FaultyFileTable& f) { f.FailOn(FileOp::OpenBinary, 1, 70); }},
      {.name = "a .000 file already there",
       .arrange =
           [](Desk& d) {
             // The pieces are numbered from 001, so 000 belongs to no piece. The row lists nothing
             // as replaced, which means this file must keep its bytes.
             WriteFile(d.folder / "data.000", "the person's own file");
             return d.Make("data.zip");
           }},
      {.name = "older, longer pieces and batch file",
       .arrange =
           [](Desk& d) {
             // Five older pieces meet a split into four: 001 to 004 are replaced, while 005 is not
             // in the replaced list and must stay as it is. At 70000 bytes the old ones are longer
             // than a new piece of 65534, so a file overwritten without being cut short would keep
             // an old tail and spoil the joined bytes.
             for (int n = 1; n <= 5; ++n)
               WriteFile(d.folder / ("data." + PieceNumber(n)), std::string(70000, 'o'));
             // Longer than the new batch text, so leftover bytes at its end would show when the
             // whole file is compared.
             WriteFile(d.folder / "data.BAT", std::string(1000, 'o'));
             return d.Make("data.zip");
           },
       .replaced = {"data.001", "data.002", "data.003", "data.004", "data.BAT"}},
      {.name = "an older piece that is another name of a file the person keeps",
       .arrange =
           [](Desk& d) {
             WriteFile(d.folder / "keep.bin", std::string(70000, 'k'));
             // keep.bin and data.002 are one file under two names. The split may replace the name
             // data.002 but must not write through it, since that would change keep.bin, which the
             // row does not list as replaced.
             fs::create_hard_link(d.folder / "keep.bin", d.folder / "data.002");
             return d.Make("data.zip");
           },
       .replaced = {"data.002"}},
  };
  for (const NamedRun& c : cases) {
    SCOPED_TRACE(c.name);
    RunNamed(c);
  }
}

}  // namespace
}  // namespace parvex::testing
