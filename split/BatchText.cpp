#include "split/BatchText.h"

#include <algorithm>
#include <utility>

#include "platform/OemCodePage.h"
#include "platform/Utf8.h"
#include "split/FileError.h"
#include "split/Naming.h"

namespace parvex {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kCopy = "copy /b ";
constexpr std::string_view kJoin = " + ";
constexpr std::string_view kFinished = "Echo Finished writing ";
constexpr std::size_t kMsDosMaxBaseLength = 8;
constexpr std::int32_t kMsDosMaxPieces = 999;

std::string_view Quote(BatchForm form) {
  return form == BatchForm::Windows95 ? "\"" : "";
}

// '%' would start a variable reference on any line.
std::string EscapeInCopyLine(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '%') {
      out += '%';
    }
    out += c;
  }
  return out;
}

// The echo line is never quoted, so '&' and '^' need cmd.exe's caret too.
std::string EscapeInEchoLine(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '%') {
      out += '%';
    } else if (c == '&' || c == '^') {
      out += '^';
    }
    out += c;
  }
  return out;
}

bool IsAscii(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return false;
    }
  }
  return true;
}

// The names as the batch file holds them, before escaping.
struct WrittenNames {
  std::string base;
  std::string source;
  bool utf8 = false;
};

WrittenNames WriteNames(BatchForm form, std::string_view baseName, std::string_view sourceName) {
  if (IsAscii(baseName) && IsAscii(sourceName)) {
    return {std::string(baseName), std::string(sourceName)};
  }
  const std::optional<std::string> base = ToOemCodePage(baseName, OemCodePage::Us);
  const std::optional<std::string> source = ToOemCodePage(sourceName, OemCodePage::Us);
  if (form == BatchForm::MsDos) {
    // Names that code page 437 lacks are refused; the text is still whole.
    return {base.value_or(std::string(baseName)), source.value_or(std::string(sourceName))};
  }
  // The same bytes read right on US and on Western European systems alike.
  if (base && source && base == ToOemCodePage(baseName, OemCodePage::WesternEurope) &&
      source == ToOemCodePage(sourceName, OemCodePage::WesternEurope)) {
    return {*base, *source};
  }
  return {std::string(baseName), std::string(sourceName), true};
}

// --- Refusals: what is wrong, and what the person can do about it.

struct Named {
  std::string_view name;
  bool isSource;
};

std::string Subject(const Named& n) {
  return n.isSource ? "The name of the file to split" : "The output name";
}

std::string Remedy(const Named& n) {
  return n.isSource ? "rename the file to split before splitting it."
                    : "choose a different output name.";
}

std::string Shown(char32_t c) {
  switch (c) {
    case U' ':
      return "a space";
    case U'"':
      return "a quotation mark (\")";
    case U'\t':
      return "a tab";
    case U'\n':
    case U'\r':
      return "a line break";
    default:
      break;
  }
  if (c < 32 || c == 127) {
    return "the control character " + std::to_string(static_cast<unsigned>(c));
  }
  // Appended piece by piece: GCC 12 takes "..." + std::string for an overlapping copy.
  std::string shown = "\"";
  shown += EncodeUtf8(std::u32string(1, c));
  shown += '"';
  return shown;
}

FileError BadName(std::string explanation) {
  return Refusal(errors::kInvalidFileName, std::move(explanation));
}

// Not in a Windows file name; copy reads '*' and '?' as wildcards, ':', '\\' and '/' as paths.
bool BannedOnWindows(char32_t c) {
  return c < 32 || c == U'"' || c == U'<' || c == U'>' || c == U'|' || c == U'*' || c == U'?' ||
         c == U':' || c == U'\\' || c == U'/';
}

// Bare names end at a blank, ',', ';' or '=', '+' joins two files, and carets do not escape
// under COMMAND.COM; '[' and ']' are not allowed in MS-DOS file names.
bool BreaksBareName(char32_t c) {
  return c == U' ' || c == U'&' || c == U'^' || c == U'+' || c == U',' || c == U';' || c == U'=' ||
         c == U'[' || c == U']';
}

// DOS's 8.3 names: one to eight characters, then at most a point and three more. DOS would cut
// a longer name short without a word and rebuild the file under another name, so such a name
// is not one it can hold.
bool IsMsDosName(std::u32string_view name) {
  const std::size_t point = name.find(U'.');
  const std::u32string_view stem = name.substr(0, point);
  if (stem.empty() || stem.size() > 8)
    return false;
  if (point == std::u32string_view::npos)
    return true;
  const std::u32string_view extension = name.substr(point + 1);
  return extension.size() <= 3 && extension.find(U'.') == std::u32string_view::npos;
}

std::optional<FileError> CommonRefusal(const Named& n) {
  const std::u32string characters = DecodeUtf8(n.name);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i];
    // How DecodeUtf8 carries a byte that is not part of UTF-8.
    if (c >= 0xDC80 && c <= 0xDCFF) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const unsigned byte = static_cast<unsigned>(c - 0xDC00);
      return BadName(Subject(n) + " is not UTF-8 text (it holds the byte 0x" + kHex[byte / 16] +
                     kHex[byte % 16] + "), so the batch file cannot name it on the destination; " +
                     Remedy(n));
    }
    if (BannedOnWindows(c)) {
      return BadName(Subject(n) + " holds " + Shown(c) +
                     ", which Windows and MS-DOS do not allow in file names; " + Remedy(n));
    }
    if (c == 127) {
      return BadName(Subject(n) + " holds " + Shown(c) + ", which a batch file cannot hold; " +
                     Remedy(n));
    }
  }
  return std::nullopt;
}

