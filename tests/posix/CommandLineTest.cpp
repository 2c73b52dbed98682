// The desktop program's arguments and its usage text.
#include "platform/linux/CommandLine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace parvex {
namespace {

using Action = ProgramArguments::Action;
using Words = std::vector<std::string>;

// The first word alone decides the action. A leading -- is dropped and whatever follows is kept as
// file words, so {"--", "-x", "--"} leaves {"-x", "--"}. Words after --help are discarded, and a
// lone - is refused like an unknown option.
TEST(ProgramArgumentsTest, OnlyTheFirstArgumentCanBeAnOption) {
  const struct {
    Words given;
    Action action;
    Words file;
  } cases[] = {
      {{}, Action::Run, {}},
      {{"--help"}, Action::Help, {}},
      {{"-h"}, Action::Help, {}},
      {{"--version"}, Action::Version, {}},
      {{"-v"}, Action::Version, {}},
      {{"--help", "big.bin"}, Action::Help, {}},
      // A shell splits a name at its blanks: every word belongs to the one file.
      {{"my", "file.bin"}, Action::Run, {"my", "file.bin"}},
      {{"big.bin", "--help"}, Action::Run, {"big.bin", "--help"}},
      {{"./--help"}, Action::Run, {"./--help"}},
      {{"--", "--help"}, Action::Run, {"--help"}},
      {{"--", "-x", "--"}, Action::Run, {"-x", "--"}},
      {{"--"}, Action::Run, {}},
      {{"-x"}, Action::Refuse, {}},
      {{"-"}, Action::Refuse, {}},
      {{"--Help", "a"}, Action::Refuse, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.given));
    const ProgramArguments read = ReadProgramArguments(c.given);
    EXPECT_EQ(read.action, c.action);
    EXPECT_EQ(read.file, c.file);
    // The refusal text must be there exactly when the action is Refuse, so neither can be set
    // without the other.
    EXPECT_EQ(read.refusal.empty(), c.action != Action::Refuse);
  }
}

// The whole text is compared because the given name has to appear in three places: as the unknown
// option, behind ./ and after --.
TEST(ProgramArgumentsTest, AnUnknownOptionSaysHowToNameSuchAFile) {
  EXPECT_EQ(ReadProgramArguments({"-old.zip"}).refusal,
            "parvex: unknown option -old.zip\n"
            "A file whose name starts with - is named as ./-old.zip or after --: parvex -- "
            "-old.zip\n"
            "parvex --help shows the usage.\n");
}

// The sample page puts DESCRIPTION and FILES around the wanted sections to show that they are
// skipped, even though FILES has a .TP entry just like an option.
TEST(UsageFromManualPageTest, TakesNameSynopsisAndOptionsWithTheirFonts) {
  const char* page =
      ".TH TOOL 1\n"
      ".SH NAME\n"
      "tool \\- cut \\fIthings\\fR into 3\\(12 parts\n"
      ".SH SYNOPSIS\n"
      ".B tool\n"
      ".RI [ file ]\n"
      ".br\n"
      ".B tool \\-\\-\n"
      ".I file\n"
      ".SH DESCRIPTION\n"
      "Not in the usage.\n"
      ".SH OPTIONS\n"
      ".TP\n"
      ".BR \\-h \", \" \\-\\-help\n"
      "Print a short usage\n"
      "and exit.\n"
      ".TP\n"
      ".B \\-\\-\n"
      "Take every argument after it as the file, even one that starts with a dash or two.\n"
      ".SH FILES\n"
      ".TP\n"
      ".I ~/.toolrc\n"
      "Not an option.\n";
  // Italic words come out in capitals, \- becomes a plain dash, \(12 becomes ½, and .br starts a
  // second usage line. Option texts share a column after the longest tag. The long one breaks
  // after "starts" at 76 columns, since " with" would make 81.
  EXPECT_EQ(UsageFromManualPage(page),
            "Usage: tool [FILE]\n"
            "       tool -- FILE\n"
            "Cut THINGS into 3\u00bd parts.\n"
            "\n"
            "Options:\n"
            "  -h, --help  Print a short usage and exit.\n"
            "  --          Take every argument after it as the file, even one that starts\n"
            "              with a dash or two.\n");
}

}  // namespace
}  // namespace parvex
