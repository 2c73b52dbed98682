/*
 * Checks the final components of a job's source and base paths against the naming rules of Windows
 * and DOS, and throws a Refusal at the first one broken. Three checks run in turn: names that come
 * to nothing, device names, then clashes between the source and the batch file or a piece.
 * Comparisons trim a name with AsTheDestinationKeepsIt, then fold it with Folded, which decodes
 * UTF-8 and maps each code point through kCaseRuns. The code works on the names alone: it keeps no
 * state and looks at no disk.
 */
#include "split/DestinationNames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Utf8.h"
#include "split/FileError.h"
#include "split/Naming.h"

namespace parvex {

namespace {

// Lower-case letters from `first` to `last`, every `step`th, whose capital lies `delta` away:
// Unicode's simple upper-case mappings of Latin-1 Supplement, Latin Extended-A, Greek and
// Coptic, and Cyrillic. Mapping a few letters more than a destination's own table (such as the
// dotless i to I) refuses a name too many, never one too few.
struct CaseRun {
  char32_t first;
  char32_t last;
  char32_t step;
  std::int32_t delta;
};

// The runs must stay in ascending order and must not overlap, because Capital looks only at the
// first run whose end is not below the letter.
constexpr std::array<CaseRun, 42> kCaseRuns{{
    {U'a', U'z', 1, -32},      {0x00B5, 0x00B5, 1, 743},  {0x00E0, 0x00F6, 1, -32},
    {0x00F8, 0x00FE, 1, -32},  {0x00FF, 0x00FF, 1, 121},  {0x0101, 0x012F, 2, -1},
    {0x0131, 0x0131, 1, -232}, {0x0133, 0x0137, 2, -1},   {0x013A, 0x0148, 2, -1},
    {0x014B, 0x0177, 2, -1},   {0x017A, 0x017E, 2, -1},   {0x017F, 0x017F, 1, -300},
    {0x0371, 0x0373, 2, -1},   {0x0377, 0x0377, 1, -1},   {0x037B, 0x037D, 1, 130},
    {0x03AC, 0x03AC, 1, -38},  {0x03AD, 0x03AF, 1, -37},  {0x03B1, 0x03C1, 1, -32},
    {0x03C2, 0x03C2, 1, -31},  {0x03C3, 0x03CB, 1, -32},  {0x03CC, 0x03CC, 1, -64},
    {0x03CD, 0x03CE, 1, -63},  {0x03D0, 0x03D0, 1, -62},  {0x03D1, 0x03D1, 1, -57},
    {0x03D5, 0x03D5, 1, -47},  {0x03D6, 0x03D6, 1, -54},  {0x03D7, 0x03D7, 1, -8},
    {0x03D9, 0x03EF, 2, -1},   {0x03F0, 0x03F0, 1, -86},  {0x03F1, 0x03F1, 1, -80},
    {0x03F2, 0x03F2, 1, 7},    {0x03F3, 0x03F3, 1, -116}, {0x03F5, 0x03F5, 1, -96},
    {0x03F8, 0x03F8, 1, -1},   {0x03FB, 0x03FB, 1, -1},   {0x0430, 0x044F, 1, -32},
    {0x0450, 0x045F, 1, -80},  {0x0461, 0x0481, 2, -1},   {0x048B, 0x04BF, 2, -1},
    {0x04C2, 0x04CE, 2, -1},   {0x04CF, 0x04CF, 1, -15},  {0x04D1, 0x04FF, 2, -1},
}};

// Maps one code point to exactly one code point, so folding never changes the length of a decoded
// name. U+0101 lies in the run from 0x0101 to 0x012F with delta -1 and becomes U+0100.
char32_t Capital(char32_t c) {
  const auto run = std::find_if(kCaseRuns.begin(), kCaseRuns.end(),
                                [c](const CaseRun& r) { return c <= r.last; });
  // The test against first comes before the subtraction, which is unsigned and would wrap below
  // it. The remainder passes over the capitals inside a run of step 2: U+0102 is 1 past 0x0101, so
  // it stays as it is.
  if (run == kCaseRuns.end() || c < run->first || (c - run->first) % run->step != 0)
    return c;
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + run->delta);
}

std::u32string Folded(std::string_view text) {
  std::u32string folded = DecodeUtf8(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), Capital);
  return folded;
}

