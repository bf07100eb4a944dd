// The slice command: a sheet image cut into frames, each written as its own PNG file.
#pragma once

#include <ostream>

#include "cli/cli_args.h"
#include "cli/run_summary.h"

namespace tessaly::cli {

// Fills summary with the frames cut from the sheet when it succeeds.
int runSlice(const CliOptions& options, std::ostream& err, bool showProgress, RunSummary& summary);

}  // namespace tessaly::cli
