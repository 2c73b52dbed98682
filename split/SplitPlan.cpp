#include "split/SplitPlan.h"

namespace parvex {

SplitPlan ComputeSplitPlan(std::int32_t fileSize, std::int32_t requestedSize) {
  SplitPlan plan;
  plan.PieceSize = requestedSize;
  plan.PieceCount = fileSize / requestedSize + (fileSize % requestedSize != 0 ? 1 : 0);
  // The product stays below fileSize, so nothing leaves the 32-bit range.
  plan.LastPieceSize = fileSize - requestedSize * (plan.PieceCount - 1);
  return plan;
}

}  // namespace parvex
