// The batch-file writer: the batch text written a block at a time under a temporary name beside
// the batch file, which takes its own name only once it is whole and on the disk.

#include <optional>
#include <string>

#include "split/BatchText.h"
#include "split/FileError.h"
#include "split/Naming.h"
#include "split/SplitFile.h"
#include "split/SplitSteps.h"

namespace parvex {

namespace {

// The batch text goes to the file in blocks of about this size, never whole.
constexpr std::size_t kBatchBlockBytes = 64 * 1024;

// Names the batch file is written under until it is whole: beside it, in the same folder, and
// a name DOS can hold where the batch file's own is one. A name that something bears already is
// never taken.
std::string TemporaryBatchName(const std::string& basePath, int attempt) {
  if (attempt == 0)
    return basePath + "$$$";
  return basePath + (attempt < 10 ? "$0" : "$") + std::to_string(attempt);
}
constexpr int kTemporaryBatchNames = 100;

void CreateTemporaryBatch(Session& session, const std::string& basePath) {
  for (int attempt = 0;; ++attempt) {
    const std::string name = TemporaryBatchName(basePath, attempt);
    try {
      session.files.CreateNew(FileNumber::Two, name);
      *session.unfinishedFile = name;
      return;
    } catch (const FileError& failure) {
      if (failure.number() != errors::kFileAlreadyExists || attempt + 1 == kTemporaryBatchNames)
        throw;
    }
  }
}

}  // namespace

void RemoveUnfinished(Session& session) {
  std::string& name = *session.unfinishedFile;
  if (name.empty())
    return;
  session.files.Close(FileNumber::Two);
  if (session.files.Exists(name))
    session.files.Delete(name);
  name.clear();
}

void WriteRecombineBatch(Session& session, SplitHost& host, const SplitJob& job,
                         const std::string& BasePath) {
  FileTable& files = session.files;
  const std::string baseName = FinalComponent(BasePath);
  const std::string sourceName = FinalComponent(job.SourcePath);
  host.ShowStatus("Working on .BAT file.");
  RecombineBatchLines lines(job.Form, baseName, sourceName, job.PieceCount);

  files.Close(FileNumber::Two);
  RemoveUnfinished(session);
  // The batch file appears whole or not at all: it is written under a temporary name beside it
  // and takes its own name only once it is complete and on the disk. The lines joined by CR LF
  // go a block at a time, so that a long batch file lets the window repaint between its blocks;
  // should the program end meanwhile, the temporary file goes.
  CreateTemporaryBatch(session, BasePath);
  const std::string temporary = *session.unfinishedFile;
  const std::string name = BatchName(BasePath);
  try {
    std::string block;
    std::int64_t position = 1;
    bool first = true;
    for (std::optional<std::string> line = lines.Next(); line; line = lines.Next()) {
      if (!first)
        block += "\r\n";
      first = false;
      block += *line;
      if (block.size() >= kBatchBlockBytes) {
        files.Write(FileNumber::Two, position, {block.data(), block.size()});
        position += static_cast<std::int64_t>(block.size());
        block.clear();
        host.YieldToWindow();
      }
    }
    if (!block.empty())
      files.Write(FileNumber::Two, position, {block.data(), block.size()});
    if (job.DirectToDisk)
      files.Sync(FileNumber::Two);
    else
      files.Flush(FileNumber::Two);
    files.Close(FileNumber::Two);
    RefuseToReplaceSource(files, files.Identity(job.SourcePath), name);
    files.Rename(temporary, name);
    session.unfinishedFile->clear();
  } catch (const FileError&) {
    try {
      RemoveUnfinished(session);
    } catch (const FileError&) {
      // Noted still: the next attempt, or the program's end, removes it.
    }
    throw;
  }
}

}  // namespace parvex
