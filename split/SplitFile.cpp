// The split's run: the pieces one after another through the piece writer, the checks that the
// source stayed as it was and that the set is whole, then the batch file; and the removal of the
// run's pieces when the split is stopped.

#include "split/SplitFile.h"

#include <optional>

#include "split/ChunkPlan.h"
#include "split/DiskChanger.h"
#include "split/FileError.h"
#include "split/Naming.h"
#include "split/PieceWriter.h"
#include "split/SplitSteps.h"

namespace parvex {

namespace {

// The checks on a batch file's or a piece's name are cheap next to writing it; the set's
// check lets the window breathe this often.
constexpr std::int32_t kPiecesBetweenYields = 1024;

void RefuseChangedSource(const std::optional<FileStamp>& before,
                         const std::optional<FileStamp>& after, std::int64_t plannedSize) {
  if (!before || !after || *before != *after || before->length != plannedSize) {
    throw SourceChanged();
  }
}

// A batch file is only written for a set that is all there, each piece with its planned size,
// looked up by its name in the folder the pieces were made in; the folder goes afterwards.
void RefuseIncompleteSet(SplitHost& host, FileTable& files, const SplitJob& job) {
  for (std::int32_t n = 1; n <= job.PieceCount; ++n) {
    if (n % kPiecesBetweenYields == 0)
      host.YieldToWindow();
    const std::string name = PieceName(job.BasePath, n);
    const std::int64_t planned = n < job.PieceCount ? job.PieceSize : job.LastPieceSize;
    const std::optional<FileStamp> piece = files.StampInFolder(FinalComponent(name));
    if (!piece) {
      throw Refusal(errors::kFileNotFound,
                    FinalComponent(name) +
                        " is gone, so the set of pieces is not whole and no batch file was "
                        "written; press Finish to split again.");
    }
    if (piece->length != planned) {
      throw Refusal(errors::kPathFileAccess,
                    FinalComponent(name) + " is no longer " + std::to_string(planned) +
                        " bytes long, so the set of pieces is not whole and no batch file was "
                        "written; press Finish to split again.");
    }
  }
  files.CloseFolder();
}

// On disks, a batch file that finds no room on the last disk goes on one more blank disk; what
// was written of it is removed first, so that nothing holds the disk.
void WriteBatchOnDisks(Session& session, SplitHost& host, const SplitJob& job, DiskChanger& disks,
                       PieceWriter& writer) {
  for (;;) {
    try {
      writer.OnTheDisk(
          [&] {
            writer.RequireTheDisk();
            WriteRecombineBatch(session, host, job, disks.BasePath());
          },
          true);
      break;
    } catch (const FileError&) {
      UntilDone(host, [&] { RemoveUnfinished(session); });
      session.piecesOfRun.Clear();
      disks.NextDiskForBatch(job.PieceSize);
    }
  }
  disks.LetGo();
}

}  // namespace

void SplitFile(Session& session, SplitHost& host, const SplitJob& job) {
  using enum SplitHost::Bar;
  FileTable& files = session.files;
  session.piecesOfRun.Clear();

  host.ShowBusy(true);
  // A source that cannot be opened is the caller's to report.
  files.Close(FileNumber::One);
  files.OpenForReading(FileNumber::One, job.SourcePath);

  DiskChanger disks(host, session.drives, files, job.Drive, job.BasePath, session.acceptedDisk);
  PieceWriter writer(session, host, disks.BasePath(), job.PieceSize);
  const std::int64_t plannedSize =
      std::int64_t{job.PieceCount - 1} * job.PieceSize + job.LastPieceSize;
  writer.NoteSource(job.SourcePath, plannedSize);
  if (job.DirectToDisk)
    writer.WriteOnDisks(&disks);
  writer.RemoveStaleBatch();
  host.YieldToWindow();

  const ChunkPlan plan = ChunkPlanOf(job.PieceSize);
  host.SetBarMax(Current, 2 * std::int64_t{plan.count});
  host.SetBarValue(Current, 0);
  const ChunkPlan lastPlan = ChunkPlanOf(job.LastPieceSize);
  host.SetBarMax(Overall, 2 * (lastPlan.count + std::int64_t{plan.count} * (job.PieceCount - 1)));
  host.SetBarValue(Overall, 0);

  for (std::int32_t n = 1; n < job.PieceCount; ++n) {
    host.YieldToWindow();
    writer.ShowStatus(n, job.PieceCount);
    host.YieldToWindow();
    writer.CreatePiece(n);
    host.YieldToWindow();
    writer.CopyChunks(n, plan);
    writer.ClosePiece(job.DirectToDisk);
    host.SetBarValue(Current, 0);
    if (job.DirectToDisk) {
      // The piece is whole on a disk that leaves the drive now.
      session.piecesOfRun.Clear();
      disks.NextDisk(job.PieceSize);
    }
  }

  host.YieldToWindow();
  writer.ShowStatus(job.PieceCount, job.PieceCount);
  host.SetBarMax(Current, 2 * std::int64_t{lastPlan.count});
  host.SetBarValue(Current, 0);
  host.YieldToWindow();
  writer.CreatePiece(job.PieceCount);
  host.YieldToWindow();
  writer.CopyChunks(job.PieceCount, lastPlan);
  writer.ClosePiece(job.DirectToDisk);

  UntilDone(host, [&] { files.Close(FileNumber::One); });
  RefuseChangedSource(writer.SourceAtStart(), files.Stamp(job.SourcePath), plannedSize);
  if (job.DirectToDisk) {
    // The earlier pieces are on other disks.
    WriteBatchOnDisks(session, host, job, disks, writer);
  } else {
    RefuseIncompleteSet(host, files, job);
    UntilDone(host, [&] { WriteRecombineBatch(session, host, job, job.BasePath); });
  }

  host.ShowBusy(false);
  host.ShowStatus("");
}

std::optional<std::pair<std::string, FileError>> RemovePiecesOfRun(Session& session) {
  FileTable& files = session.files;
  try {
    files.CloseAll();
  } catch (const FileError&) {
    // A piece that fails to close is removed next all the same; the source is only read.
  }
  std::optional<std::pair<std::string, FileError>> firstFailure;
  std::optional<FileIdentity> source;
  try {
    source = files.Identity(session.job.SourcePath);
  } catch (const FileError&) {
    // No file to split to be found: no piece can be it.
  }
  const PiecesOfRun& pieces = session.piecesOfRun;
  for (std::int32_t n = pieces.first; pieces.last != 0 && n <= pieces.last; ++n) {
    const std::string name = PieceName(pieces.basePath, n);
    try {
      if (files.Exists(name) && !(source && files.Identity(name) == source))
        files.Delete(name);
    } catch (const FileError& failure) {
      if (!firstFailure)
        firstFailure.emplace(name, failure);
    }
  }
  session.piecesOfRun.Clear();
  return firstFailure;
}

}  // namespace parvex
