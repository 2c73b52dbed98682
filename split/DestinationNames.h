#pragma once

#include <cstdint>
#include <string_view>

#include "split/SplitJob.h"

namespace parvex {

// Refuses, before anything is written, names that Windows and DOS cannot give the files of the
// split: a device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9) before the first point of the
// file to split or of the output, and a piece or batch name that equals the name of the file to
// split when case is ignored, as FAT and NTFS disks compare names (the batch file recreates that
// name beside the pieces on the destination). Throws FileError 64 or 58 with its explanation.
void RefuseNamesTheDestinationCannotHold(const SplitJob& job);

// Whether `suffix` is what PieceName puts after the base for one of pieces 1 to count.
bool IsPieceNumber(std::string_view suffix, std::int32_t count);

}  // namespace parvex
