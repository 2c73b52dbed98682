// ComputeSplitPlan and the chunk plan on any pair of sizes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/Report.h"

using namespace parvex;
using namespace parvex::properties;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8)
    return 0;
  std::uint32_t file = 0;
  std::uint32_t requested = 0;
  // Copied bytewise because the input pointer need not be aligned for a 32-bit read.
  std::memcpy(&file, data, 4);
  std::memcpy(&requested, data + 4, 4);
  // Clearing the top bit keeps both sizes within 0 to 2147483647: 0x80000001 becomes 1, so no
  // input is spent on a negative size.
  const auto fileSize = static_cast<std::int32_t>(file & 0x7fffffffu);
  const auto pieceSize = static_cast<std::int32_t>(requested & 0x7fffffffu);
  if (pieceSize == 0)
    return 0;
  Require(CheckPlan(fileSize, pieceSize));
  Require(CheckChunks(pieceSize));
  const SplitPlan plan = ComputeSplitPlan(fileSize, pieceSize);
  if (plan.LastPieceSize >= 1)
    Require(CheckChunks(plan.LastPieceSize));
  return 0;
}
