#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "split/FileTable.h"
#include "split/OutputSetLock.h"
#include "split/SplitJob.h"

namespace parvex {

// What every step of a run works with: the desktop, the open files and the job.
struct Session : Services {
  FileTable& files;
  SplitJob& job;
  // A file being written that means nothing unless it is finished: the program, ending while it
  // is written (Cancel during a yield), removes it. Shared with the end hook, which may outlive
  // this session.
  std::shared_ptr<std::string> unfinishedFile = std::make_shared<std::string>();
  // Keeps other runs off the output set from the summary until the set is written; the end hook
  // lets it go too.
  std::shared_ptr<std::unique_ptr<OutputSetLock>> outputHold =
      std::make_shared<std::unique_ptr<OutputSetLock>>();
  // The pieces the running split has created or replaced on the disk it writes: what stopping
  // the split removes. A disk that has left the drive takes its pieces off the list.
  std::vector<std::string> piecesOfRun{};
  // The file system of the first disk that the first-disk check accepted, so that the writer
  // knows that disk again; nothing until one is accepted.
  std::optional<std::uint64_t> acceptedDisk = std::nullopt;
};

// Makes ending the program close the open files first, remove an unfinished file and let the
// output set go.
void CloseFilesAtEnd(Session& session);

}  // namespace parvex
