#include "app/Program.h"

#include "app/frmMain.h"

namespace parvex {

Program::Program(Toolkit& toolkit, FileTable& files)
    : session_{toolkit, files, job_}, main_(std::make_unique<frmMain>(session_)) {
  toolkit.atEnd(CloseFilesAtEnd(session_));
}

Program::~Program() = default;

void Program::Start() {
  main_->load();
  main_->show();
}

}  // namespace parvex
