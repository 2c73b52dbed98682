#pragma once

// What must hold of the naming, the split plan and the batch text for every input. Each check
// returns the first broken property as text, or nothing; the fuzz targets and the property tests
// share them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OemCodePage.h"
#include "platform/Utf8.h"
#include "split/BatchText.h"
#include "split/ChunkPlan.h"
#include "split/FileError.h"
#include "split/Naming.h"
#include "split/SplitPlan.h"

namespace parvex::properties {

using Problem = std::optional<std::string>;

inline bool IsSeparator(char c, PathStyle style) {
  return c == '/' || (style == PathStyle::Windows && (c == '\\' || c == ':'));
}

inline Problem CheckNaming(std::string_view path, PathStyle style) {
  const std::string last = FinalComponent(path, style);
  if (!path.ends_with(last))
    return "the final component is not the end of the path";
  for (const char c : last) {
    if (IsSeparator(c, style))
      return "the final component holds a separator";
  }
  if (last.size() < path.size() && !IsSeparator(path[path.size() - last.size() - 1], style))
    return "the final component does not start after a separator";

  const std::string base = DeriveBasePath(path, style);
  if (base.empty() || base.back() != '.')
    return "BasePath does not end with a point";
  const bool cut = base.size() <= path.size() && path.substr(0, base.size()) == base;
  if (!cut && base != std::string(path) + ".")
    return "BasePath is neither a front part of the name nor the name and a point";
  // The folders stay whole and the file name is cut at its first point after its leading ones.
  const std::string baseLast = FinalComponent(base, style);
  const std::size_t name = baseLast.find_first_not_of('.');
  if (name != std::string::npos && baseLast.find('.', name) != baseLast.size() - 1)
    return "the final component of BasePath holds a point before its end";
  if (!(last + ".").starts_with(baseLast))
    return "BasePath's final component is not taken from the name's";
  if (base.size() - baseLast.size() != path.size() - last.size())
    return "BasePath does not keep the folders of the name";
  return std::nullopt;
}

// Text boxes hand back the very bytes they were given, valid UTF-8 or not.
inline Problem CheckTextRoundTrip(std::string_view bytes) {
  const std::u32string decoded = DecodeUtf8(bytes);
  if (EncodeUtf8(decoded) != bytes)
    return "the bytes do not come back from a text box as they went in";
  // Editing may cut the text anywhere between characters; each part must come back whole.
  for (std::size_t at = 0; at <= decoded.size(); at += 1 + decoded.size() / 4) {
    const std::string front = EncodeUtf8(std::u32string_view(decoded).substr(0, at));
    if (front + EncodeUtf8(std::u32string_view(decoded).substr(at)) != bytes)
      return "the text does not come back whole when cut between characters";
  }
  return std::nullopt;
}

inline Problem CheckPlan(std::int32_t fileSize, std::int32_t requested) {
  const SplitPlan plan = ComputeSplitPlan(fileSize, requested);
  if (plan.PieceSize != requested)
    return "PieceSize is not the requested size";
  const std::int64_t total =
      std::int64_t{plan.PieceCount - 1} * plan.PieceSize + plan.LastPieceSize;
  if (total != fileSize)
    return "the pieces do not add up to FileSize";
  const std::int64_t expectedCount = (std::int64_t{fileSize} + requested - 1) / requested;
  if (plan.PieceCount != expectedCount)
    return "PieceCount is not FileSize / S rounded up";
  if (fileSize >= 1 && (plan.LastPieceSize < 1 || plan.LastPieceSize > plan.PieceSize))
    return "the last piece is not from 1 to PieceSize";
  if (fileSize == 0 && plan.LastPieceSize != requested)
    return "an empty file does not give a last piece of S";
  return std::nullopt;
}

inline Problem CheckChunks(std::int32_t size) {
  const ChunkPlan plan = ChunkPlanOf(size);
  if (plan.tail < 1 || plan.tail > kChunkSize)
    return "the tail is not from 1 to a chunk";
  if (std::int64_t{plan.count - 1} * kChunkSize + plan.tail != size)
    return "the chunks do not add up to the size";
  return std::nullopt;
}

// The MS-DOS form is offered exactly where its batch text takes the names that the quoted one
// takes.
inline Problem CheckDosRule(std::string_view basePath, std::string_view sourcePath,
                            std::int32_t pieceCount) {
  const bool offered = MsDosFormAllowed(basePath, sourcePath, pieceCount);
  const std::string base = FinalComponent(basePath);
  const std::string source = FinalComponent(sourcePath);
  if (offered && DecodeUtf8(base).size() > 8)
    return "MS-DOS offered for a name of more than 8 characters";
  if (offered && pieceCount > 999)
    return "MS-DOS offered for more than 999 pieces";
  try {
    CheckBatchNames(BatchForm::Windows95, base, source, pieceCount);
  } catch (const FileError&) {
    return std::nullopt;
  }
  bool dosAccepted = true;
  try {
    CheckBatchNames(BatchForm::MsDos, base, source, pieceCount);
  } catch (const FileError&) {
    dosAccepted = false;
  }
  if (offered && !dosAccepted)
    return "MS-DOS offered for names that its batch text refuses";
  if (!offered && dosAccepted)
    return "MS-DOS not offered for names that its batch text takes";
  return std::nullopt;
}

// One batch line as the command interpreters read it: "%%" is a '%' and a lone '%' starts a
// variable; outside quotes cmd.exe takes the character after '^' literally and runs '&', '|',
// '<' and '>' as operators. COMMAND.COM knows no caret, so the bare form must hold none, nor '&'.
// With `words`, the line is cut into the words a command sees: quotes removed, blanks, ',', ';'
// and '=' between words, and '+' a word of its own, as copy reads it.
struct ReadLine {
  Problem problem;
  std::string text;                // the line as echo prints it
  std::vector<std::string> words;  // with `words`
  std::vector<bool> plus;          // which words are the '+' of copy
};

inline ReadLine ReadBatchLine(std::string_view line, BatchForm form, bool words) {
  ReadLine read;
  std::string expanded;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      expanded += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '%') {
      expanded += '%';
      ++i;
    } else {
      read.problem = "a lone '%' in: " + std::string(line);
      return read;
    }
  }
  if (form == BatchForm::MsDos && expanded.find_first_of("^&") != std::string::npos) {
    read.problem = "a caret or '&' in the bare form: " + std::string(line);
    return read;
  }
  bool quoted = false;
  bool inWord = false;
  const auto endWord = [&] { inWord = false; };
  const auto add = [&](char c) {
    if (!inWord) {
      read.words.emplace_back();
      read.plus.push_back(false);
      inWord = true;
    }
    read.words.back() += c;
  };
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    const char c = expanded[i];
    if (c == '"') {
      quoted = !quoted;
      read.text += c;
      if (words && !inWord) {
        add('\0');
        read.words.back().clear();
      }
      continue;
    }
    if (!quoted) {
      if (c == '^') {
        if (i + 1 == expanded.size()) {
          read.problem = "a caret at the end of: " + std::string(line);
          return read;
        }
        read.text += expanded[++i];
        add(expanded[i]);
        continue;
      }
      if (c == '&' || c == '|' || c == '<' || c == '>') {
        read.problem = "an unescaped operator in: " + std::string(line);
        return read;
      }
      if (words && (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=')) {
        read.text += c;
        endWord();
        continue;
      }
      if (words && c == '+') {
        read.text += c;
        endWord();
        read.words.emplace_back("+");
        read.plus.push_back(true);
        continue;
      }
    }
    read.text += c;
    add(c);
  }
  if (quoted) {
    read.problem = "an unclosed quote in: " + std::string(line);
  }
  return read;
}

