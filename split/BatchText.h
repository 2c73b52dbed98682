#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace parvex {

// Windows95 puts every name in double quotes; MsDos writes them bare.
enum class BatchForm { Windows95, MsDos };

// Longest line DOS and cmd.exe read whole, line end not counted.
inline constexpr std::size_t kMaxBatchLineBytes = 127;

// The recombination batch file for pieces baseName + 001 ... of sourceName (both final
// components). One copy line when it fits in kMaxBatchLineBytes; otherwise the first copy line
// lists as many pieces as fit before the target and further lines append the rest to the target.
// Every line but the closing "PAUSE" ends in CR LF. Names that CheckBatchNames accepts keep
// every line within the limit. Requires pieceCount >= 1.
std::string RecombineBatchText(BatchForm form, std::string_view baseName,
                               std::string_view sourceName, std::int32_t pieceCount);

// Throws FileError(64, "Bad file name") when a name cannot be written safely: a control
// character, '"', '<', '>', '|', '*', '?', ':', '\\' or '/'; in the MsDos form also a space, '&',
// '^', '+', ',', ';' or '='; or lines that would exceed kMaxBatchLineBytes even with one piece per
// copy line.
void CheckBatchNames(BatchForm form, std::string_view baseName, std::string_view sourceName,
                     std::int32_t pieceCount);

}  // namespace parvex
