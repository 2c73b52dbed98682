#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "split/FileError.h"
#include "split/Session.h"

namespace parvex {

class DriveList;
class Form;
class Label;
class OptionButton;
class ProgressBar;

// The controls of the main window that the piece writer drives and reads.
struct SplitWindow {
  Form& window;  // its mouse pointer
  ProgressBar& prgCurrent;
  ProgressBar& prgOverall;
  Label& lblStatus;
  OptionButton& optDirect;
  DriveList& drvDirect;
  OptionButton& optDOS;
};

// Writes the pieces of SourcePath and then the batch file that joins them. When the source
// changed while it was cut, or (outside direct-to-disk mode) a piece is missing or not its planned
// size at the end, it throws that refusal instead of writing the batch file; the pieces stay.
void SplitFile(Session& session, const SplitWindow& controls, std::string SourcePath,
               std::string BasePath, std::int32_t PieceSize, const std::int32_t& PieceCount,
               const std::int32_t& LastPieceSize);

// Stopping a split while it is written: closes the open files and removes the pieces this run
// has created or replaced on the disk it writes, never the file to split. Gives the first removal
// that failed, with the piece's name; the others are tried all the same.
std::optional<std::pair<std::string, FileError>> RemovePiecesOfRun(Session& session);

// Writes the batch file BasePath + "BAT" for the given pieces.
void WriteRecombineBatch(Session& session, const SplitWindow& controls, const std::string& BasePath,
                         const std::string& SourcePath, const std::int32_t& PieceCount);

}  // namespace parvex
