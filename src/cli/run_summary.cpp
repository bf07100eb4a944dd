#include "cli/run_summary.h"

#include <cstdio>

namespace tessaly::cli {

RunSummary summaryOf(const Atlas& atlas) {
  RunSummary summary;
  summary.coverage = coverageOf(atlas);
  return summary;
}

std::string summaryLine(const RunSummary& summary, double seconds) {
  if (summary.upToDate) return "tessaly-cli: up to date";
  char time[32];
  std::snprintf(time, sizeof time, "%.2f s", seconds);
  const AtlasCoverage& coverage = summary.coverage;
  const std::string frames = countText(std::size_t(coverage.frames), "frame");
  if (summary.animation && !coverage.pages.empty()) {
    const PixelSize& size = coverage.pages.front();
    return "tessaly-cli: " + frames + " of " + std::to_string(size.width) + "x" +
           std::to_string(size.height) + " played, " + time;
  }
  if (summary.pagesAreInputs) {
    return "tessaly-cli: " + frames + " from " + pagesText(coverage.pages) + ", " +
           std::to_string(occupiedPercent(coverage.coveredPixels, coverage.pages)) +
           "% occupied, " + time;
  }
  return "tessaly-cli: " + coverageText(coverage) + ", " + time;
}

}  // namespace tessaly::cli
