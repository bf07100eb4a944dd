#include "atlas/atlas.h"

#include <algorithm>

namespace tessaly {

void nameUntagged(Atlas& atlas, const std::string& name) {
  if (atlas.tagged) return;
  for (AtlasAnimation& animation : atlas.animations)
    animation.name = name;
}

std::vector<const AtlasFrame*> framesByIndex(const Atlas& atlas) {
  std::vector<const AtlasFrame*> byIndex;
  for (const AtlasPage& page : atlas.pages) {
    for (const AtlasFrame& frame : page.frames) {
      const auto index = static_cast<std::size_t>(std::max(frame.index, 0));
      if (index >= byIndex.size()) byIndex.resize(index + 1, nullptr);
      byIndex[index] = &frame;
    }
  }
  return byIndex;
}

std::vector<const AtlasFrame*> playOrder(const std::vector<const AtlasFrame*>& byIndex,
                                         const AtlasAnimation& animation) {
  std::vector<const AtlasFrame*> held;
  const int last = std::min(animation.last, static_cast<int>(byIndex.size()) - 1);
  for (int i = std::max(animation.first, 0); i <= last; ++i) {
    if (byIndex[static_cast<std::size_t>(i)] != nullptr)
      held.push_back(byIndex[static_cast<std::size_t>(i)]);
  }
  if (held.empty()) return held;
  // The cycle the preview plays, over the frames held.
  AnimationTag cycle = animation;
  cycle.first = 0;
  cycle.last = static_cast<std::int32_t>(held.size()) - 1;
  std::vector<const AtlasFrame*> played;
  for (std::int32_t place = 0; place < cycleLength(cycle); ++place)
    played.push_back(held[static_cast<std::size_t>(cycleFrame(cycle, place))]);
  return played;
}

}  // namespace tessaly
