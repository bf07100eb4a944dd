#include "cli/cli_report.h"

#include <filesystem>
#include <system_error>

namespace tessaly::cli {

int reportFailure(std::ostream& errors, const std::string& text) {
  errors << "tessaly-cli: error: " << text << '\n';
  return kExitFailure;
}

std::string cannotWrite(const std::string& path, const std::string& cause) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, error)) {
    return "cannot write " + path + ": no such folder " + parent.string();
  }
  return "cannot write " + path + (cause.empty() ? std::string() : ": " + cause);
}

int reportUsage(std::ostream& errors, const std::string& text, const std::string& helpCommand) {
  errors << "tessaly-cli: " << text << "\nTry '" << helpCommand << "'.\n";
  return kExitUsage;
}

}  // namespace tessaly::cli
