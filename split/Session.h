#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "split/FileTable.h"
#include "split/OutputSetLock.h"
#include "split/SplitJob.h"

namespace parvex {

// Pieces numbered one after another under one name stem: the writer makes them in order, so a
// range names millions of them in a few bytes.
struct PiecesOfRun {
  std::string basePath;
  std::int32_t first = 0;
  std::int32_t last = 0;  // none while 0

  void Add(const std::string& base, std::int32_t n) {
    if (last == 0) {
      basePath = base;
      first = n;
    }
    last = n;
  }
  void Clear() { first = last = 0; }
};

// What every step of a run works with: the desktop's services, the open files and the job. The
// engine leaves the windows to the wizard; it tells and asks the person through its SplitHost.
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
  PiecesOfRun piecesOfRun{};
  // The file system of the first disk that the first-disk check accepted, so that the writer
  // knows that disk again; nothing until one is accepted.
  std::optional<std::uint64_t> acceptedDisk = std::nullopt;
};

// What ending the program does first: closes the open files, removes an unfinished file and
// lets the output set go.
std::function<void()> CloseFilesAtEnd(Session& session);

}  // namespace parvex
