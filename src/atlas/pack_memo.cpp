#include "atlas/pack_memo.h"

namespace tessaly {

PackedPages packRemembered(const std::vector<PackSize>& sizes, const PackLimits& limits,
                           PackMemo& memo) {
  if (!memo.sizes.empty() && memo.sizes == sizes && memo.limits == limits) return memo.packed;
  memo = {sizes, limits, packRectangles(sizes, limits)};
  return memo.packed;
}

}  // namespace tessaly
