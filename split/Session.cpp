#include "split/Session.h"

#include "split/FileError.h"

namespace parvex {

std::function<void()> CloseFilesAtEnd(Session& session) {
  FileTable& files = session.files;
  return [&files, unfinished = session.unfinishedFile, hold = session.outputHold] {
    hold->reset();
    try {
      files.CloseAll();
      if (!unfinished->empty() && files.Exists(*unfinished))
        files.Delete(*unfinished);
    } catch (const FileError&) {
      // The program is ending; a file that will not close has nothing left to report to.
    }
  };
}

}  // namespace parvex
