// The window program's command line: --help and --version, answered before any window opens, and
// the files to open once it is up.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

extern const char* const kWindowUsage;
extern const char* const kVersionLine;

struct WindowArguments {
  bool help = false;
  bool version = false;
  std::string unknownOption;       // the first option that is none of the above
  std::vector<std::string> paths;  // made absolute, so a document remembers where it lies
};

// Reads the arguments after the program name ("--" ends the options). The toolkit takes its own
// options out before these are read.
WindowArguments readWindowArguments(const std::vector<std::string>& args);

}  // namespace tessaly
