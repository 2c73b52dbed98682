/*
 * Swaps the disk under a running split and keeps root_, basePath_ and accepted_ in step with the
 * disk last accepted. Change releases the current disk, then prompts, finds and measures until a
 * disk fits; only then do the three fields move, together. RequireAcceptedDisk compares the file
 * system now at root_ with the one recorded there.
 */
#include "split/DiskChanger.h"

#include "split/DiskFigures.h"
#include "split/FileError.h"
#include "split/PathStyle.h"

namespace parvex {

namespace {

constexpr int kNextDiskStyle = msgbox::kOkCancel + msgbox::kExclamation;
const char* const kNextDiskPrompt = "Please insert the next disk.";
const char* const kBatchDiskPrompt = "Please insert the next disk. It will hold the batch file.";
const char* const kDiskRefused =
    "This disk won't work.  Try another... (add a more descriptive error message!)";

bool IsSeparator(char c) {
  return c == '/' || (kHostPathStyle == PathStyle::Windows && (c == '\\' || c == ':'));
}

bool IsUnderRoot(const std::string& path, const std::string& root) {
  if (root.empty() || path.compare(0, root.size(), root) != 0)
    return false;
  // The prefix must end at a separator: "/mnt/disk10/x" begins with "/mnt/disk1" but is not under
  // it. A root that ends in a separator itself needs none after it.
  return path.size() == root.size() || IsSeparator(root.back()) || IsSeparator(path[root.size()]);
}

}  // namespace

DiskChanger::DiskChanger(Toolkit& ui, Drives& drives, FileTable& files, std::string drive,
                         std::string basePath, std::optional<std::uint64_t> accepted)
    : ui_(ui),
      drives_(drives),
      files_(files),
      root_(std::move(drive)),
      basePath_(std::move(basePath)),
      accepted_(accepted) {}

void DiskChanger::NextDisk(std::int64_t pieceSize) {
  Change(pieceSize, kNextDiskPrompt);
}

void DiskChanger::NextDiskForBatch(std::int64_t pieceSize) {
  Change(pieceSize, kBatchDiskPrompt);
}

void DiskChanger::RequireAcceptedDisk() {
  // With no file system on record the check passes. With one on record, a root that cannot be
  // looked up now counts as a different disk.
  if (accepted_ && FileSystemOf(files_, root_) != accepted_)
    throw MakeFileError(errors::kDiskNotReady);
}

void DiskChanger::Change(std::int64_t pieceSize, const char* prompt) {
  ReleasedDisk released = drives_.releaseDisk(root_);
  for (;;) {
    if (ui_.messageBox(prompt, kNextDiskStyle) == msgbox::kCancel)
      ui_.endProgram();
    const std::string found = drives_.findDisk(released);
    if (!found.empty()) {
      const DiskBytes disk = MeasureDrive(drives_, found);
      // A failed query measures as all zeros, so the test for nonzero free space keeps it from
      // passing as a blank disk, even for a pieceSize of 0.
      if (disk.used < 1 && disk.free != 0 && disk.free == pieceSize) {
        // The path must be moved before root_ is overwritten, because OnOtherDisk needs the old
        // root to cut it off.
        basePath_ = OnOtherDisk(basePath_, root_, found);
        root_ = found;
        accepted_ = FileSystemOf(files_, found);
        return;
      }
      // A refused disk may come out as safely as a written one.
      released = drives_.releaseDisk(found);
    }
    ui_.messageBox(kDiskRefused, msgbox::kOkOnly);
  }
}

void DiskChanger::LetGo() {
  drives_.releaseDisk(root_);
}

std::optional<std::uint64_t> FileSystemOf(FileTable& files, const std::string& drive) {
  const std::optional<FileIdentity> root = files.Identity(DriveRoot(drive));
  if (!root)
    return std::nullopt;
  return root->device;
}

std::string OnOtherDisk(const std::string& path, const std::string& oldRoot,
                        const std::string& newRoot) {
  if (oldRoot == newRoot || !IsUnderRoot(path, oldRoot))
    return path;
  // From "/mnt/a" to "/mnt/b", "/mnt/a/x.001" leaves "/x.001" and becomes "/mnt/b/x.001".
  return OnDrive(newRoot, path.substr(oldRoot.size()));
}

}  // namespace parvex
