#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parvex {

// Windows95 puts every name in double quotes; MsDos writes them bare.
enum class BatchForm { Windows95, MsDos };

// Longest line DOS and cmd.exe read whole, line end not counted.
inline constexpr std::size_t kMaxBatchLineBytes = 127;

// Written right after the first line when the names are written in UTF-8.
inline constexpr std::string_view kUtf8CodePageLine = "chcp 65001 >nul";

// The lines of the recombination batch file for pieces baseName + 001 ... of sourceName (final
// components, in UTF-8), in order and without line ends; "PAUSE" is the last. cmd.exe and
// COMMAND.COM read the file in the console's OEM code page, so ASCII names are written as they
// are; names whose characters have the same byte in code pages 437 and 850 in those bytes (the
// MsDos form: in code page 437); other names in UTF-8, after kUtf8CodePageLine. The copy command
// is one line when it fits in kMaxBatchLineBytes; otherwise the first copy line lists as many
// pieces as fit before the target and further lines append the rest to the target. Each line
// takes at least one piece, so names too long for the limit get lines as long as they need.
// Requires pieceCount >= 1.
class RecombineBatchLines {
 public:
  RecombineBatchLines(BatchForm form, std::string_view baseName, std::string_view sourceName,
                      std::int32_t pieceCount);

  // The next line; nothing once "PAUSE" was given.
  std::optional<std::string> Next();

 private:
  std::string Piece(std::int32_t k) const;
  std::string CopyLine();

  std::string quote_;
  std::string base_;    // as written, without quotes
  std::string target_;  // quoted as written
  std::int32_t pieceCount_;
  std::int32_t nextPiece_ = 1;
  std::vector<std::string> head_;
  std::vector<std::string> tail_;
  std::size_t headGiven_ = 0;
  std::size_t tailGiven_ = 0;
};

// The whole batch text: the lines joined by CR LF, nothing after "PAUSE".
std::string RecombineBatchText(BatchForm form, std::string_view baseName,
                               std::string_view sourceName, std::int32_t pieceCount);

// Throws FileError(64, "Bad file name") with an explanation of what is wrong and what the person
// can do when a name cannot be written so that the destination joins the pieces: bytes that are
// not UTF-8; a control character, '"', '<', '>', '|', '*', '?', ':', '\\' or '/'; in the MsDos
// form also whatever MsDosBatchHolds rules out.
void CheckBatchNames(BatchForm form, std::string_view baseName, std::string_view sourceName,
                     std::int32_t pieceCount);

// Whether an MS-DOS batch file can join the pieces: baseName has at most 8 characters (with its
// point) and no point before its last, sourceName is an 8.3 name (one to eight characters, then
// at most a point and three more), there are fewer than 1000 pieces (DOS reads 3-character
// extensions), both names are written in code page 437 and hold no space, '&', '^', '+', ',',
// ';', '=', '[' or ']' (bare names would split, or DOS does not allow them). Every line then fits
// in kMaxBatchLineBytes.
bool MsDosBatchHolds(std::string_view baseName, std::string_view sourceName,
                     std::int32_t pieceCount);

}  // namespace parvex
