/*
 * Narrows a file's 64-bit length to 32 bits, testing the range before the cast so that 2147483648
 * is refused instead of wrapping.
 */
#include "split/FileLength.h"

#include <utility>

#include "split/FileError.h"

namespace parvex {

std::int32_t FileLength32(FileTable& files, const std::string& path) {
  const std::int64_t length = files.Length(path);
  if (!std::in_range<std::int32_t>(length))
    throw Refusal(errors::kOverflow,
                  "The largest file that can be split has 2147483647 bytes; this one is larger.");
  return static_cast<std::int32_t>(length);
}

}  // namespace parvex
