#include "split/ChunkPlan.h"

namespace parvex {

ChunkPlan ChunkPlanOf(std::int32_t size) {
  ChunkPlan plan;
  // Rounded up without size + kChunkSize - 1, which would overflow near the 32-bit limit.
  plan.count = (size - 1) / kChunkSize + 1;
  plan.tail = size - (plan.count - 1) * kChunkSize;
  return plan;
}

}  // namespace parvex
