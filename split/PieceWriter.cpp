// The piece writer's steps: the piece made by its name, the chunks moved a transfer at a time,
// the bars and yields that follow them, and the refusal when the source changed under the read.

#include "split/PieceWriter.h"

#include <algorithm>
#include <span>

#include "split/FileError.h"
#include "split/Naming.h"

namespace parvex {

namespace {

// The chunks one read and one write move together: a 3.5-inch piece in one go.
constexpr std::int32_t kChunksPerTransfer = 48;

}  // namespace

// Keeps a reference to basePath, so the caller's string must outlive the writer. The buffer holds
// one full transfer, or one piece if that is smaller.
PieceWriter::PieceWriter(Session& session, SplitHost& host, const std::string& basePath,
                         std::int32_t pieceSize)
    : host_(host),
      files_(session.files),
      basePath_(basePath),
      pieceSize_(pieceSize),
      piecesOfRun_(session.piecesOfRun),
      buffer_(std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(
          std::min<std::int64_t>(pieceSize, std::int64_t{kChunksPerTransfer} * kChunkSize)))) {}

// Must run before any output is made: the identity keeps the source from being replaced, and
// without a stamp RefuseIfSourceChanged always refuses.
void PieceWriter::NoteSource(const std::string& sourcePath, std::int64_t plannedSize) {
  sourcePath_ = sourcePath;
  plannedSize_ = plannedSize;
  source_ = files_.Identity(sourcePath);
  sourceAtStart_ = files_.Stamp(sourcePath);
}

void PieceWriter::RemoveStaleBatch() {
  const std::string name = BatchName(basePath_);
  UntilDone(host_, [&] {
    RequireTheDisk();
    if (!files_.Exists(name))
      return;
    // Checked before the delete, since the source itself may bear the batch file's name.
    RefuseToReplaceSource(files_, source_, name);
    files_.Delete(name);
  });
}

void PieceWriter::ShowStatus(std::int32_t n, std::int32_t count) {
  host_.ShowStatus("Working on file " + std::to_string(n) + " of " + std::to_string(count) + ".");
}

void PieceWriter::CreatePiece(std::int32_t n) {
  const std::string name = PieceName(basePath_, n);
  UntilDone(host_, [&] {
    RequireTheDisk();
    if (disks_) {
      if (!files_.CreateOrReplaceUnless(FileNumber::Two, name, source_))
        throw SourceUnderAnotherName(name);
      return;
    }
    // The flag is set only once the folder is open, so a failed open is tried again on the next
    // attempt.
    if (!folderHeld_) {
      const std::string base = FinalComponent(basePath_);
      files_.OpenFolder(basePath_.substr(0, basePath_.size() - base.size()));
      folderHeld_ = true;
    }
    if (!files_.CreateInFolder(FileNumber::Two, FinalComponent(name), source_))
      throw SourceUnderAnotherName(name);
  });
  // Reached only when the piece exists, so stopping the split never removes a name this run failed
  // to make.
  piecesOfRun_.Add(basePath_, n);
}

void PieceWriter::CopyChunks(std::int32_t n, ChunkPlan plan) {
  // Widened before multiplying, as the offset can pass 32 bits. The fresh Piece also resets the
  // step count and the tail yields.
  piece_ = Piece{std::int64_t{n - 1} * pieceSize_, plan};
  // A plan of 100 chunks moves as 1 to 48, 49 to 96 and 97 to 100.
  for (std::int32_t first = 1; first <= plan.count; first += kChunksPerTransfer)
    MoveChunks(first, std::min(plan.count, first + kChunksPerTransfer - 1));
}

void PieceWriter::ClosePiece(bool sync) {
  // Sync and close are separate operations, so a retried sync still finds the piece open.
  if (sync)
    OnTheDisk([&] { files_.Sync(FileNumber::Two); });
  OnTheDisk([&] { files_.Close(FileNumber::Two); });
}

