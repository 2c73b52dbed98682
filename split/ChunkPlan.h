#pragma once

#include <cstdint>

namespace parvex {

// Pieces are copied in chunks of this many bytes.
inline constexpr std::int32_t kChunkSize = 32767;

// count chunks: count - 1 full ones, then one of tail bytes (1 to kChunkSize).
struct ChunkPlan {
  std::int32_t count = 0;
  std::int32_t tail = 0;
};

// Requires size >= 1.
ChunkPlan ChunkPlanOf(std::int32_t size);

}  // namespace parvex
