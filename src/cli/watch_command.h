// build --watch: the documents built, then built again whenever a document file or one of its
// sources changes, until the process is interrupted.
#pragma once

#include <ostream>

#include "cli/cli_args.h"

namespace tessaly::cli {

// Builds options.documents as runBuild does, then waits for changes of each document and of its
// sources (its sheet image, or its series folder and the files in it) and builds the documents
// they concern again once no change came for a settle time (200 ms), one line each. A build that
// fails (a source still being written does not decode) writes nothing and is tried again after
// the next change. Watches until an interrupt ends the process; gives a failure status only when
// the changes cannot be watched.
int runWatch(const CliOptions& options, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace tessaly::cli
