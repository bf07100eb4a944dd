#include "cli/cli_report.h"

#include <filesystem>
#include <system_error>

namespace tessaly::cli {

int reportFailure(std::ostream& errors, const std::string& text) {
  errors << "tessaly-cli: error: " << text << '\n';
  return kExitFailure;
}

std::string unreadableImageText(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return "cannot open " + path + ": no such file";
  if (std::filesystem::is_directory(path, error)) return "cannot read " + path + ": a folder";
  return "cannot read " + path + ": not a PNG, JPEG or BMP image, or damaged";
}

}  // namespace tessaly::cli
