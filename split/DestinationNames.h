#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "split/SplitJob.h"

namespace parvex {

// Refuses, before anything is written, names that Windows and DOS cannot give the files of the
// split: a file to split whose name is only points and blanks, an output name with nothing but
// points before its point, a device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9) before the
// first point of the file to split or of the output, and a piece or batch name that the
// destination takes for the name of the file to split (the batch file recreates that name beside
// the pieces there). Names are compared as FAT and NTFS disks compare them: trailing points and
// blanks dropped, case ignored also beyond ASCII. Throws FileError 64 or 58 with its explanation.
void RefuseNamesTheDestinationCannotHold(const SplitJob& job);

// Whether Windows and DOS take two final components for one name: equal once trailing points and
// blanks are dropped and case is folded. The case table covers ASCII, Latin-1 Supplement, Latin
// Extended-A, Greek and Coptic, and Cyrillic (U+0400 to U+04FF), by Unicode's simple upper-case
// mappings; other characters compare as they are.
bool SameNameOnTheDestination(std::string_view a, std::string_view b);

// `name` with every letter that table covers in its capital form.
std::string CaseFolded(std::string_view name);

// Whether `suffix` is what PieceName puts after the base for one of pieces 1 to count.
bool IsPieceNumber(std::string_view suffix, std::int32_t count);

}  // namespace parvex
