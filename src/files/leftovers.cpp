#include "files/leftovers.h"

#include <signal.h>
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

}  // namespace

std::string temporaryName(const std::string& suffix) {
  static std::atomic<std::uint64_t> counter{std::random_device{}()};
  const std::uint64_t random = counter.fetch_add(0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
  char name[64];
  std::snprintf(name, sizeof name, ".tessaly-%ld-%016llx", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(random));
  return name + suffix;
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
    } else {
      fs::remove_all(it->path(), ignored);  // a link is removed, never followed
    }
  }
}

}  // namespace tessaly