inline std::vector<std::string> BatchLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos;
       end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// A name that copy takes as one file, by that name, in the current folder.
inline Problem CheckCopyName(const std::string& word) {
  if (word.empty())
    return "an empty name";
  if (word.find_first_of("*?") != std::string::npos)
    return "a wildcard in the name " + word;
  if (word.find_first_of("\\/:") != std::string::npos)
    return "a folder or drive in the name " + word;
  return std::nullopt;
}

// How a name stands in the batch file: in UTF-8 after the code page line, else in the bytes of
// code page 437, which for the quoted form must be those of 850 as well.
inline std::optional<std::string> WrittenName(std::string_view name, BatchForm form, bool utf8) {
  if (utf8)
    return std::string(name);
  const std::optional<std::string> us = ToOemCodePage(name, OemCodePage::Us);
  if (form == BatchForm::MsDos || us == ToOemCodePage(name, OemCodePage::WesternEurope))
    return us;
  return std::nullopt;
}

// A batch text that is sound: every line fits unless one piece alone does not, nothing is taken
// as anything but the names, the names are in bytes the destination reads, and the copy commands
// join exactly pieces 1..N into the source name.
inline Problem CheckBatchText(const std::string& text, BatchForm form, std::string_view baseName,
                              std::string_view sourceName, std::int32_t pieceCount) {
  std::vector<std::string> lines = BatchLines(text);
  for (const std::string& line : lines) {
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 32 || byte == 127)
        return "a control character in a line";
    }
  }
  const bool utf8 = lines.size() > 1 && lines[1] == kUtf8CodePageLine;
  const std::optional<std::string> base = WrittenName(baseName, form, utf8);
  const std::optional<std::string> source = WrittenName(sourceName, form, utf8);
  if (utf8) {
    if (form == BatchForm::MsDos)
      return "a code page line in an MS-DOS batch file";
    if (WrittenName(baseName, form, false) && WrittenName(sourceName, form, false))
      return "a code page line for names that the OEM code pages hold";
    lines.erase(lines.begin() + 1);
  }
  if (!base || !source)
    return "names that the destination's code page does not hold, written without a code page "
           "line";
  if (lines.size() < 8)
    return "fewer than eight lines";
  const std::vector<std::string> fixedHead = {"@Echo off", "Echo Created with Parvex.", "Echo.",
                                              "Echo Reading source files..."};
  for (std::size_t i = 0; i < fixedHead.size(); ++i) {
    if (lines[i] != fixedHead[i])
      return "line " + std::to_string(i + 1) + " is not " + fixedHead[i];
  }
  if (lines[lines.size() - 3] != "Echo." || lines.back() != "PAUSE")
    return "the closing lines are not Echo. and PAUSE";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The echo line and the copy lines may need more in the quoted form; each copy line that does
    // must hold a single piece (checked below).
    const bool mayExceed =
        form == BatchForm::Windows95 && i >= 4 && i + 3 != lines.size() && i + 1 != lines.size();
    if (lines[i].size() > kMaxBatchLineBytes && !mayExceed)
      return "a line of " + std::to_string(lines[i].size()) + " bytes";
  }

  const ReadLine echo = ReadBatchLine(lines[lines.size() - 2], form, false);
  if (echo.problem)
    return echo.problem;
  if (echo.text != "Echo Finished writing " + *source)
    return "the echo line does not print the source name: " + echo.text;

  std::vector<std::string> joined;
  for (std::size_t i = 4; i + 3 < lines.size(); ++i) {
    const ReadLine copy = ReadBatchLine(lines[i], form, true);
    if (copy.problem)
      return copy.problem;
    const std::vector<std::string>& w = copy.words;
    if (w.size() < 3 || w[0] != "copy" || w[1] != "/b" || copy.plus[2])
      return "not a copy /b command: " + lines[i];
    // name (+ name)* [target]
    std::vector<std::string> sources{w[2]};
    std::size_t k = 3;
    while (k + 1 < w.size() && copy.plus[k] && !copy.plus[k + 1]) {
      sources.push_back(w[k + 1]);
      k += 2;
    }
    std::optional<std::string> target;
    if (k < w.size() && !copy.plus[k]) {
      target = w[k];
      ++k;
    }
    if (k != w.size())
      return "words left over on: " + lines[i];
    for (const std::string& name : sources) {
      if (Problem bad = CheckCopyName(name))
        return bad;
    }
    if (i == 4) {
      if (target != *source)
        return "the first copy line does not make the source name: " + lines[i];
    } else {
      // A continuation appends to the file the first line made.
      if (target || sources.front() != *source)
        return "a continuation does not append to the source name: " + lines[i];
      sources.erase(sources.begin());
    }
    if (lines[i].size() > kMaxBatchLineBytes && sources.size() > 1)
      return "a line past the limit holds more than one piece: " + lines[i];
    joined.insert(joined.end(), sources.begin(), sources.end());
  }
  if (Problem bad = CheckCopyName(*source))
    return bad;
  if (joined.size() != static_cast<std::size_t>(pieceCount))
    return "the copy lines join " + std::to_string(joined.size()) + " pieces, not " +
           std::to_string(pieceCount);
  for (std::int32_t n = 1; n <= pieceCount; ++n) {
    if (joined[static_cast<std::size_t>(n - 1)] != *base + PieceNumber(n))
      return "piece " + std::to_string(n) + " is joined as " +
             joined[static_cast<std::size_t>(n - 1)];
  }
  return std::nullopt;
}

// The batch text of names that CheckBatchNames accepts is sound; other names are refused with 64.
inline Problem CheckBatch(BatchForm form, std::string_view baseName, std::string_view sourceName,
                          std::int32_t pieceCount) {
  try {
    CheckBatchNames(form, baseName, sourceName, pieceCount);
  } catch (const FileError& refusal) {
    if (refusal.number() != errors::kInvalidFileName)
      return "a refusal with the number " + std::to_string(refusal.number());
    if (refusal.explanation().empty())
      return "a refusal that does not say what is wrong";
    // Refused names are never written; the text is still built without fault.
    (void)RecombineBatchText(form, baseName, sourceName, pieceCount);
    return std::nullopt;
  }
  return CheckBatchText(RecombineBatchText(form, baseName, sourceName, pieceCount), form, baseName,
                        sourceName, pieceCount);
}

}  // namespace parvex::properties
