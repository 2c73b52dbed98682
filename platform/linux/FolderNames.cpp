/*
 * Lists the bare names in a folder and takes a known prefix off a name, with nullopt kept apart
 * from an empty answer in both.
 */
#include "platform/FolderNames.h"

#include <filesystem>
#include <system_error>

namespace parvex {

std::optional<std::vector<std::string>> NamesInFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<std::string> names;
  fs::directory_iterator entry(folder.empty() ? "." : folder, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  // A folder that is not there holds nothing to lose.
  if (error && error != std::errc::no_such_file_or_directory &&
      error != std::errc::not_a_directory) {
    // A read error half way also ends here, so the names gathered so far are dropped rather than
    // passed off as the whole folder.
    return std::nullopt;
  }
  return names;
}

std::optional<std::string> RestAfterPrefix(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) {
    return std::nullopt;
  }
  return std::string(name.substr(prefix.size()));
}

}  // namespace parvex
