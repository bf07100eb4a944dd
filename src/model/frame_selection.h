// The frames chosen together (in the timeline, or by selecting all): a set of frame indices and
// the anchor a range selection extends from. A frame command acts on it when it holds more than
// one frame; otherwise it acts on the current frame alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaly {

class FrameSelection {
 public:
  // Frame index alone, which becomes the anchor; a negative index selects nothing.
  void selectOnly(std::int32_t index);
  // Adds frame index or takes it away; it becomes the anchor.
  void toggle(std::int32_t index);
  // The frames from the anchor to index, both included; the anchor stays.
  void extendTo(std::int32_t index);
  // Frames first .. last (both included); first becomes the anchor.
  void selectRange(std::int32_t first, std::int32_t last);
  void clear();

  bool contains(std::int32_t index) const;
  std::size_t count() const { return indices_.size(); }
  // The selected frames, in ascending order.
  const std::vector<std::int32_t>& indices() const { return indices_; }
  std::int32_t anchor() const { return anchor_; }
  // Forgets the frames at or past frameCount (the anchor stays inside the frames there are).
  void keepBelow(std::int32_t frameCount);

  bool operator==(const FrameSelection&) const = default;

 private:
  std::vector<std::int32_t> indices_;
  std::int32_t anchor_ = 0;
};

}  // namespace tessaly
