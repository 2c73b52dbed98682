#pragma once

// What the piece writer and the batch-file writer share: the Retry/Cancel loop around one step,
// the refusals no Retry mends, and the removal of a batch file left unfinished.

#include <optional>
#include <string>

#include "split/FileError.h"
#include "split/FileTable.h"
#include "split/Naming.h"
#include "split/Session.h"
#include "split/SplitHost.h"

namespace parvex {

const char* const kErrorExplanation = "Sorry, error trapping is not complete yet.";

// The pieces laid end to end are the source only if it stayed as it was while they were cut; no
// Retry mends that, so the refusal passes the writer's error box by.
class SourceChanged : public FileError {
 public:
  SourceChanged()
      : FileError(Refusal(errors::kPathFileAccess,
                          "The file to split changed while it was being split, so the pieces do "
                          "not make it up and no batch file was written; once nothing is "
                          "changing it, go back to its name and split it again.")) {}
};

// Shows the writer's error box for a failure; Cancel ends the program, Retry returns.
inline void ReportOrEnd(SplitHost& host, const FileError& failure) {
  if (!host.AskRetryAfter(failure, kErrorExplanation))
    host.End();
}

// Runs one operation until it succeeds. Retry runs exactly that operation again, after
// `beforeRetry`; Cancel ends the program. A full disk passes to the caller when it has a way out
// of its own.
template <typename Operation, typename BeforeRetry = void (*)()>
void UntilDone(
    SplitHost& host, Operation&& operation, bool fullDiskPasses = false,
    BeforeRetry&& beforeRetry = [] {}) {
  for (bool retry = false;; retry = true) {
    try {
      if (retry)
        beforeRetry();
      operation();
      return;
    } catch (const SourceChanged&) {
      throw;
    } catch (const FileError& failure) {
      if (fullDiskPasses && failure.number() == errors::kDiskFull)
        throw;
      ReportOrEnd(host, failure);
    }
  }
}

inline FileError SourceUnderAnotherName(const std::string& name) {
  return Refusal(errors::kFileAlreadyExists,
                 FinalComponent(name) +
                     " is the file being split under another name; remove or rename that name "
                     "and press Retry.");
}

// Creating an output over the file being split would destroy it before it is read.
inline void RefuseToReplaceSource(FileTable& files, const std::optional<FileIdentity>& source,
                                  const std::string& name) {
  if (source && files.Identity(name) == source) {
    throw SourceUnderAnotherName(name);
  }
}

// A batch file that an attempt left unfinished under its temporary name goes; should that fail,
// the name stays noted for the next attempt or the program's end.
void RemoveUnfinished(Session& session);

}  // namespace parvex
