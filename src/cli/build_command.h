// The build command: the atlas of each saved document made again with the settings it stores,
// the options of the command line taking their place for the run; several documents at once.
#pragma once

#include <ostream>
#include <string>

#include "cli/cli_args.h"
#include "cli/cli_report.h"

namespace tessaly::cli {

struct DocumentBuild {
  int status = kExitSuccess;
  std::string out;        // --check: the outputs that would change, one a line
  std::string err;        // the messages, each naming the document
  bool upToDate = false;  // the recorded outputs stand: nothing was built
  double seconds = 0;     // how long it took
};

// Builds one document (or with --check compares its outputs); with terminal, err ends with the
// line that sums the run up.
DocumentBuild buildOneDocument(const std::string& document, const CliOptions& options,
                               bool terminal);

// Builds every document of options.documents on a bounded pool of threads and prints their
// messages (and with --check the outputs that would change) document by document, in the order
// given. Gives the worst status: usage over failure over outputs that would change over success.
int runBuild(const CliOptions& options, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace tessaly::cli
