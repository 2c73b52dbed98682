#include "split/SplitFile.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>

#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/OptionButton.h"
#include "platform/ProgressBar.h"
#include "split/BatchText.h"
#include "split/ChunkPlan.h"
#include "split/DiskChanger.h"
#include "split/FileError.h"
#include "split/Naming.h"

namespace parvex {

namespace {

constexpr int kErrorBoxStyle = msgbox::kRetryCancel + msgbox::kExclamation;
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
void ReportOrEnd(Toolkit& ui, const FileError& failure) {
  if (ui.messageBox(FailureMessage(failure, kErrorExplanation), kErrorBoxStyle) != msgbox::kRetry)
    ui.endProgram();
}

// Runs one operation until it succeeds. Retry runs exactly that operation again, after
// `beforeRetry`; Cancel ends the program. A full disk passes to the caller when it has a way out
// of its own.
template <typename Operation, typename BeforeRetry = void (*)()>
void UntilDone(
    Toolkit& ui, Operation&& operation, bool fullDiskPasses = false,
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
      ReportOrEnd(ui, failure);
    }
  }
}

// The chunks one read and one write move together: a 3.5-inch piece in one go.
constexpr std::int32_t kChunksPerTransfer = 48;

// The checks on a batch file's or a piece's name are cheap next to writing it; the set's
// check lets the window breathe this often.
constexpr std::int32_t kPiecesBetweenYields = 1024;
// The batch text goes to the file in blocks of about this size, never whole.
constexpr std::size_t kBatchBlockBytes = 64 * 1024;

FileError SourceUnderAnotherName(const std::string& name) {
  return Refusal(errors::kFileAlreadyExists,
                 FinalComponent(name) +
                     " is the file being split under another name; remove or rename that name "
                     "and press Retry.");
}

// Creating an output over the file being split would destroy it before it is read.
void RefuseToReplaceSource(FileTable& files, const std::optional<FileIdentity>& source,
                           const std::string& name) {
  if (source && files.Identity(name) == source) {
    throw SourceUnderAnotherName(name);
  }
}

void RefuseChangedSource(const std::optional<FileStamp>& before,
                         const std::optional<FileStamp>& after, std::int64_t plannedSize) {
  if (!before || !after || *before != *after || before->length != plannedSize) {
    throw SourceChanged();
  }
}

