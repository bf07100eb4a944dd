// The animate command: a saved document's animation written as an animated GIF or WebP.
#pragma once

#include <ostream>

#include "cli/cli_args.h"
#include "cli/run_summary.h"

namespace tessaly::cli {

// Fills summary with the frames played when it succeeds.
int runAnimate(const CliOptions& options, std::ostream& err, bool showProgress,
               RunSummary& summary);

}  // namespace tessaly::cli
