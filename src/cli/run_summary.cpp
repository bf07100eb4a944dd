#include "cli/run_summary.h"

#include <cstdio>

namespace tessaly::cli {

RunSummary summaryOf(const Atlas& atlas) {
  const AtlasCoverage coverage = coverageOf(atlas);
  RunSummary summary;
  summary.frames = coverage.frames;
  summary.pages = coverage.pages;
  summary.coveredPixels = coverage.coveredPixels;
  return summary;
}

std::string summaryLine(const RunSummary& summary, double seconds) {
  if (summary.upToDate) return "tessaly-cli: up to date";
  char time[32];
  std::snprintf(time, sizeof time, "%.2f s", seconds);
  const std::string frames = countText(std::size_t(summary.frames), "frame");
  if (summary.animation && !summary.pages.empty()) {
    const PixelSize& size = summary.pages.front();
    return "tessaly-cli: " + frames + " of " + std::to_string(size.width) + "x" +
           std::to_string(size.height) + " played, " + time;
  }
  if (summary.pagesAreInputs) {
    return "tessaly-cli: " + frames + " from " + pagesText(summary.pages) + ", " +
           std::to_string(occupiedPercent(summary.coveredPixels, summary.pages)) + "% occupied, " +
           time;
  }
  return "tessaly-cli: " + coverageText({summary.frames, summary.pages, summary.coveredPixels}) +
         ", " + time;
}

}  // namespace tessaly::cli
