#pragma once

#include <memory>

#include "platform/Services.h"
#include "split/FileTable.h"
#include "split/Session.h"
#include "split/SplitJob.h"

namespace parvex {

class frmMain;

// One run of the program on a backend: the job, the main window and its start-up.
class Program {
 public:
  Program(const Services& services, FileTable& files);
  ~Program();

  // Loads the main window, which runs the start-up: the about box, the quick split.
  // When it returns the main window is on show and waits for input.
  void Start();

  frmMain& main() { return *main_; }
  Session& session() { return session_; }

 private:
  SplitJob job_;
  Session session_;
  std::unique_ptr<frmMain> main_;
};

}  // namespace parvex
