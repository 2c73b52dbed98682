#pragma once

#include <optional>
#include <string>
#include <utility>

#include "split/FileError.h"
#include "split/Session.h"
#include "split/SplitHost.h"
#include "split/SplitJob.h"

namespace parvex {

// Writes the pieces of the job's source and then the batch file that joins them. When the source
// changed while it was cut, or (outside direct-to-disk mode) a piece is missing or not its planned
// size at the end, it throws that refusal instead of writing the batch file; the pieces stay.
void SplitFile(Session& session, SplitHost& host, const SplitJob& job);

// Stopping a split while it is written: closes the open files and removes the pieces this run
// has created or replaced on the disk it writes, never the file to split. Gives the first removal
// that failed, with the piece's name; the others are tried all the same.
std::optional<std::pair<std::string, FileError>> RemovePiecesOfRun(Session& session);

// Writes the batch file BasePath + "BAT" for the job's pieces.
void WriteRecombineBatch(Session& session, SplitHost& host, const SplitJob& job,
                         const std::string& BasePath);

}  // namespace parvex
