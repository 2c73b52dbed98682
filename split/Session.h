#pragma once

#include "platform/Toolkit.h"
#include "split/FileTable.h"
#include "split/SplitJob.h"

namespace parvex {

// What every step of a run works with: the desktop, the open files and the job.
struct Session {
  Toolkit& ui;
  FileTable& files;
  SplitJob& job;
};

// Makes ending the program close the open files first.
void CloseFilesAtEnd(Session& session);

}  // namespace parvex
