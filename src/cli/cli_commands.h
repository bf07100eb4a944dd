// Runs one tessaly-cli command line: parses it, prints help or usage errors, runs the command.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tessaly::cli {

// args excludes the program name. Returns the exit status: 0 success, 1 the command failed,
// 2 wrong usage (its one line, and where the help is). terminal tells that err is a terminal:
// progress lines while the command runs, and a summary line once it worked.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool terminal);

}  // namespace tessaly::cli
