#include "split/OutputSetLock.h"

#include <cstdint>
#include <optional>

#include "split/DestinationNames.h"
#include "split/FileError.h"
#include "split/Naming.h"

namespace parvex {

namespace {

std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (std::size_t i = hex.size(); i-- > 0; value >>= 4)
    hex[i] = kDigits[value & 15];
  return hex;
}

// FNV-1a: the name can be longer than a lock's own name may be.
std::uint64_t Hash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::unique_ptr<OutputSetLock> HoldOutputSet(FileTable& files, const std::string& basePath) {
  const std::string base = FinalComponent(basePath);
  const std::string folder = basePath.substr(0, basePath.size() - base.size());
  // The folder is known by what it is, not by the path that leads to it.
  const std::optional<FileIdentity> identity = files.Identity(folder.empty() ? "." : folder);
  const FileIdentity where = identity.value_or(FileIdentity{});
  const std::string key = Hex(where.device) + "-" + Hex(where.inode) + "-" +
                          Hex(Hash(CaseFolded(identity ? base : basePath)));
  std::unique_ptr<OutputSetLock> held = ClaimOutputSet(key);
  if (!held) {
    throw Refusal(errors::kPermissionDenied,
                  "Another run of Parvex is writing " + PieceName(base, 1) + ", " +
                      PieceName(base, 2) + "... and " + BatchName(base) +
                      " in this folder; wait until it has finished, or choose a different output "
                      "name.");
  }
  return held;
}

}  // namespace parvex
