// How frames per line and the number of lines follow from each other and the frame count.
#pragma once

#include <cstdint>

namespace tessaly {

// frameCount / divisor as a 32-bit float, taken to the nearest whole number with halves away
// from zero, low 8 bits kept. A divisor of 0 gives 0 instead of an infinite quotient.
std::uint8_t roundedLayoutQuotient(std::int32_t frameCount, std::uint8_t divisor);

}  // namespace tessaly
