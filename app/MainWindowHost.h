#pragma once

#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ProgressBar.h"
#include "platform/TextBox.h"
#include "platform/Toolkit.h"
#include "split/SplitHost.h"

namespace parvex {

// The main window's side of the engine: its bars, status line, pointer, name and size boxes,
// and the toolkit's message boxes in the styles the person knows them by.
class MainWindowHost final : public SplitHost {
 public:
  struct Controls {
    Form& window;  // its mouse pointer
    ProgressBar& prgCurrent;
    ProgressBar& prgOverall;
    Label& lblStatus;
    TextBox& txtFTSScript;
    TextBox& txtExact;
  };

  MainWindowHost(Toolkit& ui, const Controls& controls) : ui_(ui), controls_(controls) {}

  std::int64_t BarValue(Bar bar) const override;
  void SetBarValue(Bar bar, std::int64_t value) override;
  void SetBarMax(Bar bar, std::int64_t max) override;
  void ShowStatus(const std::string& text) override;
  void ShowBusy(bool busy) override;
  void ShowOutputName(const std::string& name) override;
  void ShowPieceSize(std::int64_t bytes) override;
  void Tell(const std::string& text) override;
  bool AskRetry(const std::string& question) override;
  bool AskRetryAfter(const FileError& failure, const std::string& explanation) override;
  bool AskForDisk(const std::string& prompt) override;
  void YieldToWindow() override;
  [[noreturn]] void End() override;

 private:
  ProgressBar& BarOf(Bar bar) const;

  Toolkit& ui_;
  Controls controls_;
};

}  // namespace parvex
