/*
 * Keeps indices_ sorted and free of duplicates, so that contains and toggle can search it by
 * bisection and keepBelow can cut off its tail.
 */
#include "model/frame_selection.h"

#include <algorithm>

namespace tessaly {

void FrameSelection::selectOnly(std::int32_t index) {
  indices_.clear();
  if (index < 0) return;
  indices_.push_back(index);
  anchor_ = index;
}

void FrameSelection::toggle(std::int32_t index) {
  if (index < 0) return;
  // lower_bound finds where index is, or where it would go, so the insertion keeps the order.
  const auto at = std::lower_bound(indices_.begin(), indices_.end(), index);
  if (at != indices_.end() && *at == index) {
    indices_.erase(at);
  } else {
    indices_.insert(at, index);
  }
  anchor_ = index;
}

void FrameSelection::extendTo(std::int32_t index) {
  // selectRange makes first the anchor, so the old anchor is put back afterwards: with anchor 5,
  // extendTo(2) selects 2..5 and the anchor stays 5.
  const std::int32_t anchor = anchor_;
  selectRange(std::min(anchor, index), std::max(anchor, index));
  anchor_ = anchor;
}

void FrameSelection::selectRange(std::int32_t first, std::int32_t last) {
  indices_.clear();
  // A negative first is raised to 0; a last below first leaves nothing selected and keeps the
  // anchor.
  first = std::max(first, 0);
  if (last < first) return;
  indices_.reserve(static_cast<std::size_t>(last - first) + 1);
  for (std::int32_t i = first; i <= last; ++i)
    indices_.push_back(i);
  anchor_ = first;
}

void FrameSelection::clear() {
  indices_.clear();
  anchor_ = 0;
}

bool FrameSelection::contains(std::int32_t index) const {
  return std::binary_search(indices_.begin(), indices_.end(), index);
}

void FrameSelection::keepBelow(std::int32_t frameCount) {
  indices_.erase(std::lower_bound(indices_.begin(), indices_.end(), frameCount), indices_.end());
  // The anchor is clamped into 0 .. frameCount - 1, and it becomes 0 when there are no frames.
  anchor_ = std::clamp(anchor_, 0, std::max(frameCount - 1, 0));
}

}  // namespace tessaly
