// The pack and export commands: frames in (an image folder or a saved document), the laid-out
// sheet out as PNG, with atlas data when asked for.
#pragma once

#include <ostream>

#include "cli/cli_args.h"

namespace tessaly::cli {

int runPack(const CliOptions& options, std::ostream& err, bool showProgress);
int runExport(const CliOptions& options, std::ostream& err, bool showProgress);

}  // namespace tessaly::cli
