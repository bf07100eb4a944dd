#include "files/gif_palette.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tessaly {

namespace {

struct ColourCount {
  std::uint32_t rgb = 0;  // 0xRRGGBB
  std::uint64_t count = 0;
};

std::uint32_t channelOf(std::uint32_t rgb, int channel) {
  return (rgb >> (16 - 8 * channel)) & 0xFF;
}

// The distinct opaque colours of the image with how many pixels have each, in increasing order.
std::vector<ColourCount> opaqueColours(const Image& image) {
  std::vector<std::uint32_t> all;
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    const std::uint8_t* p = image.pixels.data() + i;
    if (p[3] >= kGifOpaqueAlpha) all.push_back(std::uint32_t{p[0]} << 16 | p[1] << 8 | p[2]);
  }
  std::sort(all.begin(), all.end());
  std::vector<ColourCount> counted;
  for (const std::uint32_t rgb : all) {
    if (counted.empty() || counted.back().rgb != rgb) counted.push_back({rgb, 0});
    ++counted.back().count;
  }
  return counted;
}

// A box of median cut: the colours colours[begin, end), and its widest channel.
struct Box {
  std::size_t begin = 0;
  std::size_t end = 0;
  int channel = 0;
  std::uint32_t extent = 0;  // the widest channel's largest value less its smallest
};

Box boxOf(const std::vector<ColourCount>& colours, std::size_t begin, std::size_t end) {
  Box box{begin, end, 0, 0};
  for (int channel = 0; channel < 3; ++channel) {
    std::uint32_t low = 255;
    std::uint32_t high = 0;
    for (std::size_t i = begin; i < end; ++i) {
      low = std::min(low, channelOf(colours[i].rgb, channel));
      high = std::max(high, channelOf(colours[i].rgb, channel));
    }
    if (high - low > box.extent) {
      box.extent = high - low;
      box.channel = channel;
    }
  }
  return box;
}

// Median cut, chosen over other reductions because it needs no library, gives the same colours
// every time (every sort has a total order and ties go to the first box), and is good enough for
// pixel art, which nearly always has few colours and only comes here when a shadow or a blend
// adds many shades: the box of colours with the widest channel is split at the pixel-weighted
// median of that channel, until there are `most` boxes or no box has two colours. Gives the
// boxes, which order colours into runs.
std::vector<Box> medianCut(std::vector<ColourCount>& colours, std::size_t most) {
  std::vector<Box> boxes{boxOf(colours, 0, colours.size())};
  while (boxes.size() < most) {
    std::size_t widest = boxes.size();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].end - boxes[i].begin < 2) continue;
      if (widest == boxes.size() || boxes[i].extent > boxes[widest].extent) widest = i;
    }
    if (widest == boxes.size()) break;
    const Box box = boxes[widest];
    const auto first = colours.begin() + std::ptrdiff_t(box.begin);
    const auto last = colours.begin() + std::ptrdiff_t(box.end);
    std::sort(first, last, [&](const ColourCount& a, const ColourCount& b) {
      const std::uint32_t ca = channelOf(a.rgb, box.channel);
      const std::uint32_t cb = channelOf(b.rgb, box.channel);
      return ca != cb ? ca < cb : a.rgb < b.rgb;
    });
    std::uint64_t total = 0;
    for (auto it = first; it != last; ++it)
      total += it->count;
    // The first colour at which half the pixels are reached ends the lower box; each box keeps
    // at least one colour.
    std::size_t split = box.begin;
    for (std::uint64_t seen = 0; split < box.end && seen * 2 < total; ++split)
      seen += colours[split].count;
    split = std::clamp(split, box.begin + 1, box.end - 1);
    boxes[widest] = boxOf(colours, box.begin, split);
    boxes.push_back(boxOf(colours, split, box.end));
  }
  return boxes;
}

Colour opaque(std::uint32_t rgb) {
  return packRGBA(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
}

// The pixel-weighted mean colour of a box, each channel rounded to the nearest.
Colour meanOf(const std::vector<ColourCount>& colours, const Box& box) {
  std::array<std::uint64_t, 3> sums{};
  std::uint64_t total = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int channel = 0; channel < 3; ++channel)
      sums[std::size_t(channel)] += channelOf(colours[i].rgb, channel) * colours[i].count;
    total += colours[i].count;
  }
  const auto mean = [&](int channel) {
    return std::uint32_t((sums[std::size_t(channel)] + total / 2) / total);
  };
  return packRGBA(mean(0), mean(1), mean(2), 255);
}

}  // namespace

IndexedPicture indexColours(const Image& image) {
  IndexedPicture indexed;
  std::vector<ColourCount> colours = opaqueColours(image);
  // Which entry each distinct colour takes, by colour.
  std::vector<std::pair<std::uint32_t, std::uint8_t>> entryOf;
  if (colours.size() <= std::size_t(kGifOpaqueColours)) {
    for (const ColourCount& colour : colours) {
      entryOf.emplace_back(colour.rgb, std::uint8_t(indexed.colours.size()));
      indexed.colours.push_back(opaque(colour.rgb));
    }
  } else {
    for (const Box& box : medianCut(colours, std::size_t(kGifOpaqueColours))) {
      for (std::size_t i = box.begin; i < box.end; ++i)
        entryOf.emplace_back(colours[i].rgb, std::uint8_t(indexed.colours.size()));
      indexed.colours.push_back(meanOf(colours, box));
    }
    std::sort(entryOf.begin(), entryOf.end());
  }

  const std::size_t pixels = image.pixels.size() / 4;
  indexed.indices.resize(pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = image.pixels.data() + 4 * i;
    if (p[3] < kGifOpaqueAlpha) {
      if (indexed.transparent < 0) {
        indexed.transparent = int(indexed.colours.size());
        indexed.colours.push_back(0);
      }
      indexed.indices[i] = std::uint8_t(indexed.transparent);
      continue;
    }
    const std::uint32_t rgb = std::uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
    const auto found = std::lower_bound(entryOf.begin(), entryOf.end(),
                                        std::pair<std::uint32_t, std::uint8_t>{rgb, 0});
    indexed.indices[i] = found->second;
  }
  return indexed;
}

}  // namespace tessaly
