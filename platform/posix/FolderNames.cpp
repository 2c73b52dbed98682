/*
 * Strips a case-sensitive prefix: "disk1" without "disk" gives "1"; no match gives nothing.
 */
#include "platform/FolderNames.h"

namespace parvex {

std::optional<std::string> RestAfterPrefix(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) {
    return std::nullopt;
  }
  return std::string(name.substr(prefix.size()));
}

}  // namespace parvex
