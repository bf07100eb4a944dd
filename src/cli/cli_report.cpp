#include "cli/cli_report.h"

namespace tessaly::cli {

int reportFailure(std::ostream& errors, const std::string& text) {
  errors << "tessaly-cli: error: " << text << '\n';
  return kExitFailure;
}

}  // namespace tessaly::cli
