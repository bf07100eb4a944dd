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
  std::vector<const AtlasFrame*> forward;
  const int last = std::min(animation.last, static_cast<int>(byIndex.size()) - 1);
  for (int i = std::max(animation.first, 0); i <= last; ++i) {
    if (byIndex[static_cast<std::size_t>(i)] != nullptr)
      forward.push_back(byIndex[static_cast<std::size_t>(i)]);
  }
  switch (animation.direction) {
    case PlayDirection::Forward:
      break;
    case PlayDirection::Reverse:
      std::reverse(forward.begin(), forward.end());
      break;
    case PlayDirection::PingPong:
      if (forward.size() > 2)
        forward.insert(forward.end(), forward.rbegin() + 1, forward.rend() - 1);
      break;
  }
  return forward;
}

}  // namespace tessaly
