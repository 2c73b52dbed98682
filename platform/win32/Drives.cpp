/*
 * Answers which drives exist, what their labels are and how much space they have, without letting
 * a slow file system hold the caller for long. The free functions ask Windows directly and can
 * block; Win32Drives runs the label and free-space queries on background threads and waits only up
 * to a deadline. A label query that misses it stays in unanswered_, and later calls check it there
 * before starting another. Worker threads never touch that map; they hand back results through
 * futures alone.
 */
#include "platform/win32/Drives.h"

#include <windows.h>

#include <thread>
#include <utility>

#include "platform/win32/SystemErrorBoxes.h"
#include "platform/win32/WideText.h"

namespace parvex {

namespace {

constexpr int kLetters = 26;

// Gives the root form the volume calls expect: "c:" becomes "c:\", and a text already ending in a
// backslash stays as it is.
std::wstring RootOf(const std::string& drive) {
  std::wstring root = ToWide(drive);
  if (root.empty() || root.back() != L'\\') {
    root += L'\\';
  }
  return root;
}

// Starts the call on a thread of its own; the thread is left to end by itself, however late.
template <typename Call>
std::shared_future<std::invoke_result_t<Call>> InBackground(Call call) {
  using Result = std::invoke_result_t<Call>;
  // The detached thread shares ownership of the task, which must outlive this function. A
  // packaged_task's future, unlike one from std::async, does not block when destroyed, so a caller
  // can give up on a hung call.
  auto task = std::make_shared<std::packaged_task<Result()>>(std::move(call));
  std::shared_future<Result> result = task->get_future().share();
  std::thread([task] { (*task)(); }).detach();
  return result;
}

bool HasSystemLabel(const std::string& drive) {
  const UINT type = GetDriveTypeW(RootOf(drive).c_str());
  return type == DRIVE_FIXED || type == DRIVE_RAMDISK || type == DRIVE_REMOTE;
}

std::wstring SystemLabel(const std::string& drive) {
  wchar_t label[MAX_PATH + 1] = {};
  if (!GetVolumeInformationW(RootOf(drive).c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                             nullptr, 0))
    return {};
  return label;
}

}  // namespace

std::vector<std::string> LogicalDrives() {
  const DWORD present = GetLogicalDrives();
  std::vector<std::string> drives;
  for (int letter = 0; letter < kLetters; ++letter) {
    // Bit 0 stands for a:, bit 1 for b: and so on, so a mask of 5 yields "a:" and "c:".
    if ((present & (DWORD{1} << letter)) != 0) {
      drives.push_back({static_cast<char>('a' + letter), ':'});
    }
  }
  return drives;
}

bool IsRemovableDrive(const std::string& drive) {
  return GetDriveTypeW(RootOf(drive).c_str()) == DRIVE_REMOVABLE;
}

std::string WorkingDrive() {
  // Called without a buffer, it returns the length needed including the NUL, so "C:\Work" gives 8;
  // zero means failure.
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(length, L'\0');
  if (length == 0 || GetCurrentDirectoryW(length, folder.data()) == 0) {
    return {};
  }
  const wchar_t letter = folder[0];
  const bool lettered = folder.size() >= 2 && folder[1] == L':' &&
                        ((letter >= L'a' && letter <= L'z') || (letter >= L'A' && letter <= L'Z'));
  if (!lettered) {
    return {};
  }
  // Upper case is shifted to lower, 'C' - 'A' + 'a' giving 'c', to match the names LogicalDrives
  // makes.
  const char lower = static_cast<char>(letter >= L'a' ? letter : letter - L'A' + L'a');
  return {lower, ':'};
}

bool DriveFreeSpace(const std::string& root, DiskFreeSpace& figures) {
  SuppressSystemErrorBoxes();
  DWORD sectorsPerCluster = 0;
  DWORD bytesPerSector = 0;
  DWORD freeClusters = 0;
  DWORD totalClusters = 0;
  if (!GetDiskFreeSpaceW(ToWide(root).c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                         &totalClusters)) {
    return false;
  }
  figures = {sectorsPerCluster, bytesPerSector, freeClusters, totalClusters};
  return true;
}

DriveQueries DriveQueries::System() {
  return {HasSystemLabel, SystemLabel, DriveFreeSpace};
}

// The queries are shared and const because a late background thread may still be using them after
// this object is gone.
Win32Drives::Win32Drives(DriveQueries queries, std::chrono::milliseconds deadline)
    : queries_(std::make_shared<const DriveQueries>(std::move(queries))), deadline_(deadline) {}

std::vector<std::string> Win32Drives::drives() const {
  return LogicalDrives();
}

std::vector<std::string> Win32Drives::captions(const std::vector<std::string>& drives) {
  std::vector<std::string> shown;
  for (const std::wstring& name : displayNames(drives))
    shown.push_back(FromWide(name));
  return shown;
}

std::string Win32Drives::currentDrive() const {
  const std::string working = WorkingDrive();
  if (!working.empty())
    return working;
  // A working folder on a network path: the first drive stands in.
  const std::vector<std::string> all = LogicalDrives();
  return all.empty() ? std::string("c:") : all.front();
}

std::vector<std::wstring> Win32Drives::displayNames(const std::vector<std::string>& drives) {
  // One fixed end time serves the whole list, so several hung drives cost no more waiting than
  // one.
  const auto deadline = std::chrono::steady_clock::now() + deadline_;
  std::vector<std::optional<std::shared_future<std::wstring>>> asked(drives.size());
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const std::string& drive = drives[i];
    if (const auto still = unanswered_.find(drive); still != unanswered_.end()) {
      // Still waiting on its file system: not waited for once more, nor asked twice.
      if (still->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        continue;
      // The late answer is dropped, not shown: a fresh query follows, as the label may have
      // changed since.
      unanswered_.erase(still);
    }
    asked[i] = InBackground([queries = queries_, drive] {
      return queries->hasLabel(drive) ? queries->label(drive) : std::wstring();
    });
  }
  std::vector<std::wstring> names;
  // Waiting starts only once every query is under way, so they run side by side. Names come out in
  // the order of the drives passed in, one for each.
  for (std::size_t i = 0; i < drives.size(); ++i) {
    std::wstring name = ToWide(drives[i]);
    if (asked[i].has_value()) {
      if (asked[i]->wait_until(deadline) == std::future_status::ready) {
        if (const std::wstring label = asked[i]->get(); !label.empty())
          name += L" [" + label + L"]";
      } else {
        unanswered_[drives[i]] = *asked[i];
      }
    }
    names.push_back(std::move(name));
  }
  return names;
}

bool Win32Drives::freeSpace(const std::string& root, DiskFreeSpace& figures) const {
  // The call owns copies of its inputs and fills its own figures, so an answer after the deadline
  // cannot write into the caller's variable.
  const auto answer = WithinDeadline(deadline_, [queries = queries_, root] {
    DiskFreeSpace read;
    return queries->freeSpace(root, read) ? std::optional<DiskFreeSpace>(read) : std::nullopt;
  });
  // The outer optional is empty when no answer came in time, the inner one when the query itself
  // failed.
  if (!answer.has_value() || !answer->has_value())
    return false;
  figures = **answer;
  return true;
}

}  // namespace parvex
