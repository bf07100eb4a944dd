/*
 * Divides a frame count by a layout count and rounds: 10 frames over 4 gives 2.5, so 3.
 */
#include "shell/layout_counts.h"

#include <cmath>

#include "shell/document.h"

namespace tessaly {

std::uint8_t roundedLayoutQuotient(std::int32_t frameCount, std::uint8_t divisor) {
  if (divisor == 0) return 0;
  const float quotient = static_cast<float>(static_cast<double>(frameCount) / divisor);
  return narrow<std::uint8_t>(std::lround(quotient));
}

}  // namespace tessaly
