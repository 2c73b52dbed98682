#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Drives.h"
#include "platform/Toolkit.h"
#include "split/FileTable.h"

namespace parvex {

// Follows the drive of a split straight to disks from one disk to the next. A desktop may mount
// every disk at a folder of its own, so the pieces of each disk go wherever that disk is mounted,
// under the same names. It knows the disk it accepted by its file system, so that a folder the
// disk was mounted on is never taken for the disk once it is out.
class DiskChanger {
 public:
  // `drive` is where the first disk is mounted; `basePath` names the pieces on it; `accepted` is
  // the file system of the first disk as the first-disk check found it (nothing when unknown).
  DiskChanger(Toolkit& ui, Drives& drives, FileTable& files, std::string drive,
              std::string basePath, std::optional<std::uint64_t> accepted);

  // The name stem of the pieces on the disk now in the drive.
  const std::string& BasePath() const { return basePath_; }

  // The files of the disk in the drive are on it and closed: lets the disk go, then asks for the
  // next one until a blank disk with exactly `pieceSize` free bytes is in. Cancel ends the program.
  void NextDisk(std::int64_t pieceSize);
  // The same for a disk that only the batch file goes on, which the prompt says.
  void NextDiskForBatch(std::int64_t pieceSize);

  // Fails with 71 "Disk not ready" unless the file system at the drive is the disk accepted last.
  void RequireAcceptedDisk();

  // The last disk is written: lets it go.
  void LetGo();

 private:
  void Change(std::int64_t pieceSize, const char* prompt);

  Toolkit& ui_;
  Drives& drives_;
  FileTable& files_;
  std::string root_;
  std::string basePath_;
  std::optional<std::uint64_t> accepted_;
};

// The file system mounted at a drive, as FileIdentity::device of its root; nothing when the root
// cannot be looked up.
std::optional<std::uint64_t> FileSystemOf(FileTable& files, const std::string& drive);

// `path` moved from the disk mounted at `oldRoot` to the one at `newRoot`: the same names below
// the root. A path outside `oldRoot` stays where it is.
std::string OnOtherDisk(const std::string& path, const std::string& oldRoot,
                        const std::string& newRoot);

}  // namespace parvex
