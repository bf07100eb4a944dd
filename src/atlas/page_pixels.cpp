#include "atlas/page_pixels.h"

#include <cstddef>
#include <vector>

namespace tessaly {

void premultiplyAlpha(Image& image) {
  if (image.depth != 32) return;
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    std::uint8_t* pixel = image.pixels.data() + i;
    for (int channel = 0; channel < 3; ++channel)
      pixel[channel] = premultipliedChannel(pixel[channel], pixel[3]);
  }
}

namespace {

// Where a pixel stands while the transparent ones are filled.
enum : std::uint8_t {
  kEmpty,   // transparent, not reached yet
  kQueued,  // transparent, in the ring being filled
  kFilled,  // visible, or filled by an earlier ring
};

}  // namespace

void bleedAlpha(Image& image) {
  if (image.depth != 32 || !image.hasPicture()) return;
  const int width = image.width;
  const int height = image.height;
  const auto at = [width](int x, int y) { return std::size_t(y) * std::size_t(width) + x; };
  std::vector<std::uint8_t> state(std::size_t(width) * std::size_t(height), kEmpty);
  for (std::size_t i = 0; i < state.size(); ++i) {
    if (image.pixels[i * 4 + 3] != 0) state[i] = kFilled;
  }
  // Calls visit(nx, ny) for each of the 8 neighbours of (x, y) on the page.
  const auto forNeighbours = [width, height](int x, int y, auto&& visit) {
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        if ((nx != x || ny != y) && nx >= 0 && ny >= 0 && nx < width && ny < height) visit(nx, ny);
      }
    }
  };
  // The unreached transparent neighbours of the given pixels, queued once each.
  const auto nextRing = [&](const std::vector<std::size_t>& from) {
    std::vector<std::size_t> ring;
    for (const std::size_t i : from) {
      forNeighbours(int(i % std::size_t(width)), int(i / std::size_t(width)), [&](int nx, int ny) {
        if (state[at(nx, ny)] == kEmpty) {
          state[at(nx, ny)] = kQueued;
          ring.push_back(at(nx, ny));
        }
      });
    }
    return ring;
  };

  // The first ring: the transparent pixels next to a visible one.
  std::vector<std::size_t> ring;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (state[at(x, y)] != kEmpty) continue;
      bool touches = false;
      forNeighbours(x, y,
                    [&](int nx, int ny) { touches = touches || state[at(nx, ny)] == kFilled; });
      if (touches) ring.push_back(at(x, y));
    }
  }
  for (const std::size_t i : ring)
    state[i] = kQueued;
  std::vector<std::uint8_t> colours;
  while (!ring.empty()) {
    // Every pixel of the ring is worked out from the earlier rings before any is written.
    colours.assign(ring.size() * 3, 0);
    for (std::size_t r = 0; r < ring.size(); ++r) {
      std::uint32_t sum[3] = {0, 0, 0};
      std::uint32_t count = 0;
      forNeighbours(int(ring[r] % std::size_t(width)), int(ring[r] / std::size_t(width)),
                    [&](int nx, int ny) {
                      if (state[at(nx, ny)] != kFilled) return;
                      const std::uint8_t* pixel = image.pixels.data() + at(nx, ny) * 4;
                      for (int c = 0; c < 3; ++c)
                        sum[c] += pixel[c];
                      ++count;
                    });
      for (int c = 0; c < 3; ++c)
        colours[r * 3 + std::size_t(c)] = std::uint8_t((sum[c] + count / 2) / count);
    }
    for (std::size_t r = 0; r < ring.size(); ++r) {
      std::uint8_t* pixel = image.pixels.data() + ring[r] * 4;
      for (int c = 0; c < 3; ++c)
        pixel[c] = colours[r * 3 + std::size_t(c)];
      state[ring[r]] = kFilled;
    }
    ring = nextRing(ring);
  }
}

}  // namespace tessaly