std::string MsDosRemedy(const Named& n) {
  return n.isSource ? "choose the Windows 95 form or rename the file to split before splitting it."
                    : "choose the Windows 95 form or a different output name.";
}

std::optional<FileError> MsDosNameRefusal(const Named& n) {
  for (const char32_t c : DecodeUtf8(n.name)) {
    if (BreaksBareName(c)) {
      return BadName(Subject(n) + " holds " + Shown(c) +
                     ", which names in an MS-DOS batch file cannot hold; " + MsDosRemedy(n));
    }
    if (!ToOemCodePage(EncodeUtf8(std::u32string(1, c)), OemCodePage::Us)) {
      return BadName(Subject(n) + " holds " + Shown(c) +
                     ", which MS-DOS cannot write (it reads code page 437); " + MsDosRemedy(n));
    }
  }
  return std::nullopt;
}

std::optional<FileError> MsDosRefusal(std::string_view baseName, std::string_view sourceName,
                                      std::int32_t pieceCount) {
  const std::u32string base = DecodeUtf8(baseName);
  if (base.size() > kMsDosMaxBaseLength) {
    return BadName(
        "The name is too long for an MS-DOS batch file; choose the Windows 95 form or a shorter "
        "output name.");
  }
  if (!IsMsDosName(base + U"001")) {
    return BadName(
        "The output name is not one MS-DOS can hold (one to seven characters before its point, "
        "and no point before them); choose the Windows 95 form or a different output name.");
  }
  if (!IsMsDosName(DecodeUtf8(sourceName))) {
    return BadName(
        "The name of the file to split is not one MS-DOS can hold (one to eight characters, then "
        "at most a point and three more); choose the Windows 95 form or rename the file to split "
        "before splitting it.");
  }
  for (const Named& n : {Named{sourceName, true}, Named{baseName, false}}) {
    if (std::optional<FileError> refusal = MsDosNameRefusal(n)) {
      return refusal;
    }
  }
  if (pieceCount > kMsDosMaxPieces) {
    return BadName(
        "An MS-DOS batch file can join at most 999 pieces; choose the Windows 95 form or larger "
        "pieces.");
  }
  return std::nullopt;
}

}  // namespace

RecombineBatchLines::RecombineBatchLines(BatchForm form, std::string_view baseName,
                                         std::string_view sourceName, std::int32_t pieceCount)
    : quote_(Quote(form)), pieceCount_(pieceCount) {
  const WrittenNames names = WriteNames(form, baseName, sourceName);
  base_ = EscapeInCopyLine(names.base);
  target_ = quote_ + EscapeInCopyLine(names.source) + quote_;
  head_.emplace_back("@Echo off");
  if (names.utf8) {
    head_.emplace_back(kUtf8CodePageLine);
  }
  head_.emplace_back("Echo Created with Parvex.");
  head_.emplace_back("Echo.");
  head_.emplace_back("Echo Reading source files...");
  tail_.emplace_back("Echo.");
  tail_.push_back(std::string(kFinished) + EscapeInEchoLine(names.source));
  tail_.emplace_back("PAUSE");
}

std::optional<std::string> RecombineBatchLines::Next() {
  if (headGiven_ < head_.size()) {
    return head_[headGiven_++];
  }
  if (nextPiece_ <= pieceCount_) {
    return CopyLine();
  }
  if (tailGiven_ < tail_.size()) {
    return tail_[tailGiven_++];
  }
  return std::nullopt;
}

std::string RecombineBatchLines::Piece(std::int32_t k) const {
  return quote_ + base_ + PieceNumber(k) + quote_;
}

std::string RecombineBatchLines::CopyLine() {
  std::string line(kCopy);
  // The first line ends with the target; later ones append to it, as DOS and cmd.exe do when no
  // target follows.
  const bool first = nextPiece_ == 1;
  const std::size_t after = first ? 1 + target_.size() : 0;
  if (!first) {
    line += target_;
    line += kJoin;
  }
  // Each line takes at least one piece so the text is complete even past the limit.
  line += Piece(nextPiece_++);
  while (nextPiece_ <= pieceCount_) {
    const std::string piece = Piece(nextPiece_);
    if (line.size() + kJoin.size() + piece.size() + after > kMaxBatchLineBytes) {
      break;
    }
    line += kJoin;
    line += piece;
    ++nextPiece_;
  }
  if (first) {
    line += ' ';
    line += target_;
  }
  return line;
}

std::string RecombineBatchText(BatchForm form, std::string_view baseName,
                               std::string_view sourceName, std::int32_t pieceCount) {
  RecombineBatchLines lines(form, baseName, sourceName, pieceCount);
  std::string text = *lines.Next();
  while (std::optional<std::string> line = lines.Next()) {
    text += kCrLf;
    text += *line;
  }
  return text;
}

void CheckBatchNames(BatchForm form, std::string_view baseName, std::string_view sourceName,
                     std::int32_t pieceCount) {
  // The source first: renaming it also mends the output name proposed from it.
  for (const Named& n : {Named{sourceName, true}, Named{baseName, false}}) {
    if (std::optional<FileError> refusal = CommonRefusal(n)) {
      throw *refusal;
    }
  }
  if (form == BatchForm::MsDos) {
    if (std::optional<FileError> refusal = MsDosRefusal(baseName, sourceName, pieceCount)) {
      throw *refusal;
    }
  }
}

bool MsDosBatchHolds(std::string_view baseName, std::string_view sourceName,
                     std::int32_t pieceCount) {
  return !MsDosRefusal(baseName, sourceName, pieceCount);
}

}  // namespace parvex
