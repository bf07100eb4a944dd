#include "files/leftovers.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "files/staged_folder.h"

namespace tessaly {

namespace {

constexpr std::string_view kPrefix = ".tessaly-";
constexpr std::string_view kAside = ".aside.";
// The longest file name most Linux file systems take.
constexpr std::size_t kLongestName = 255;

// The process id in a name temporaryName gave, or 0.
pid_t ownerOf(std::string_view name) {
  if (!name.starts_with(kPrefix)) return 0;
  name.remove_prefix(kPrefix.size());
  long pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || end == name.data() || end == name.data() + name.size() ||
      *end != '-' || pid <= 0) {
    return 0;
  }
  return static_cast<pid_t>(pid);
}

bool processIsGone(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The target a name asideName gave carries, or "" for any other name.
std::string asideTarget(const std::string& name) {
  const std::size_t at = name.find(kAside);
  return at == std::string::npos ? std::string() : name.substr(at + kAside.size());
}

// Gives a file set aside back to its target when the target is missing: its owner died between
// setting it aside and putting the new file in place. True when it was given back.
bool giveBackAside(const std::filesystem::path& aside) {
  const std::string target = asideTarget(aside.filename().string());
  if (target.empty() || target == "." || target == "..") return false;
  struct stat status{};
  const std::filesystem::path targetPath = aside.parent_path() / target;
  if (::lstat(targetPath.c_str(), &status) == 0 || errno != ENOENT) return false;
  return std::rename(aside.c_str(), targetPath.c_str()) == 0;
}

}  // namespace

std::string temporaryName(const std::string& suffix) {
  static std::atomic<std::uint64_t> counter{std::random_device{}()};
  const std::uint64_t random = counter.fetch_add(0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
  char name[64];
  std::snprintf(name, sizeof name, ".tessaly-%ld-%016llx", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(random));
  return name + suffix;
}

std::string asideName(const std::string& target) {
  std::string name = temporaryName(std::string(kAside) + target);
  return name.size() <= kLongestName ? name : temporaryName(".old");
}

void removeLeftovers(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::directory_iterator it(directory.empty() ? std::string(".") : directory, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    const pid_t owner = ownerOf(name);
    if (owner == 0 || owner == ::getpid() || !processIsGone(owner)) continue;
    std::error_code ignored;
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      finishStagedMove(it->path().string());
    } else if (!giveBackAside(it->path())) {
      fs::remove_all(it->path(), ignored);  // a link is removed, never followed
    }
  }
}

}  // namespace tessaly
