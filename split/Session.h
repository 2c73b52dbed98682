#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Toolkit.h"
#include "split/FileTable.h"
#include "split/SplitJob.h"

namespace parvex {

// What every step of a run works with: the desktop, the open files and the job.
struct Session {
  Toolkit& ui;
  FileTable& files;
  SplitJob& job;
  // A file being written that means nothing unless it is finished: the program, ending while it
  // is written (Cancel during a yield), removes it. Shared with the end hook, which may outlive
  // this session.
  std::shared_ptr<std::string> unfinishedFile = std::make_shared<std::string>();
  // The file system of the first disk that the first-disk check accepted, so that the writer
  // knows that disk again; nothing until one is accepted.
  std::optional<std::uint64_t> acceptedDisk = std::nullopt;
};

// Makes ending the program close the open files first, and remove an unfinished file.
void CloseFilesAtEnd(Session& session);

}  // namespace parvex
