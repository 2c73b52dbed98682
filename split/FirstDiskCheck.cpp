#include "split/FirstDiskCheck.h"

#include <string>

#include "platform/DriveList.h"
#include "platform/TextBox.h"
#include "split/BatchText.h"
#include "split/DiskChanger.h"
#include "split/DiskFigures.h"
#include "split/Naming.h"

namespace parvex {

namespace {

// The refusal for a disk that was not accepted; only the first test that applies counts.
const char* Refusal(const DiskBytes& disk, std::int64_t fileSize) {
  if (disk.used > 0 && disk.free > 0 && disk.free <= fileSize) {
    return "This disk already has data on it.";
  }
  if (disk.free == 0)
    return "This disk is not accessable, or is full.";
  if (disk.free >= fileSize)
    return "This disk has enough space for the file.";
  return nullptr;
}

// The room `bytes` take on a disk that hands out room a cluster at a time.
std::int64_t RoomFor(std::int64_t bytes, std::int64_t cluster) {
  return cluster > 0 ? (bytes + cluster - 1) / cluster * cluster : bytes;
}

// Whether the batch file, in either form, finds room on the last disk beside the last piece;
// the writer puts it on one more disk when it does not.
bool BatchFitsBesideLastPiece(const SplitJob& job, const DiskBytes& disk,
                              const std::string& outputName) {
  const std::int64_t room = disk.free - RoomFor(job.LastPieceSize, disk.cluster);
  const std::string baseName = FinalComponent(DeriveBasePath(outputName));
  const std::string sourceName = FinalComponent(job.SourcePath);
  for (const BatchForm form : {BatchForm::Windows95, BatchForm::MsDos}) {
    RecombineBatchLines lines(form, baseName, sourceName, job.PieceCount);
    std::int64_t bytes = 0;
    for (std::optional<std::string> line = lines.Next(); line; line = lines.Next()) {
      bytes += static_cast<std::int64_t>(line->size()) + (bytes > 0 ? 2 : 0);
      if (RoomFor(bytes, disk.cluster) > room)
        return false;
    }
  }
  return true;
}

}  // namespace

void CheckFirstDisk(Session& session, FirstDiskWindow& window) {
  Toolkit& ui = session.ui;
  const SplitJob& job = session.job;
  const std::string drive = window.DirectDrive().drive();

  const std::string outputName = OnDrive(drive, FinalComponent(job.SourcePath));
  window.OutputNameBox().setText(outputName);
  ui.messageBox("Please insert a blank disk in drive " + drive, msgbox::kOkOnly);

  // Measured in 64 bits, so a disk far larger than any floppy is simply too big, never garbage.
  const DiskBytes disk = MeasureDrive(session.drives, drive);
  if (disk.used <= 0 && disk.free != 0 && disk.free < job.FileSize) {
    session.acceptedDisk = FileSystemOf(session.files, drive);
    window.PieceSizeBox().setText(std::to_string(disk.free));
    // The disk the batch file needs is one of them.
    const std::int64_t disks =
        std::int64_t{job.PieceCount} + (BatchFitsBesideLastPiece(job, disk, outputName) ? 0 : 1);
    ui.messageBox("You will need to have " + std::to_string(disks) + " disks.", msgbox::kOkOnly);
    window.cmdNext_Click();
    return;
  }

  if (const char* refusal = Refusal(disk, job.FileSize)) {
    if (ui.messageBox(refusal, msgbox::kRetryCancel) == msgbox::kRetry) {
      // The nested run finishes the check.
      CheckFirstDisk(session, window);
      return;
    }
    if (job.SplitMode == kSplitModeDirect)
      ui.endProgram();
    window.cmdBack_Click();
  }
  window.optDirect_Click();
}

}  // namespace parvex
