#include "split/BatchText.h"

#include <utility>
#include <vector>

#include "split/FileError.h"
#include "split/Naming.h"

namespace parvex {

namespace {

constexpr int kBadFileNameNumber = 64;
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kCopy = "copy /b ";
constexpr std::string_view kJoin = " + ";
constexpr std::string_view kFinished = "Echo Finished writing ";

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

struct CopyNames {
  std::string target;  // Q S Q
  std::string quote;
  std::string base;  // B as written, without quotes

  std::string Piece(std::int32_t k) const { return quote + base + PieceNumber(k) + quote; }
};

CopyNames MakeCopyNames(BatchForm form, std::string_view baseName, std::string_view sourceName) {
  CopyNames names;
  names.quote = std::string(Quote(form));
  names.target = names.quote + EscapeInCopyLine(sourceName) + names.quote;
  names.base = EscapeInCopyLine(baseName);
  return names;
}

std::vector<std::string> CopyLines(const CopyNames& names, std::int32_t pieceCount) {
  std::vector<std::string> lines;
  std::string line = std::string(kCopy) + names.Piece(1);
  std::int32_t k = 2;
  // Each line takes at least one piece so the text is complete even past the limit.
  while (k <= pieceCount &&
         line.size() + kJoin.size() + names.Piece(k).size() + 1 + names.target.size() <=
             kMaxBatchLineBytes) {
    line += kJoin;
    line += names.Piece(k);
    ++k;
  }
  line += ' ';
  line += names.target;
  lines.push_back(std::move(line));
  // DOS and cmd.exe append to the first source when no target follows.
  while (k <= pieceCount) {
    line = std::string(kCopy) + names.target + std::string(kJoin) + names.Piece(k);
    ++k;
    while (k <= pieceCount &&
           line.size() + kJoin.size() + names.Piece(k).size() <= kMaxBatchLineBytes) {
      line += kJoin;
      line += names.Piece(k);
      ++k;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

bool UnsafeCharacter(char c, BatchForm form) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 32 || byte == 127) {
    return true;
  }
  // Not in a Windows file name; copy reads '*' and '?' as wildcards, ':', '\\' and '/' as paths.
  if (c == '"' || c == '<' || c == '>' || c == '|' || c == '*' || c == '?' || c == ':' ||
      c == '\\' || c == '/') {
    return true;
  }
  // Bare names end at a blank, ',', ';' or '=', '+' joins two files, and carets do not escape
  // under COMMAND.COM.
  return form == BatchForm::MsDos &&
         (c == ' ' || c == '&' || c == '^' || c == '+' || c == ',' || c == ';' || c == '=');
}

bool HoldsUnsafeCharacter(std::string_view name, BatchForm form) {
  for (const char c : name) {
    if (UnsafeCharacter(c, form)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string RecombineBatchText(BatchForm form, std::string_view baseName,
                               std::string_view sourceName, std::int32_t pieceCount) {
  std::string text;
  const auto addLine = [&text](std::string_view line) {
    text += line;
    text += kCrLf;
  };
  addLine("@Echo off");
  addLine("Echo Created with Parvex.");
  addLine("Echo.");
  addLine("Echo Reading source files...");
  for (const std::string& line : CopyLines(MakeCopyNames(form, baseName, sourceName), pieceCount)) {
    addLine(line);
  }
  addLine("Echo.");
  addLine(std::string(kFinished) + EscapeInEchoLine(sourceName));
  text += "PAUSE";
  return text;
}

void CheckBatchNames(BatchForm form, std::string_view baseName, std::string_view sourceName,
                     std::int32_t pieceCount) {
  const FileError badName(kBadFileNameNumber, "Bad file name");
  if (HoldsUnsafeCharacter(baseName, form) || HoldsUnsafeCharacter(sourceName, form)) {
    throw badName;
  }
  const CopyNames names = MakeCopyNames(form, baseName, sourceName);
  const std::size_t firstLine = kCopy.size() + names.Piece(1).size() + 1 + names.target.size();
  // The highest number is the widest piece a continuation line can hold.
  const std::size_t continuation =
      pieceCount >= 2
          ? kCopy.size() + names.target.size() + kJoin.size() + names.Piece(pieceCount).size()
          : 0;
  const std::size_t echoLine = kFinished.size() + EscapeInEchoLine(sourceName).size();
  if (firstLine > kMaxBatchLineBytes || continuation > kMaxBatchLineBytes ||
      echoLine > kMaxBatchLineBytes) {
    throw badName;
  }
}

}  // namespace parvex
