// The pack and export commands: frames in (an image folder or a saved document), the laid-out
// sheet out as PNG, with atlas data when asked for.
#pragma once

#include <ostream>

#include "cli/cli_args.h"
#include "cli/run_summary.h"

namespace tessaly::cli {

// Each fills summary with what it wrote when it succeeds.
int runPack(const CliOptions& options, std::ostream& err, bool showProgress, RunSummary& summary);
int runExport(const CliOptions& options, std::ostream& err, bool showProgress, RunSummary& summary);

}  // namespace tessaly::cli
