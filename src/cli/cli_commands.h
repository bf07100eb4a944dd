// Runs one tessaly-cli command line: parses it, prints help or usage errors, runs the command.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tessaly::cli {

// args excludes the program name. Returns the exit status: 0 success, 1 the command failed,
// 2 wrong usage. showProgress asks for progress lines on err.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool showProgress);

}  // namespace tessaly::cli