// What Windows and DOS keep of a name: they drop its trailing points and blanks.
std::string_view AsTheDestinationKeepsIt(std::string_view name) {
  const std::size_t last = name.find_last_not_of(". ");
  // An empty result means the name had nothing but points and blanks; "a. ." gives "a".
  return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

// The part of a name before its first point, as the system matches it to a device: without
// trailing blanks ("con .zip" is CON).
std::string_view Stem(std::string_view name) {
  // A name without a point is taken whole, since find then gives npos. A name that starts with a
  // point has an empty stem, which matches no device.
  return AsTheDestinationKeepsIt(name.substr(0, name.find('.')));
}

bool IsDeviceName(std::string_view stem) {
  std::string upper(stem);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  constexpr std::array<std::string_view, 4> kDevices{"CON", "PRN", "AUX", "NUL"};
  if (std::find(kDevices.begin(), kDevices.end(), upper) != kDevices.end())
    return true;
  // The length is tested first, so that upper[3] exists. "com1" matches, while "COM0" and "COM10"
  // do not.
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

void RefuseNamesWithoutAName(std::string_view source, std::string_view base) {
  if (AsTheDestinationKeepsIt(source).empty()) {
    throw Refusal(errors::kInvalidFileName,
                  "The name of the file to split is made only of points and blanks, which "
                  "Windows and DOS drop from the end of a name, so the batch file cannot name it "
                  "on the destination; rename the file to split before splitting it.");
  }
  // The base ends with its point; before it stand only points, or nothing at all.
  if (base.find_first_not_of('.') == std::string_view::npos) {
    throw Refusal(errors::kInvalidFileName,
                  "The output name has no name before its point, so the pieces would be called " +
                      PieceName(base, 1) + ", " + PieceName(base, 2) + "... and the batch file " +
                      BatchName(base) + "; choose a different output name.");
  }
}

void RefuseDeviceNames(std::string_view source, std::string_view base) {
  if (IsDeviceName(Stem(source))) {
    throw Refusal(errors::kInvalidFileName,
                  std::string(Stem(source)) +
                      " is a device on Windows and DOS, so no file there can be called " +
                      std::string(source) + "; rename the file to split before splitting it.");
  }
  // Piece numbers go after the base, whose point is already in it, so the base alone settles the
  // stem of every piece: "con." and "con.tar." both give "con".
  if (IsDeviceName(Stem(base))) {
    throw Refusal(errors::kInvalidFileName,
                  std::string(Stem(base)) +
                      " is a device on Windows and DOS, so no piece there can be called " +
                      PieceName(base, 1) + "; choose a different output name.");
  }
}

void RefuseNamesTheDestinationTakesForTheSource(std::string_view source, std::string_view base,
                                                std::int32_t pieceCount) {
  const std::string batch = BatchName(base);
  if (SameNameOnTheDestination(source, batch)) {
    throw Refusal(errors::kFileAlreadyExists,
                  "Windows and DOS take " + batch + " and " + std::string(source) +
                      " for one name, so the batch file would be written over the file it "
                      "rebuilds; choose a different output name.");
  }
  // Only the source is trimmed. The base keeps its final point, because in a piece name digits
  // follow it and the point is no longer at the end.
  const std::u32string kept = Folded(AsTheDestinationKeepsIt(source));
  const std::u32string baseFolded = Folded(base);
  if (!kept.starts_with(baseFolded))
    return;
  // Piece numbers are ASCII digits, which fold to themselves.
  const std::string number = EncodeUtf8(std::u32string_view(kept).substr(baseFolded.size()));
  if (IsPieceNumber(number, pieceCount)) {
    throw Refusal(errors::kFileAlreadyExists,
                  "Windows and DOS take " + std::string(base) + number + " and " +
                      std::string(source) +
                      " for one name, so a piece would be written over the file to split; "
                      "choose a different output name.");
  }
}

}  // namespace

std::string CaseFolded(std::string_view name) {
  return EncodeUtf8(Folded(name));
}

bool SameNameOnTheDestination(std::string_view a, std::string_view b) {
  // Trimming comes before folding on both sides, so "Report. " and "REPORT" are one name.
  return Folded(AsTheDestinationKeepsIt(a)) == Folded(AsTheDestinationKeepsIt(b));
}

bool IsPieceNumber(std::string_view suffix, std::int32_t count) {
  // Numbers have at least three digits and are padded with zeros only up to three, so "001" and
  // "1000" pass but "01" and "0001" do not. Ten digits are enough for the largest 32-bit count.
  if (suffix.size() < 3 || suffix.size() > 10 || (suffix.size() > 3 && suffix.front() == '0'))
    return false;
  std::int64_t n = 0;
  for (const char c : suffix) {
    if (c < '0' || c > '9')
      return false;
    // Ten digits reach at most 9999999999, which overflows 32 bits but fits in the 64 bits of n.
    n = n * 10 + (c - '0');
  }
  // The lower bound turns away "000", which passes the digit checks.
  return n >= 1 && n <= count;
}

void RefuseNamesTheDestinationCannotHold(const SplitJob& job) {
  const std::string source = FinalComponent(job.SourcePath);
  const std::string base = FinalComponent(job.BasePath);
  // This goes first, so that the later checks work with a source that keeps at least one character
  // after trimming.
  RefuseNamesWithoutAName(source, base);
  RefuseDeviceNames(source, base);
  RefuseNamesTheDestinationTakesForTheSource(source, base, job.PieceCount);
}

}  // namespace parvex
