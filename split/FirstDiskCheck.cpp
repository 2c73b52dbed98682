#include "split/FirstDiskCheck.h"

#include <string>

#include "platform/DriveList.h"
#include "platform/TextBox.h"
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

}  // namespace

void CheckFirstDisk(Session& session, FirstDiskWindow& window) {
  Toolkit& ui = session.ui;
  const SplitJob& job = session.job;
  const std::string drive = window.DirectDrive().drive();

  window.OutputNameBox().setText(OnDrive(drive, FinalComponent(job.SourcePath)));
  ui.messageBox("Please insert a blank disk in drive " + drive, msgbox::kOkOnly);

  // Measured in 64 bits, so a disk far larger than any floppy is simply too big, never garbage.
  const DiskBytes disk = MeasureDrive(ui, drive);
  if (disk.used <= 0 && disk.free != 0 && disk.free < job.FileSize) {
    window.PieceSizeBox().setText(std::to_string(disk.free));
    ui.messageBox("You will need to have " + std::to_string(job.PieceCount) + " disks.",
                  msgbox::kOkOnly);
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
