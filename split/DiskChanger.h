#pragma once

#include <cstdint>
#include <string>

#include "platform/Toolkit.h"

namespace parvex {

// Follows the drive of a split straight to disks from one disk to the next. A desktop may mount
// every disk at a folder of its own, so the pieces of each disk go wherever that disk is mounted,
// under the same names.
class DiskChanger {
 public:
  // `drive` is where the first disk is mounted; `basePath` names the pieces on it.
  DiskChanger(Toolkit& ui, std::string drive, std::string basePath);

  // The name stem of the pieces on the disk now in the drive.
  const std::string& BasePath() const { return basePath_; }

  // The files of the disk in the drive are on it and closed: lets the disk go, then asks for the
  // next one until a blank disk with exactly `pieceSize` free bytes is in. Cancel ends the program.
  void NextDisk(std::int64_t pieceSize);

  // The last disk is written: lets it go.
  void LetGo();

 private:
  Toolkit& ui_;
  std::string root_;
  std::string basePath_;
};

// `path` moved from the disk mounted at `oldRoot` to the one at `newRoot`: the same names below
// the root. A path outside `oldRoot` stays where it is.
std::string OnOtherDisk(const std::string& path, const std::string& oldRoot,
                        const std::string& newRoot);

}  // namespace parvex
