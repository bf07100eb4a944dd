// The build command: the atlas of each saved document made again with the settings it stores,
// the options of the command line taking their place for the run; several documents at once.
#pragma once

#include <ostream>

#include "cli/cli_args.h"

namespace tessaly::cli {

// Builds every document of options.documents on a bounded pool of threads and prints their
// messages (and with --check the outputs that would change) document by document, in the order
// given. Gives the worst status: usage over failure over outputs that would change over success.
int runBuild(const CliOptions& options, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace tessaly::cli
