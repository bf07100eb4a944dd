#include "atlas/atlas_summary.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace tessaly {

namespace {

std::string sizeText(const PixelSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::uint64_t areaOf(std::int64_t w, std::int64_t h) {
  return std::uint64_t(std::max<std::int64_t>(w, 0)) * std::uint64_t(std::max<std::int64_t>(h, 0));
}

// The share a of b in percent, rounded down and at most 100; 0 when b is.
std::uint64_t percentOf(std::uint64_t a, std::uint64_t b) {
  return b == 0 ? 0 : std::min(a, b) * 100 / b;
}

}  // namespace

AtlasCoverage coverageOf(const Atlas& atlas) {
  AtlasCoverage coverage;
  const std::int64_t room = 2 * std::int64_t{atlas.border} + atlas.padding;
  coverage.spaced = room > 0;
  for (const AtlasPage& page : atlas.pages) {
    coverage.pages.push_back({page.width, page.height});
    coverage.spacedPagePixels +=
        areaOf(std::int64_t{page.width} + atlas.padding, std::int64_t{page.height} + atlas.padding);
    std::set<std::tuple<int, int, int, int>> stored;
    for (const AtlasFrame& frame : page.frames) {
      ++coverage.frames;
      const AtlasRect& r = frame.frame;
      if (stored.emplace(r.x, r.y, r.w, r.h).second) {
        coverage.coveredPixels += areaOf(r.w, r.h);
        coverage.spacedPixels += areaOf(r.w + room, r.h + room);
      }
    }
  }
  return coverage;
}

std::string countText(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string pagesText(const std::vector<PixelSize>& pages) {
  const std::string count = countText(pages.size(), "page");
  if (pages.empty()) return count;
  const bool oneSize = std::all_of(pages.begin(), pages.end(),
                                   [&](const PixelSize& page) { return page == pages.front(); });
  if (oneSize) return count + " of " + sizeText(pages.front());
  if (pages.size() == 2) return count + " of " + sizeText(pages[0]) + " and " + sizeText(pages[1]);
  const auto largest =
      std::max_element(pages.begin(), pages.end(), [](const PixelSize& a, const PixelSize& b) {
        return std::int64_t{a.width} * a.height < std::int64_t{b.width} * b.height;
      });
  return count + " of up to " + sizeText(*largest);
}

std::uint64_t occupiedPercent(std::uint64_t coveredPixels, const std::vector<PixelSize>& pages) {
  std::uint64_t pagePixels = 0;
  for (const PixelSize& page : pages)
    pagePixels += areaOf(page.width, page.height);
  return percentOf(coveredPixels, pagePixels);
}

std::string coverageText(const AtlasCoverage& coverage) {
  std::string text =
      countText(std::size_t(coverage.frames), "frame") + " on " + pagesText(coverage.pages) + ", " +
      std::to_string(occupiedPercent(coverage.coveredPixels, coverage.pages)) + "% occupied";
  if (coverage.spaced) {
    text += ", " + std::to_string(percentOf(coverage.spacedPixels, coverage.spacedPagePixels)) +
            "% with spacing";
  }
  return text;
}

}  // namespace tessaly
