#include "cli/run_summary.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

namespace tessaly::cli {

namespace {

std::string sizeText(const PixelSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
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

}  // namespace

RunSummary summaryOf(const Atlas& atlas) {
  RunSummary summary;
  for (const AtlasPage& page : atlas.pages) {
    summary.pages.push_back({page.width, page.height});
    std::set<std::tuple<int, int, int, int>> stored;
    for (const AtlasFrame& frame : page.frames) {
      ++summary.frames;
      const AtlasRect& r = frame.frame;
      if (stored.emplace(r.x, r.y, r.w, r.h).second) {
        summary.coveredPixels += std::uint64_t(std::max(r.w, 0)) * std::uint64_t(std::max(r.h, 0));
      }
    }
  }
  return summary;
}

std::string summaryLine(const RunSummary& summary, double seconds) {
  if (summary.upToDate) return "tessaly-cli: up to date";
  std::uint64_t pagePixels = 0;
  for (const PixelSize& page : summary.pages)
    pagePixels += std::uint64_t(page.width) * std::uint64_t(page.height);
  const std::uint64_t percent =
      pagePixels == 0 ? 0 : std::min(summary.coveredPixels, pagePixels) * 100 / pagePixels;
  char time[32];
  std::snprintf(time, sizeof time, "%.2f s", seconds);
  if (summary.animation && !summary.pages.empty()) {
    return "tessaly-cli: " + countText(std::size_t(summary.frames), "frame") + " of " +
           sizeText(summary.pages.front()) + " played, " + time;
  }
  return "tessaly-cli: " + countText(std::size_t(summary.frames), "frame") +
         (summary.pagesAreInputs ? " from " : " on ") + pagesText(summary.pages) + ", " +
         std::to_string(percent) + "% occupied, " + time;
}

}  // namespace tessaly::cli