// A batch file is only written for a set that is all there, each piece with its planned size,
// looked up by its name in the folder the pieces were made in; the folder goes afterwards.
void RefuseIncompleteSet(Toolkit& ui, FileTable& files, const std::string& basePath,
                         std::int32_t pieceSize, std::int32_t pieceCount,
                         std::int32_t lastPieceSize) {
  for (std::int32_t n = 1; n <= pieceCount; ++n) {
    if (n % kPiecesBetweenYields == 0)
      ui.yield();
    const std::string name = PieceName(basePath, n);
    const std::int64_t planned = n < pieceCount ? pieceSize : lastPieceSize;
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

class PieceWriter {
 public:
  PieceWriter(Session& session, const SplitWindow& controls, const std::string& basePath,
              std::int32_t pieceSize)
      : ui_(session.ui),
        files_(session.files),
        controls_(controls),
        basePath_(basePath),
        pieceSize_(pieceSize),
        piecesOfRun_(session.piecesOfRun),
        buffer_(std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(
            std::min<std::int64_t>(pieceSize, std::int64_t{kChunksPerTransfer} * kChunkSize)))) {}

  // The source as the writer found it, `plannedSize` bytes long by the plan.
  void NoteSource(const std::string& sourcePath, std::int64_t plannedSize) {
    sourcePath_ = sourcePath;
    plannedSize_ = plannedSize;
    source_ = files_.Identity(sourcePath);
    sourceAtStart_ = files_.Stamp(sourcePath);
  }
  const std::optional<FileStamp>& SourceAtStart() const { return sourceAtStart_; }

  // Straight to disks, nothing is written unless the disk accepted last is in the drive.
  void WriteOnDisks(DiskChanger* disks) { disks_ = disks; }

  // An older batch file describes pieces this run replaces: it goes before the first of them, so
  // that a run that stops early leaves no set that looks whole.
  void RemoveStaleBatch() {
    const std::string name = BatchName(basePath_);
    UntilDone(ui_, [&] {
      RequireTheDisk();
      if (!files_.Exists(name))
        return;
      RefuseToReplaceSource(files_, source_, name);
      files_.Delete(name);
    });
  }

  void ShowStatus(std::int32_t n, std::int32_t count) {
    controls_.lblStatus.setCaption("Working on file " + std::to_string(n) + " of " +
                                   std::to_string(count) + ".");
  }

  // Into a folder, the pieces are made by their names in it, held open for the run; a disk that
  // leaves the drive is not held.
  void CreatePiece(std::int32_t n) {
    const std::string name = PieceName(basePath_, n);
    UntilDone(ui_, [&] {
      RequireTheDisk();
      if (disks_) {
        if (!files_.CreateOrReplaceUnless(FileNumber::Two, name, source_))
          throw SourceUnderAnotherName(name);
        return;
      }
      if (!folderHeld_) {
        const std::string base = FinalComponent(basePath_);
        files_.OpenFolder(basePath_.substr(0, basePath_.size() - base.size()));
        folderHeld_ = true;
      }
      if (!files_.CreateInFolder(FileNumber::Two, FinalComponent(name), source_))
        throw SourceUnderAnotherName(name);
    });
    piecesOfRun_.push_back(name);
  }

  // Copies piece n, whose chunk plan is given, from the source into the open piece file, many
  // chunks a transfer. The bars and yields still go chunk by chunk, read and write, as the
  // chunks are moved; a failure is shown at the step of the chunk it struck.
  void CopyChunks(std::int32_t n, ChunkPlan plan) {
    piece_ = Piece{std::int64_t{n - 1} * pieceSize_, plan};
    for (std::int32_t first = 1; first <= plan.count; first += kChunksPerTransfer)
      MoveChunks(first, std::min(plan.count, first + kChunksPerTransfer - 1));
  }

  // A piece on a disk that is about to leave the drive is synced before it is closed.
  void ClosePiece(bool sync) {
    if (sync)
      OnTheDisk([&] { files_.Sync(FileNumber::Two); });
    OnTheDisk([&] { files_.Close(FileNumber::Two); });
  }

  // UntilDone for an operation on the output; on a disk, each Retry first makes sure that the
  // disk is still the one accepted.
  template <typename Operation>
  void OnTheDisk(Operation&& operation, bool fullDiskPasses = false) {
    UntilDone(ui_, operation, fullDiskPasses, [&] { RequireTheDisk(); });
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
  void MoveChunks(std::int32_t first, std::int32_t last) {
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
        if (retry) {
          retry = false;
          RequireTheDisk();
        }
        if (written < read) {
          doing = Doing::Writing;
          files_.Write(FileNumber::Two, ChunkStart(written + 1) + 1, span(written + 1, read));
          written = read;
        } else if (readFailure) {
          ShowBefore(2 * (read + 1) - 1);
          const FileError failure = *readFailure;
          readFailure.reset();
          ReportOrEnd(ui_, failure);
          retry = true;
        } else {
          doing = Doing::Reading;
          const std::int64_t from = piece_.start + ChunkStart(read + 1) + 1;
          const std::int64_t size = ChunkEnd(last) - ChunkStart(read + 1);
          if (copyInside_ && files_.CopyRange(FileNumber::One, from, FileNumber::Two,
                                              ChunkStart(read + 1) + 1, size)) {
            read = written = last;
          } else {
            copyInside_ = false;
            files_.Read(FileNumber::One, from, span(read + 1, last));
            read = last;
          }
        }
      } catch (const FileError& failure) {
        const auto whole = static_cast<std::int32_t>(failure.transferred() / kChunkSize);
        if (doing == Doing::Reading) {
          if (failure.number() == errors::kInputPastEnd)
            RefuseIfSourceChanged();
          // A copy inside the system has written what it read.
          if (copyInside_)
            written += whole;
          read += whole;
          readFailure = failure;
        } else {
          if (doing == Doing::Writing) {
            written += whole;
            ShowBefore(2 * (written + 1));
          }
          ReportOrEnd(ui_, failure);
          retry = true;
        }
      }
    }
    ShowBefore(2 * last + 1);
  }

  // Puts the bars at every step before `step` of this piece, one at a time with a yield after
  // each; the two yields that go before the last chunk are taken when its read is reached.
  void ShowBefore(std::int32_t step) {
    const std::int32_t lastRead = 2 * piece_.plan.count - 1;
    while (piece_.shown + 1 < step) {
      if (piece_.shown + 1 == lastRead)
        TailYields();
      ++piece_.shown;
      Advance();
      ui_.yield();
    }
    if (step == lastRead)
      TailYields();
  }
  void TailYields() {
    if (piece_.tailYields)
      return;
    piece_.tailYields = true;
    ui_.yield();
    ui_.yield();
  }

  // A read that ends early because the source is no longer what was measured cannot succeed
  // however often it is tried: the run ends as for any other change of the source, with both
  // files closed and the pieces written so far left as they are.
  void RefuseIfSourceChanged() {
    const std::optional<FileStamp> now = files_.Stamp(sourcePath_);
    if (sourceAtStart_ && now && *now == *sourceAtStart_ && now->length == plannedSize_)
      return;
    try {
      files_.CloseAll();
    } catch (const FileError&) {
      // The refusal says what counts: these pieces are not the file.
    }
    throw SourceChanged();
  }

  void Advance() {
    controls_.prgCurrent.setValue(controls_.prgCurrent.value() + 1);
    controls_.prgOverall.setValue(controls_.prgOverall.value() + 1);
  }

  Toolkit& ui_;
  FileTable& files_;
  const SplitWindow& controls_;
  const std::string& basePath_;
  std::int32_t pieceSize_;
  std::vector<std::string>& piecesOfRun_;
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

bool DirectToDisk(const Session& session, const SplitWindow& controls) {
  return controls.optDirect.value() || session.job.SplitMode == kSplitModeDirect;
}

// A batch file that an attempt left unfinished under its temporary name goes; should that fail,
// the name stays noted for the next attempt or the program's end.
void RemoveUnfinished(Session& session) {
  std::string& name = *session.unfinishedFile;
  if (name.empty())
    return;
  session.files.Close(FileNumber::Two);
  if (session.files.Exists(name))
    session.files.Delete(name);
  name.clear();
}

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

// On disks, a batch file that finds no room on the last disk goes on one more blank disk; what
// was written of it is removed first, so that nothing holds the disk.
void WriteBatchOnDisks(Session& session, const SplitWindow& controls, DiskChanger& disks,
                       PieceWriter& writer, const std::string& SourcePath, std::int32_t PieceSize,
                       const std::int32_t& PieceCount) {
  Toolkit& ui = session.ui;
  for (;;) {
    try {
      writer.OnTheDisk(
          [&] {
            writer.RequireTheDisk();
            WriteRecombineBatch(session, controls, disks.BasePath(), SourcePath, PieceCount);
          },
          true);
      break;
    } catch (const FileError&) {
      UntilDone(ui, [&] { RemoveUnfinished(session); });
      session.piecesOfRun.clear();
      disks.NextDiskForBatch(PieceSize);
    }
  }
  disks.LetGo();
}

}  // namespace

