#pragma once

// The piece writer: makes each piece by its name, copies the source's chunks into it a transfer
// at a time with the bars and yields going chunk by chunk, and closes it, on a disk or in a
// folder.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "split/ChunkPlan.h"
#include "split/DiskChanger.h"
#include "split/FileTable.h"
#include "split/Session.h"
#include "split/SplitHost.h"
#include "split/SplitSteps.h"

namespace parvex {

class PieceWriter {
 public:
  PieceWriter(Session& session, SplitHost& host, const std::string& basePath,
              std::int32_t pieceSize);

  // The source as the writer found it, `plannedSize` bytes long by the plan.
  void NoteSource(const std::string& sourcePath, std::int64_t plannedSize);
  const std::optional<FileStamp>& SourceAtStart() const { return sourceAtStart_; }

  // Straight to disks, nothing is written unless the disk accepted last is in the drive.
  void WriteOnDisks(DiskChanger* disks) { disks_ = disks; }

  // An older batch file describes pieces this run replaces: it goes before the first of them, so
  // that a run that stops early leaves no set that looks whole.
  void RemoveStaleBatch();

  void ShowStatus(std::int32_t n, std::int32_t count);

  // Into a folder, the pieces are made by their names in it, held open for the run; a disk that
  // leaves the drive is not held.
  void CreatePiece(std::int32_t n);

  // Copies piece n, whose chunk plan is given, from the source into the open piece file, many
  // chunks a transfer. The bars and yields still go chunk by chunk, read and write, as the
  // chunks are moved; a failure is shown at the step of the chunk it struck.
  void CopyChunks(std::int32_t n, ChunkPlan plan);

  // A piece on a disk that is about to leave the drive is synced before it is closed.
  void ClosePiece(bool sync);

  // UntilDone for an operation on the output; on a disk, each Retry first makes sure that the
  // disk is still the one accepted.
  template <typename Operation>
  void OnTheDisk(Operation&& operation, bool fullDiskPasses = false) {
    UntilDone(host_, operation, fullDiskPasses, [&] { RequireTheDisk(); });
  }

  void RequireTheDisk() {
    if (disks_)
      disks_->RequireAcceptedDisk();
  }

 private:
  struct Piece {
    std::int64_t start = 0;  // in the source, from 0
    ChunkPlan plan;
    std::int32_t shown = 0;  // steps on the bars so far: a read and a write a chunk
    bool tailYields = false;
  };

  static std::int64_t ChunkStart(std::int32_t c) { return std::int64_t{c - 1} * kChunkSize; }
  std::int64_t ChunkEnd(std::int32_t c) const {
    return c < piece_.plan.count ? ChunkStart(c + 1) : ChunkStart(c) + piece_.plan.tail;
  }

  // Moves chunks first to last, all of one transfer. The system copies them at the read's step
  // where it can; otherwise they go through the buffer, for the rest of the run. A failure part
  // way is shown once the chunks before it are in the piece and on the bars, and Retry takes up
  // the transfer again at the chunk that failed.
  void MoveChunks(std::int32_t first, std::int32_t last);

  // Puts the bars at every step before `step` of this piece, one at a time with a yield after
  // each; the two yields that go before the last chunk are taken when its read is reached.
  void ShowBefore(std::int32_t step);
  void TailYields();

  // A read that ends early because the source is no longer what was measured cannot succeed
  // however often it is tried: the run ends as for any other change of the source, with both
  // files closed and the pieces written so far left as they are.
  void RefuseIfSourceChanged();

  void Advance();

  SplitHost& host_;
  FileTable& files_;
  const std::string& basePath_;
  std::int32_t pieceSize_;
  PiecesOfRun& piecesOfRun_;
  std::string sourcePath_;
  std::int64_t plannedSize_ = 0;
  std::optional<FileIdentity> source_;
  std::optional<FileStamp> sourceAtStart_;
  DiskChanger* disks_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  Piece piece_;
  bool copyInside_ = true;
  bool folderHeld_ = false;
};

}  // namespace parvex
