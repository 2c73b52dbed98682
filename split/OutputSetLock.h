#pragma once

#include <memory>
#include <string>

#include "split/FileTable.h"

namespace parvex {

// A run's hold on its output set (the pieces and the batch file of one BasePath) against other
// runs of the program on this machine. It ends when destroyed, and with the process however
// that ends, so a run that died never blocks another.
class OutputSetLock {
 public:
  virtual ~OutputSetLock() = default;
};

// Holds the set `key` names for this process; nothing when another process holds it. Throws
// FileError when the system offers no place for the hold.
std::unique_ptr<OutputSetLock> ClaimOutputSet(const std::string& key);

// Holds the output set of basePath, known by its folder's identity and its name as the
// destination compares names. Throws a refusal that says so when another run holds it.
std::unique_ptr<OutputSetLock> HoldOutputSet(FileTable& files, const std::string& basePath);

}  // namespace parvex
