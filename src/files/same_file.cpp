#include "files/same_file.h"

#include <filesystem>
#include <system_error>

namespace tessaly {

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error) && !error) return true;
  const auto spelled = [](const std::string& path) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(path, ignored);
  };
  return spelled(a) == spelled(b);
}

}  // namespace tessaly
