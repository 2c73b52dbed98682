/*
 * Checks how a size is divided into equal parts plus a remainder, first a file into pieces and
 * then a size into chunks. Both tables hold the same rule: a non-empty input has a last part of at
 * least one, so an exact multiple ends in a full part, not an extra empty one.
 */
#include "split/SplitPlan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "split/ChunkPlan.h"

namespace parvex {
namespace {

// Each expected plan is piece count, piece size, last piece size: 3000000 is 2 * 1457664 + 84672,
// hence three pieces. A file smaller than the requested size keeps that size in the plan, and an
// empty file has zero pieces with the last size equal to the requested one.
TEST(SplitPlanTest, PiecesOfTheRequestedSizeAndAShorterLastOne) {
  const struct {
    std::int32_t fileSize;
    std::int32_t requestedSize;
    SplitPlan expected;
  } cases[] = {
      {3000000, 1457664, {3, 1457664, 84672}},
      {2915328, 1457664, {2, 1457664, 1457664}},
      {1457665, 1457664, {2, 1457664, 1}},
      {145766401, 1457664, {101, 1457664, 1}},
      {200000001, 10000, {20001, 10000, 1}},
      {2100000000, 999999999, {3, 999999999, 100000002}},
      {2147483647, 1, {2147483647, 1, 1}},
      {2147483647, 2147483647, {1, 2147483647, 2147483647}},
      {2147483647, 2147483646, {2, 2147483646, 1}},
      {2147483646, 1073741823, {2, 1073741823, 1073741823}},
      {1457664, 1457664, {1, 1457664, 1457664}},
      {1000000, 1457664, {1, 1457664, 1000000}},
      {1, 1, {1, 1, 1}},
      {0, 1457664, {0, 1457664, 1457664}},
      {0, 2147483647, {0, 2147483647, 2147483647}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fileSize) + " / " + std::to_string(c.requestedSize));
    EXPECT_EQ(ComputeSplitPlan(c.fileSize, c.requestedSize), c.expected);
  }
}

TEST(SplitPlanTest, PiecesAddUpToTheFileAroundEveryBoundary) {
  for (std::int32_t requestedSize : {1, 2, 3, 7, 512}) {
    for (std::int32_t fileSize = 1; fileSize <= 4 * requestedSize + 2; ++fileSize) {
      const SplitPlan plan = ComputeSplitPlan(fileSize, requestedSize);
      SCOPED_TRACE(std::to_string(fileSize) + " / " + std::to_string(requestedSize));
      ASSERT_GE(plan.LastPieceSize, 1);
      ASSERT_LE(plan.LastPieceSize, requestedSize);
      // For size 7 and file 15 this is 2 * 7 + 1.
      ASSERT_EQ(std::int64_t{plan.PieceCount - 1} * requestedSize + plan.LastPieceSize, fileSize);
    }
  }
}

// A full chunk is 32767, so 84672 gives 2 * 32767 + 19138.
TEST(ChunkPlanTest, FullChunksThenATailOfOneToAFullChunk) {
  const struct {
    std::int32_t size;
    std::int32_t count;
    std::int32_t tail;
  } cases[] = {
      {1457664, 45, 15916}, {84672, 3, 19138}, {65534, 2, 32767}, {65535, 3, 1},          {1, 1, 1},
      {32767, 1, 32767},    {32768, 2, 1},     {98301, 3, 32767}, {2147483647, 65539, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const ChunkPlan plan = ChunkPlanOf(c.size);
    EXPECT_EQ(plan.count, c.count);
    EXPECT_EQ(plan.tail, c.tail);
  }
}

}  // namespace
}  // namespace parvex
