/*
 * Builds one run's session and its main window, which Start then loads before showing it.
 */
#include "app/Program.h"

#include "app/frmMain.h"

namespace parvex {

Program::Program(const Services& services, FileTable& files)
    : session_{services, files, job_}, main_(std::make_unique<frmMain>(session_)) {
  CloseFilesAtEnd(session_);
}

Program::~Program() = default;

void Program::Start() {
  main_->load();
  main_->show();
}

}  // namespace parvex
