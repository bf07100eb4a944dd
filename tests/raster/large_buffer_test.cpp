/*
 * Checks that reserveLargeBuffer leaves a vector empty but with room for the requested size.
 */
#include "raster/large_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaly {
namespace {

// For 1, 4096 and 5 << 20 = 5242880 bytes, filling to the reserved size must keep the same data
// pointer, so assign does not reallocate.
TEST(LargeBufferTest, ReservesRoomSoTheFillThatFollowsKeepsTheBuffer) {
  for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{5} << 20}) {
    std::vector<std::uint8_t> buffer;
    reserveLargeBuffer(buffer, size);
    EXPECT_TRUE(buffer.empty()) << size;
    ASSERT_GE(buffer.capacity(), size) << size;
    const std::uint8_t* room = buffer.data();
    buffer.assign(size, 7);
    EXPECT_EQ(buffer.data(), room) << size;
    EXPECT_EQ(buffer.size(), size);
    EXPECT_EQ(buffer.front(), 7);
    EXPECT_EQ(buffer.back(), 7);
  }
}

}  // namespace
}  // namespace tessaly
