/*
 * Carries the engine's calls out to the main window's controls and turns message-box results into
 * the yes or no that the engine acts on. Both bars are reached through one lookup. Beyond
 * references nothing is kept here, so the window, its controls and the toolkit must outlive the
 * host.
 */
#include "app/MainWindowHost.h"

namespace parvex {

ProgressBar& MainWindowHost::BarOf(Bar bar) const {
  // Whatever is not Current lands on the overall bar, a value added to Bar later included.
  return bar == Bar::Current ? controls_.prgCurrent : controls_.prgOverall;
}

std::int64_t MainWindowHost::BarValue(Bar bar) const {
  return BarOf(bar).value();
}

void MainWindowHost::SetBarValue(Bar bar, std::int64_t value) {
  BarOf(bar).setValue(value);
}

void MainWindowHost::SetBarMax(Bar bar, std::int64_t max) {
  BarOf(bar).setMax(max);
}

void MainWindowHost::ShowStatus(const std::string& text) {
  controls_.lblStatus.setCaption(text);
}

void MainWindowHost::ShowBusy(bool busy) {
  controls_.window.setMousePointer(busy ? kPointerHourglass : kPointerDefault);
}

void MainWindowHost::ShowOutputName(const std::string& name) {
  controls_.txtFTSScript.setText(name);
}

void MainWindowHost::ShowPieceSize(std::int64_t bytes) {
  controls_.txtExact.setText(std::to_string(bytes));
}

void MainWindowHost::Tell(const std::string& text) {
  ui_.messageBox(text, msgbox::kOkOnly);
}

bool MainWindowHost::AskRetry(const std::string& question) {
  // Only the Retry button gives true; other results read as giving up.
  return ui_.messageBox(question, msgbox::kRetryCancel) == msgbox::kRetry;
}

bool MainWindowHost::AskRetryAfter(const FileError& failure, const std::string& explanation) {
  return ui_.messageBox(FailureMessage(failure, explanation),
                        msgbox::kRetryCancel + msgbox::kExclamation) == msgbox::kRetry;
}

bool MainWindowHost::AskForDisk(const std::string& prompt) {
  // Compared with Cancel, not OK, so a result that is neither goes on as if the disk were in.
  return ui_.messageBox(prompt, msgbox::kOkCancel + msgbox::kExclamation) != msgbox::kCancel;
}

void MainWindowHost::YieldToWindow() {
  ui_.yield();
}

void MainWindowHost::End() {
  ui_.endProgram();
}

}  // namespace parvex
