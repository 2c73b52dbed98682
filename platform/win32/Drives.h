#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Drives.h"
#include "platform/WithinDeadline.h"

namespace parvex {

// The drives of this machine as GetLogicalDrives reports them, named by letter and colon in
// lower case ("a:", "c:"), in letter order.
std::vector<std::string> LogicalDrives();

// Whether a drive ("a:") takes removable disks, as GetDriveTypeW tells on its root.
bool IsRemovableDrive(const std::string& drive);

// The drive of the working folder ("c:"); empty when the working folder is on no lettered drive.
std::string WorkingDrive();

// GetDiskFreeSpaceW on a root ("a:\\"); false when the query fails. An empty drive fails here,
// with no box of the system's asking for a disk.
bool DriveFreeSpace(const std::string& root, DiskFreeSpace& figures);

// What the drive service asks the system about one drive. Any of these may wait on another file
// system (a disconnected network drive, a device that hangs); a test gives its own.
struct DriveQueries {
  // Whether a list may show the drive's label: fixed, RAM and network drives, never removable
  // ones, which would spin up or wait for a disk ("c:").
  std::function<bool(const std::string& drive)> hasLabel;
  // The volume label of a drive ("c:"); empty when it has none or the query failed.
  std::function<std::wstring(const std::string& drive)> label;
  // The free-space figures of a root ("a:\\"); false when the query failed.
  std::function<bool(const std::string& root, DiskFreeSpace& figures)> freeSpace;

  static DriveQueries System();
};

// The drives as the lists and the disk checks see them. Labels and free space are asked on
// threads of their own: the window thread waits for them up to a deadline and then goes on
// without the answer. A drive that has not answered is shown by its name alone, and is not asked
// for its label again while that query still runs.
class Win32Drives final : public Drives {
 public:
  explicit Win32Drives(DriveQueries queries = DriveQueries::System(),
                       std::chrono::milliseconds deadline = kDriveDeadline);

  // The machine's lettered drives.
  std::vector<std::string> drives() const override;
  std::vector<std::string> captions(const std::vector<std::string>& drives) override;
  // The drive of the working folder; the first drive when that is on a network path.
  std::string currentDrive() const override;
  bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) override {
    return freeSpace(root, figures);
  }

  // How a list shows each drive: "c: [SYSTEM]" with its label in brackets, else "c:". All the
  // labels together take at most one deadline.
  std::vector<std::wstring> displayNames(const std::vector<std::string>& drives);
  // The figures of a root; false when the query failed or did not answer within the deadline,
  // which the disk checks take as a disk that cannot be used.
  bool freeSpace(const std::string& root, DiskFreeSpace& figures) const;

 private:
  std::shared_ptr<const DriveQueries> queries_;
  std::chrono::milliseconds deadline_;
  // Label queries that did not answer by their deadline, by drive.
  std::map<std::string, std::shared_future<std::wstring>> unanswered_;
};

}  // namespace parvex
