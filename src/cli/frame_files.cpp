#include "cli/frame_files.h"

#include <charconv>
#include <system_error>

#include "atlas/atlas.h"

namespace tessaly::cli {

namespace {

// The frame index of a name frameFileName gives, or -1.
int frameIndexOf(const std::string& name) {
  if (!name.starts_with("frame_") || !name.ends_with(".png")) return -1;
  const std::string digits = name.substr(6, name.size() - 10);
  int index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (error != std::errc() || end != digits.data() + digits.size() || index < 0) return -1;
  return frameFileName(index) == name ? index : -1;
}

}  // namespace

std::vector<std::string> frameFilesIn(const std::filesystem::path& dir, int first) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(dir, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (frameIndexOf(name) >= first) names.push_back(name);
  }
  return names;
}

}  // namespace tessaly::cli