void SplitFile(Session& session, const SplitWindow& controls, std::string SourcePath,
               std::string BasePath, std::int32_t PieceSize, const std::int32_t& PieceCount,
               const std::int32_t& LastPieceSize) {
  Toolkit& ui = session.ui;
  FileTable& files = session.files;
  session.piecesOfRun.clear();

  controls.window.setMousePointer(kPointerHourglass);
  // A source that cannot be opened is the caller's to report.
  files.Close(FileNumber::One);
  files.OpenForReading(FileNumber::One, SourcePath);

  DiskChanger disks(ui, session.drives, files, controls.drvDirect.drive(), BasePath,
                    session.acceptedDisk);
  PieceWriter writer(session, controls, disks.BasePath(), PieceSize);
  const std::int64_t plannedSize = std::int64_t{PieceCount - 1} * PieceSize + LastPieceSize;
  writer.NoteSource(SourcePath, plannedSize);
  if (DirectToDisk(session, controls))
    writer.WriteOnDisks(&disks);
  writer.RemoveStaleBatch();
  ui.yield();

  const ChunkPlan plan = ChunkPlanOf(PieceSize);
  controls.prgCurrent.setMax(2 * std::int64_t{plan.count});
  controls.prgCurrent.setValue(0);
  const ChunkPlan lastPlan = ChunkPlanOf(LastPieceSize);
  controls.prgOverall.setMax(2 * (lastPlan.count + std::int64_t{plan.count} * (PieceCount - 1)));
  controls.prgOverall.setValue(0);

  for (std::int32_t n = 1; n < PieceCount; ++n) {
    ui.yield();
    writer.ShowStatus(n, PieceCount);
    ui.yield();
    writer.CreatePiece(n);
    ui.yield();
    writer.CopyChunks(n, plan);
    const bool direct = DirectToDisk(session, controls);
    writer.ClosePiece(direct);
    controls.prgCurrent.setValue(0);
    if (direct) {
      // The piece is whole on a disk that leaves the drive now.
      session.piecesOfRun.clear();
      disks.NextDisk(PieceSize);
    }
  }

  ui.yield();
  writer.ShowStatus(PieceCount, PieceCount);
  controls.prgCurrent.setMax(2 * std::int64_t{lastPlan.count});
  controls.prgCurrent.setValue(0);
  ui.yield();
  writer.CreatePiece(PieceCount);
  ui.yield();
  writer.CopyChunks(PieceCount, lastPlan);
  const bool direct = DirectToDisk(session, controls);
  writer.ClosePiece(direct);

  UntilDone(ui, [&] { files.Close(FileNumber::One); });
  RefuseChangedSource(writer.SourceAtStart(), files.Stamp(SourcePath), plannedSize);
  if (direct) {
    // The earlier pieces are on other disks.
    WriteBatchOnDisks(session, controls, disks, writer, SourcePath, PieceSize, PieceCount);
  } else {
    RefuseIncompleteSet(ui, files, BasePath, PieceSize, PieceCount, LastPieceSize);
    UntilDone(ui,
              [&] { WriteRecombineBatch(session, controls, BasePath, SourcePath, PieceCount); });
  }

  controls.window.setMousePointer(kPointerDefault);
  controls.lblStatus.setCaption("");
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
  for (const std::string& name : session.piecesOfRun) {
    try {
      if (files.Exists(name) && !(source && files.Identity(name) == source))
        files.Delete(name);
    } catch (const FileError& failure) {
      if (!firstFailure)
        firstFailure.emplace(name, failure);
    }
  }
  session.piecesOfRun.clear();
  return firstFailure;
}

void WriteRecombineBatch(Session& session, const SplitWindow& controls, const std::string& BasePath,
                         const std::string& SourcePath, const std::int32_t& PieceCount) {
  FileTable& files = session.files;
  const BatchForm form = controls.optDOS.value() ? BatchForm::MsDos : BatchForm::Windows95;
  const std::string baseName = FinalComponent(BasePath);
  const std::string sourceName = FinalComponent(SourcePath);
  controls.lblStatus.setCaption("Working on .BAT file.");
  RecombineBatchLines lines(form, baseName, sourceName, PieceCount);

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
        session.ui.yield();
      }
    }
    if (!block.empty())
      files.Write(FileNumber::Two, position, {block.data(), block.size()});
    if (DirectToDisk(session, controls))
      files.Sync(FileNumber::Two);
    else
      files.Flush(FileNumber::Two);
    files.Close(FileNumber::Two);
    RefuseToReplaceSource(files, files.Identity(SourcePath), name);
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
