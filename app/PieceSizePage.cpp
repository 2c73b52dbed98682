// The piece-size page: its option cascades, the key filter and the plan summaries.
#include <cstdint>
#include <limits>

#include "app/frmMain.h"
#include "split/SplitPlan.h"

namespace parvex {

namespace {

// Text, because it goes into the size box. The quick split tests a file against the same number,
// 1457664, in its own constant, so change both together.
const char* const kDiskSize = "1457664";

// The box's number: its leading digits, 0 when it does not begin with one. Larger numbers than
// a piece can have read as the largest.
std::int32_t ReadPieceSize(const std::string& text) {
  // Wider than the result: before each step the value is at most 2147483647, so ten times that
  // plus a digit still fits.
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9')
      break;
    value = value * 10 + (c - '0');
    // Checked at each digit, so a long run of digits cannot overflow: "3000000000" stops at its
    // tenth digit and gives 2147483647, while "12ab" gives 12.
    if (value > std::numeric_limits<std::int32_t>::max()) {
      return std::numeric_limits<std::int32_t>::max();
    }
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

void frmMain::optDisk_Click() {
  // The box is filled first because RefreshPlan reads the size from it.
  txtExact.setText(kDiskSize);
  RefreshPlan();
  drvDirect.setEnabled(false);
}

void frmMain::optExact_Click() {
  RefreshPlan();
  drvDirect.setEnabled(false);
}

void frmMain::optDirect_Click() {
  // Only the display changes: the job keeps the piece count and sizes of the last plan.
  lblNumber.setCaption("Unknown");
  for (Label* line : {&lblNumb_1, &lblAllsize, &lblLastsize, &lblDisplay(display::kFullFilesWillBe),
                      &lblDisplay(display::kFullSizeBytes), &lblDisplay(display::kLastFileWillBe),
                      &lblDisplay(display::kLastSizeBytes)}) {
    line->setVisible(false);
  }
  drvDirect.setEnabled(true);
  // Undoes a Next that RefreshPlan disabled for want of a plan, which is why EnterPage2 calls this
  // after its own refresh.
  cmdNext.setEnabled(true);
}

void frmMain::drvDirect_Change() {
  optDirect.select();
}

void frmMain::txtExact_Change() {
  RefreshPlan();
}

void frmMain::txtExact_Click() {
  RefreshPlan();
  optExact.select();
}

void frmMain::lblExactbytes_Click() {
  RefreshPlan();
  optExact.select();
}

void frmMain::txtExact_KeyPress(int& keyAscii) {
  // Runs before the filter, so even a key that is then dropped switches to the exact size.
  optExact.select();
  const bool digit = keyAscii >= '0' && keyAscii <= '9';
  if (!digit && keyAscii != TextBox::kBackspace)
    keyAscii = 0;
}

void frmMain::RefreshPlan() {
  SplitJob& job = session_.job;
  const std::int32_t requested = ReadPieceSize(txtExact.text());
  // Shows every plan line again, since direct mode or an earlier size may have hidden some; the
  // tests below hide those that do not apply.
  for (Label* label : {&lblDisplay(display::kFullFilesWillBe), &lblDisplay(display::kFullSizeBytes),
                       &lblDisplay(display::kLastFileWillBe), &lblDisplay(display::kLastSizeBytes),
                       &lblLastsize, &lblNumb_1, &lblAllsize}) {
    label->setVisible(true);
  }
  cmdNext.setEnabled(true);
  // With 0 in the box the job keeps its earlier plan, so noPlan has to test for 0 itself rather
  // than rely on the piece count.
  if (requested > 0) {
    const SplitPlan plan = ComputeSplitPlan(job.FileSize, requested);
    job.PieceCount = plan.PieceCount;
    job.PieceSize = plan.PieceSize;
    job.LastPieceSize = plan.LastPieceSize;
    lblNumber.setCaption(std::to_string(job.PieceCount));
    lblNumb_1.setCaption(std::to_string(job.PieceCount - 1));
    lblAllsize.setCaption(std::to_string(job.PieceSize));
    lblLastsize.setCaption(std::to_string(job.LastPieceSize));
    // A last piece as large as the others is counted among them: three pieces of 1000 bytes show 3
    // full files, not 2.
    if (job.LastPieceSize == job.PieceSize)
      lblNumb_1.setCaption(std::to_string(job.PieceCount));
  }
  const bool noPlan = requested == 0 || job.PieceCount < 2 || requested > job.FileSize;
  // The line for the last file stays only when its size differs from the full ones; without a
  // plan, the full-size lines and Next go as well.
  if (noPlan || job.LastPieceSize == 0 || job.LastPieceSize == job.PieceSize) {
    lblDisplay(display::kLastFileWillBe).setVisible(false);
    lblDisplay(display::kLastSizeBytes).setVisible(false);
    lblLastsize.setVisible(false);
  }
  if (noPlan) {
    lblDisplay(display::kFullFilesWillBe).setVisible(false);
    lblDisplay(display::kFullSizeBytes).setVisible(false);
    lblAllsize.setVisible(false);
    lblNumb_1.setVisible(false);
    cmdNext.setEnabled(false);
    lblNumber.setCaption("No");
  }
}

void frmMain::FillFinishSummary() {
  const SplitJob& job = session_.job;
  lblFinishNumbFiles.setCaption(std::to_string(job.PieceCount));
  lblFinishNum_1.setCaption(std::to_string(job.PieceCount - 1));
  lblFinishAllsize.setCaption(std::to_string(job.PieceSize));
  lblFinishLastSize.setCaption(std::to_string(job.LastPieceSize));
  const bool allFull = job.LastPieceSize == job.PieceSize;
  lblDisplay(display::kSummaryLastSizeBytes).setVisible(!allFull);
  lblDisplay(display::kSummaryLastFileWillBe).setVisible(!allFull);
  lblFinishLastSize.setVisible(!allFull);
  // Replaces the count set above by the same rule as on the size page: with all pieces full, the
  // last one is counted too.
  lblFinishNum_1.setCaption(std::to_string(allFull ? job.PieceCount : job.PieceCount - 1));
}

}  // namespace parvex
