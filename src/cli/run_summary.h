// The line that sums up a run that worked, printed when standard error is a terminal: how many
// frames, on how many pages of what size, how much of the pages they cover, and how long it took.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "atlas/atlas.h"
#include "atlas/atlas_summary.h"
#include "cli/cli_args.h"

namespace tessaly::cli {

struct RunSummary {
  // The frames, the pictures written (for slice, the sheet cut) and what the frames take of them.
  AtlasCoverage coverage;
  bool pagesAreInputs = false;  // the frames came from the pages rather than onto them
  bool animation = false;       // the frames were played in an animation of pages[0]'s size
  std::vector<std::string> changed = {};  // build --check: the outputs that would change
  bool upToDate = false;                  // build: the recorded outputs stand, nothing was built
};

// The frames of atlas on its pages; a picture stored once for several frames covers its pixels
// once.
RunSummary summaryOf(const Atlas& atlas);
// "tessaly-cli: 12 frames on 2 pages of 256x256 and 256x128, 42% occupied, 0.42 s" (coverageText,
// with the share counting the spacing when there is some); more than
// two pages of different sizes are told by the largest ("4 pages of up to 64x64"), and the share
// is rounded down, so 100% means every pixel. An animation is told by its frames and their size:
// "tessaly-cli: 6 frames of 64x64 played, 0.12 s". A build with nothing to do is
// "tessaly-cli: up to date".
std::string summaryLine(const RunSummary& summary, double seconds);

}  // namespace tessaly::cli