// Keeps written <= read <= last. Each pass does one thing: writes what is buffered, reports a held
// read failure, or fetches the rest of the transfer.
void PieceWriter::MoveChunks(std::int32_t first, std::int32_t last) {
  std::int32_t read = first - 1;     // chunks in the buffer or in the piece
  std::int32_t written = first - 1;  // chunks in the piece
  std::optional<FileError> readFailure;
  bool retry = false;
  const std::int64_t bufferStart = ChunkStart(first);
  const auto span = [&](std::int32_t from, std::int32_t to) {
    return std::span<char>(buffer_.get() + (ChunkStart(from) - bufferStart),
                           static_cast<std::size_t>(ChunkEnd(to) - ChunkStart(from)));
  };
  while (written < last) {
    enum class Doing { Other, Reading, Writing } doing = Doing::Other;
    try {
      // The disk check waits until here so that its own failure is caught below and reported like
      // the others.
      if (retry) {
        retry = false;
        RequireTheDisk();
      }
      if (written < read) {
        doing = Doing::Writing;
        // Positions given to the file table count from 1, hence the added 1.
        files_.Write(FileNumber::Two, ChunkStart(written + 1) + 1, span(written + 1, read));
        written = read;
      } else if (readFailure) {
        ShowBefore(2 * (read + 1) - 1);
        const FileError failure = *readFailure;
        // Cleared before the report, so that the pass after a retry reads again instead of
        // reporting the old failure.
        readFailure.reset();
        ReportOrEnd(host_, failure);
        retry = true;
      } else {
        doing = Doing::Reading;
        const std::int64_t from = piece_.start + ChunkStart(read + 1) + 1;
        const std::int64_t size = ChunkEnd(last) - ChunkStart(read + 1);
        if (copyInside_ && files_.CopyRange(FileNumber::One, from, FileNumber::Two,
                                            ChunkStart(read + 1) + 1, size)) {
          read = written = last;
        } else {
          // Never set back to true, so later transfers go straight to the buffer.
          copyInside_ = false;
          files_.Read(FileNumber::One, from, span(read + 1, last));
          read = last;
        }
      }
    } catch (const FileError& failure) {
      // Rounds down: a failure after two and a half chunks counts two, and the third is moved
      // again whole.
      const auto whole = static_cast<std::int32_t>(failure.transferred() / kChunkSize);
      if (doing == Doing::Reading) {
        if (failure.number() == errors::kInputPastEnd)
          RefuseIfSourceChanged();
        // A copy inside the system has written what it read.
        if (copyInside_)
          written += whole;
        read += whole;
        // Held back rather than shown now, so the chunks read before the failure reach the piece
        // first.
        readFailure = failure;
      } else {
        if (doing == Doing::Writing) {
          written += whole;
          // Chunk c is read at step 2c - 1 and written at step 2c. If writing stops after 10 whole
          // chunks, this shows 21 steps, up to the read of chunk 11.
          ShowBefore(2 * (written + 1));
        }
        ReportOrEnd(host_, failure);
        retry = true;
      }
    }
  }
  ShowBefore(2 * last + 1);
}

// The shown count never goes back, so a retried transfer does not move the bars twice for the same
// step.
void PieceWriter::ShowBefore(std::int32_t step) {
  const std::int32_t lastRead = 2 * piece_.plan.count - 1;
  while (piece_.shown + 1 < step) {
    if (piece_.shown + 1 == lastRead)
      TailYields();
    ++piece_.shown;
    Advance();
    host_.YieldToWindow();
  }
  // The loop stops short of `step`, so a failure at the last read itself still needs its yields
  // taken here.
  if (step == lastRead)
    TailYields();
}

void PieceWriter::TailYields() {
  if (piece_.tailYields)
    return;
  piece_.tailYields = true;
  host_.YieldToWindow();
  host_.YieldToWindow();
}

void PieceWriter::RefuseIfSourceChanged() {
  const std::optional<FileStamp> now = files_.Stamp(sourcePath_);
  // A missing stamp, then or now, counts as a change. An unchanged source returns, and the early
  // end is handled as an ordinary read failure.
  if (sourceAtStart_ && now && *now == *sourceAtStart_ && now->length == plannedSize_)
    return;
  try {
    files_.CloseAll();
  } catch (const FileError&) {
    // The refusal says what counts: these pieces are not the file.
  }
  // Thrown from inside MoveChunks' catch handler, so it leaves that loop instead of being offered
  // for retry.
  throw SourceChanged();
}

void PieceWriter::Advance() {
  using enum SplitHost::Bar;
  host_.SetBarValue(Current, host_.BarValue(Current) + 1);
  host_.SetBarValue(Overall, host_.BarValue(Overall) + 1);
}

}  // namespace parvex
