// The slice command: a sheet image cut into frames, each written as its own PNG file.
#pragma once

#include <ostream>

#include "cli/cli_args.h"

namespace tessaly::cli {

int runSlice(const CliOptions& options, std::ostream& err, bool showProgress);

}  // namespace tessaly::cli
