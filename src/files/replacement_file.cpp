#include "files/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace tessaly {

namespace {

constexpr int kTemporaryNameAttempts = 100;

// Where a save of path lands, and the permission bits of the file it replaces (none for a new
// file). None when path names something that is not a regular file, or a file that may not be
// written.
struct SaveTarget {
  std::string path;
  std::optional<mode_t> existingMode;
};

std::optional<SaveTarget> saveTargetOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) return std::nullopt;
    return SaveTarget{path, std::nullopt};
  }
  if (!S_ISREG(status.st_mode) || ::access(path.c_str(), W_OK) != 0) return std::nullopt;
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(path, error);
  if (error) return std::nullopt;
  return SaveTarget{resolved.string(), status.st_mode & 07777};
}

// A new file with a name of its own in the directory of target, so that the final rename stays
// within one file system; -1 on failure. Left-overs of an earlier process are stepped over.
int createTemporaryBeside(const std::string& target, std::string& temporaryPath) {
  std::filesystem::path directory = std::filesystem::path(target).parent_path();
  if (directory.empty()) directory = ".";
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    char name[48];
    std::snprintf(name, sizeof name, ".tessaly-%ld-%d.tmp", static_cast<long>(::getpid()), attempt);
    temporaryPath = (directory / name).string();
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  temporaryPath.clear();
  return -1;
}

}  // namespace

ReplacementFile::~ReplacementFile() {
  abandon();
}

bool ReplacementFile::begin(const std::string& path) {
  abandon();
  const std::optional<SaveTarget> target = saveTargetOf(path);
  if (!target) return false;
  const int fd = createTemporaryBeside(target->path, temporaryPath_);
  if (fd < 0) return false;
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    ::close(fd);
    abandon();
    return false;
  }
  // A new file gets 0666 less the umask; a replaced one keeps its permissions.
  if (target->existingMode && ::fchmod(fd, *target->existingMode) != 0) {
    abandon();
    return false;
  }
  targetPath_ = target->path;
  return true;
}

bool ReplacementFile::commit() {
  if (stream_ == nullptr) return false;
  bool saved = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
  saved = ::fsync(::fileno(stream_)) == 0 && saved;
  saved = std::fclose(stream_) == 0 && saved;
  stream_ = nullptr;
  saved = saved && std::rename(temporaryPath_.c_str(), targetPath_.c_str()) == 0;
  if (saved) temporaryPath_.clear();
  abandon();
  return saved;
}

void ReplacementFile::abandon() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
  targetPath_.clear();
}

}  // namespace tessaly
