#include "files/same_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace tessaly {

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error) && !error) return true;
  // A relative path stays relative where none of it exists yet: made absolute first, both are
  // spelled alike.
  const auto spelled = [](const std::string& path) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
  };
  return spelled(a) == spelled(b);
}

void KnownFiles::add(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0)
    files_.emplace(std::pair(status.st_dev, status.st_ino), path);
}

std::optional<std::string> KnownFiles::find(const std::string& path) const {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  const auto found = files_.find(std::pair(status.st_dev, status.st_ino));
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

}  // namespace tessaly
