#include "files/program_paths.h"

#include <filesystem>
#include <system_error>

namespace tessaly {

std::string workingDirectoryWithSeparator() {
  std::error_code error;
  std::string directory = std::filesystem::current_path(error).string();
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

std::string defaultShadowPath() {
  return workingDirectoryWithSeparator() + "data/shado1.png";
}

std::string centreMarkerPath() {
  return "data/cross1.png";
}

}  // namespace tessaly
