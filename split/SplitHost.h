#pragma once

#include <cstdint>
#include <string>

#include "split/FileError.h"

namespace parvex {

// What the engine tells the person and asks them while it checks the first disk, looks at the
// outputs and writes the pieces. The main
// window implements it with its controls and message boxes; the engine knows no widget.
class SplitHost {
 public:
  // The bars: the steps of the piece being written and of the whole set.
  enum class Bar { Current, Overall };
  virtual std::int64_t BarValue(Bar bar) const = 0;
  virtual void SetBarValue(Bar bar, std::int64_t value) = 0;
  virtual void SetBarMax(Bar bar, std::int64_t max) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // The hourglass while the pieces are written, the usual pointer after.
  virtual void ShowBusy(bool busy) = 0;

  // The output name and the piece size that the first disk gives; the wizard plans the pieces
  // anew from the size.
  virtual void ShowOutputName(const std::string& name) = 0;
  virtual void ShowPieceSize(std::int64_t bytes) = 0;

  // A box the person closes with OK.
  virtual void Tell(const std::string& text) = 0;
  // Retry or Cancel: true for Retry.
  virtual bool AskRetry(const std::string& question) = 0;
  // The writer's box about a failure, its number and description above the explanation: true
  // for Retry.
  virtual bool AskRetryAfter(const FileError& failure, const std::string& explanation) = 0;
  // Asks for the next disk: true once the person says it is in, false for Cancel.
  virtual bool AskForDisk(const std::string& prompt) = 0;

  // Lets the window handle what is pending.
  virtual void YieldToWindow() = 0;
  // Ends the program; the open files are closed first.
  [[noreturn]] virtual void End() = 0;

 protected:
  ~SplitHost() = default;
};

}  // namespace parvex
