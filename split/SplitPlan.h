#pragma once

#include <cstdint>

namespace parvex {

struct SplitPlan {
  std::int32_t PieceCount = 0;
  std::int32_t PieceSize = 0;
  std::int32_t LastPieceSize = 0;
  bool operator==(const SplitPlan&) const = default;
};

// Pieces of requestedSize bytes and a last piece of 1 to requestedSize bytes; a fileSize of 0
// gives no pieces and a LastPieceSize of requestedSize. Requires fileSize >= 0 and
// requestedSize > 0; exact for every such pair, 2147483647 included.
SplitPlan ComputeSplitPlan(std::int32_t fileSize, std::int32_t requestedSize);

}  // namespace parvex
