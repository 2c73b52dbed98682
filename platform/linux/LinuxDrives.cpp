/*
 * Follows a person's drives through the mount table and puts every question that a file system
 * must answer on a detached thread. drives() rebuilds the device map and starts the label reads;
 * caption() then only looks at what those have left, so it shows labels for the list drives() last
 * made. diskFreeSpace() keeps one pending query per root across calls. releaseDisk() records the
 * state that findDisk() later compares with a new table.
 */
#include "platform/linux/LinuxDrives.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <type_traits>

#include "platform/WithinDeadline.h"
#include "platform/linux/DiskLocation.h"
#include "platform/linux/MountedDrives.h"

namespace parvex {

namespace {

// The device mounted at `root`: the last mount there, which hides those before it.
std::string DeviceAt(const std::vector<MountEntry>& table, const std::string& root) {
  // Stays empty when nothing is mounted at `root`, which IsDeviceNode then rejects.
  std::string device;
  for (const MountEntry& entry : table) {
    if (entry.mountPoint == root)
      device = entry.device;
  }
  return device;
}

// Starts `call` on a thread of its own, which is left to finish whenever it does: a stale mount
// may never answer.
template <typename Call>
auto Ask(Call call) -> std::shared_future<std::invoke_result_t<Call>> {
  using Result = std::invoke_result_t<Call>;
  // The thread shares ownership of the task, so the task lives until the call ends. A future from
  // a packaged_task does not block when destroyed, unlike one from std::async, so a caller may
  // drop it while the call still hangs.
  auto task = std::make_shared<std::packaged_task<Result()>>(std::move(call));
  std::shared_future<Result> answer = task->get_future().share();
  std::thread([task] { (*task)(); }).detach();
  return answer;
}

template <typename Result>
bool Answered(const std::shared_future<Result>& answer,
              std::chrono::steady_clock::time_point until) {
  return answer.wait_until(until) == std::future_status::ready;
}

}  // namespace

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
    return home;
  if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return {};
}

LinuxDrives::LinuxDrives(std::unique_ptr<DiskService> service,
                         std::vector<std::string> mediaFolders, std::string home)
    : service_(std::move(service)),
      mediaFolders_(std::move(mediaFolders)),
      home_(std::move(home)),
      readLabel_([](const std::string& device) { return DeviceLabel(device); }) {}

LinuxDrives::~LinuxDrives() = default;

std::vector<std::string> LinuxDrives::listed(const std::vector<MountEntry>& table) const {
  return PersonDrives(table, {home_, mediaFolders_,
                              service_ ? service_->HiddenDevices() : std::vector<std::string>()});
}

std::vector<std::string> LinuxDrives::drives() const {
  const std::vector<MountEntry> table = ReadMountTable();
  const std::vector<std::string> names = listed(table);

  // A disk is read afresh once it has left the list: the next one may bear another label.
  std::map<std::string, std::string> deviceOf;
  for (const std::string& name : names) {
    const std::string device = DeviceAt(table, name);
    if (IsRemovableDisk(name, mediaFolders_) && IsDeviceNode(device))
      deviceOf[name] = device;
  }
  // Labels are kept by device, not by mount point, so a disk that shows up at another point in the
  // next list keeps the label already read.
  std::erase_if(labels_, [&](const auto& entry) {
    return std::ranges::none_of(deviceOf, [&](const auto& d) { return d.second == entry.first; });
  });
  // This must follow the pruning of labels_: a device that left the list also loses its late mark
  // and is waited for again when it returns.
  std::erase_if(late_, [&](const std::string& device) { return !labels_.contains(device); });
  deviceOf_ = std::move(deviceOf);

  // One moment is shared by all disks, so two that do not answer cost one kDriveDeadline together,
  // not two. A disk reached after that moment is still asked, but is marked late unless its answer
  // is already there.
  const auto until = std::chrono::steady_clock::now() + kDriveDeadline;
  for (const auto& [name, device] : deviceOf_) {
    auto [asked, fresh] = labels_.try_emplace(device);
    // The reader and the device name are copied into the call, which may outlive both the map
    // entry and this object.
    if (fresh)
      asked->second = Ask([read = readLabel_, device = device] { return read(device); });
    // A late device keeps its future, so caption() can still show the label once it arrives; only
    // the waiting is given up.
    if (!late_.contains(device) && !Answered(asked->second, until))
      late_.insert(device);
  }
  return names;
}

std::string LinuxDrives::caption(const std::string& drive) const {
  const auto device = deviceOf_.find(drive);
  if (device == deviceOf_.end())
    return drive;
  const auto label = labels_.find(device->second);
  // The wait of zero seconds only tests whether the label is there; get() on a pending one would
  // block the caller without limit.
  if (label == labels_.end() ||
      label->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return drive;
  return DriveCaption(drive, label->second.get(), mediaFolders_);
}

std::vector<std::string> LinuxDrives::captions(const std::vector<std::string>& drives) {
  std::vector<std::string> shown;
  for (const std::string& drive : drives)
    shown.push_back(caption(drive));
  return shown;
}

std::string LinuxDrives::currentDrive() const {
  const std::vector<std::string> all = listed(ReadMountTable());
  std::error_code failure;
  const std::filesystem::path here = std::filesystem::current_path(failure);
  // "/" holds any absolute path, so the fallbacks below serve when the working folder cannot be
  // read or "/" is not listed.
  std::string drive = failure ? std::string() : DriveHolding(all, here.string());
  if (drive.empty())
    drive = all.empty() ? std::string("/") : all.front();
  return drive;
}

bool LinuxDrives::diskFreeSpace(const std::string& root, DiskFreeSpace& figures) {
  // A root asked for the first time gets an empty future here, which is why valid() must be tested
  // before wait_for().
  auto& asked = freeSpace_[root];
  // A query that has been answered is stale: the disk may have changed since.
  if (!asked.valid() || asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    // The result travels inside the future and `root` is copied, because the thread may finish
    // after the caller and its `figures` are gone.
    asked = Ask([root]() -> std::optional<DiskFreeSpace> {
      DiskFreeSpace read;
      if (!StatvfsFreeSpace(root, read))
        return std::nullopt;
      return read;
    });
  }
  if (!Answered(asked, std::chrono::steady_clock::now() + kDriveDeadline))
    return false;
  const std::optional<DiskFreeSpace> answer = asked.get();
  if (!answer)
    return false;
  figures = *answer;
  return true;
}

ReleasedDisk LinuxDrives::releaseDisk(const std::string& root) {
  // The device is looked up before the release, since a successful unmount takes its entry out of
  // the table.
  ReleasedDisk released{root, DeviceAt(ReadMountTable(), root), {}, {}};
  if (service_ && IsDeviceNode(released.device))
    released.drive = service_->Release(released.device);
  // The table is read again after the release, so an unmounted disk is missing from `mounted`, and
  // a disk that comes to the same point later counts as new.
  for (const MountEntry& entry : ReadMountTable())
    released.mounted.push_back({entry.device, entry.mountPoint});
  return released;
}

std::string LinuxDrives::findDisk(const ReleasedDisk& released) {
  std::string found = LocateDisk(released, ReadMountTable(), mediaFolders_);
  // The service is asked only when the table gives no answer, which includes the case of several
  // new disks among which LocateDisk will not choose.
  if (found.empty() && service_ && !released.drive.empty())
    found = service_->MountInDrive(released.drive);
  return found;
}

}  // namespace parvex
