#include "files/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "files/folder_lock.h"
#include "files/interrupt_cleanup.h"
#include "files/leftovers.h"
#include "files/placement_calls.h"

namespace tessaly {

namespace {

constexpr int kTemporaryNameAttempts = 100;
constexpr int kLinkHops = 40;

// Where a save of path lands, and the permission bits of the file it replaces (none for a new
// file). None, with errno set, when path names something that is not a regular file, or a file
// that may not be written.
struct SaveTarget {
  std::string path;
  std::optional<mode_t> existingMode;
};

// The file a followed path names when it does not exist yet: the path itself, or where the chain
// of symbolic links it names ends (a relative target read from its link's folder). None, with
// errno set, when a link cannot be read or the chain does not end.
std::optional<std::string> fileToMake(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path file(path);
  std::error_code error;
  // As many links as the system follows in one path; more is a loop made since the stat.
  for (int hop = 0; hop <= kLinkHops; ++hop) {
    if (!fs::is_symlink(fs::symlink_status(file, error))) return file.string();
    const fs::path target = fs::read_symlink(file, error);
    if (error) {
      errno = error.value();
      return std::nullopt;
    }
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  errno = ELOOP;
  return std::nullopt;
}

std::optional<SaveTarget> saveTargetOf(const std::string& path, LinkRule links) {
  if (path.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  struct stat status {};
  const int found =
      links == LinkRule::Follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
  if (found != 0) {
    if (errno != ENOENT) return std::nullopt;
    // A followed link to a file not made yet has it made where the link points, so the link
    // stays; its folder must exist, as for any new file.
    if (links == LinkRule::Follow) {
      const std::optional<std::string> file = fileToMake(path);
      if (!file) return std::nullopt;
      return SaveTarget{*file, std::nullopt};
    }
    return SaveTarget{path, std::nullopt};
  }
  if (S_ISLNK(status.st_mode)) return SaveTarget{path, std::nullopt};  // replaced, not followed
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    errno = EINVAL;
    return std::nullopt;
  }
  if (::access(path.c_str(), W_OK) != 0) return std::nullopt;
  std::string resolved = path;
  if (links == LinkRule::Follow) {
    std::error_code error;
    resolved = std::filesystem::canonical(path, error).string();
    if (error) {
      errno = error.value();
      return std::nullopt;
    }
  }
  return SaveTarget{resolved, status.st_mode & 07777};
}

// A new file with a random name of its own in directory; -1 (errno set) on failure.
int createNamedTemporary(const std::string& directory, std::string& path) {
  // Made and registered under one hold, so an interrupt finds the name registered or not made.
  const auto hold = holdInterrupts();
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    path = (std::filesystem::path(directory) / temporaryName(".tmp")).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      removeOnInterrupt(path);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  path.clear();
  return -1;
}

}  // namespace

ReplacementFile::~ReplacementFile() {
  abandon();
}

bool ReplacementFile::fail() {
  failure_ = std::strerror(errno);
  abandon();
  return false;
}

bool ReplacementFile::begin(const std::string& path, LinkRule links) {
  abandon();
  failure_.clear();
  earlierKeptAs_.clear();
  const std::optional<SaveTarget> target = saveTargetOf(path, links);
  if (!target) return fail();
  targetPath_ = target->path;
  directory_ = folderOf(targetPath_);

  // An unnamed file vanishes with the process however it ends; it gets a name only to be put
  // in place.
  int fd = ::open(directory_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  unnamed_ = fd >= 0;
  if (!unnamed_) fd = createNamedTemporary(directory_, temporaryPath_);
  if (fd < 0) return fail();
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    ::close(fd);
    return fail();
  }
  // A new file gets 0666 less the umask; a replaced one keeps its permissions.
  if (target->existingMode && ::fchmod(fd, *target->existingMode) != 0) return fail();
  return true;
}

bool ReplacementFile::finish() {
  if (stream_ == nullptr) return false;
  if (finished_) return true;
  if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) {
    if (errno == 0) errno = EIO;
    return fail();
  }
  if (::fsync(::fileno(stream_)) != 0) return fail();
  finished_ = true;
  return true;
}

bool ReplacementFile::nameTemporary() {
  if (!unnamed_) return true;
  const std::string fdPath = "/proc/self/fd/" + std::to_string(::fileno(stream_));
  // Linked and registered under one hold, so an interrupt finds the name registered or not made.
  const auto hold = holdInterrupts();
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporaryPath_ = (std::filesystem::path(directory_) / temporaryName(".tmp")).string();
    if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, temporaryPath_.c_str(), AT_SYMLINK_FOLLOW) ==
        0) {
      removeOnInterrupt(temporaryPath_);
      unnamed_ = false;
      return true;
    }
    if (errno != EEXIST) break;
  }
  temporaryPath_.clear();
  return false;
}

bool ReplacementFile::placeNamed() {
  if (placementCalls().rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) return false;
  keepOnInterrupt(temporaryPath_);
  temporaryPath_.clear();
  return true;
}

bool ReplacementFile::commit() {
  if (!finish()) return false;
  const auto hold = holdInterrupts();
  if (!nameTemporary() || !placeNamed()) return fail();
  syncFolder(directory_);
  abandon();
  return true;
}

bool ReplacementFile::commitTogether(const std::vector<ReplacementFile*>& files,
                                     const std::vector<std::string>& stale) {
  for (ReplacementFile* file : files) {
    if (!file->finish() || !file->nameTemporary()) {
      if (file->failure_.empty()) file->fail();
      for (ReplacementFile* other : files)
        other->abandon();
      return false;
    }
  }
  const auto hold = holdInterrupts();
  std::vector<Placement> placements;
  for (ReplacementFile* file : files)
    placements.push_back(keepEarlier(*file));
  bool placedAll = true;
  for (Placement& placement : placements) {
    if (!placeKeepingEarlier(placement)) {
      // Said now, while errno holds the cause; the file is abandoned once its target is back.
      placement.file->failure_ = std::strerror(errno);
      placedAll = false;
      break;
    }
  }
  if (placedAll) {
    for (const std::string& path : stale)
      ::unlink(path.c_str());
  }
  for (Placement& placement : placements) {
    if (!placedAll && placement.moved) {
      giveBackEarlier(placement);
    } else if (placement.earlier != Earlier::None) {
      ::unlink(placement.kept.c_str());
    }
    syncFolder(placement.file->directory_);
    placement.file->abandon();
  }
  return placedAll;
}

ReplacementFile::Placement ReplacementFile::keepEarlier(ReplacementFile& file) {
  Placement placement;
  placement.file = &file;
  const std::filesystem::path directory(file.directory_);
  placement.kept = (directory / temporaryName(".old")).string();
  if (placementCalls().link(file.targetPath_.c_str(), placement.kept.c_str()) == 0) {
    placement.earlier = Earlier::Linked;
  } else if (struct stat status{};
             ::lstat(file.targetPath_.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
    // No hard links here: the earlier file is renamed aside instead, just before the new one
    // takes its place, under a name that carries the target's so that the next run can give it
    // back if this one is killed in between. (A folder that took the target's place is left
    // where it is: putting the new file there fails.)
    const std::string target = std::filesystem::path(file.targetPath_).filename().string();
    placement.kept = (directory / asideName(target)).string();
    placement.earlier = Earlier::Aside;
  }
  return placement;
}

bool ReplacementFile::placeKeepingEarlier(Placement& placement) {
  ReplacementFile& file = *placement.file;
  if (placement.earlier == Earlier::Aside) {
    if (placementCalls().rename(file.targetPath_.c_str(), placement.kept.c_str()) != 0) {
      placement.earlier = Earlier::None;  // the target stays as it was
      return false;
    }
    placement.moved = true;
  }
  if (!file.placeNamed()) return false;
  placement.moved = true;
  return true;
}

void ReplacementFile::giveBackEarlier(Placement& placement) {
  ReplacementFile& file = *placement.file;
  if (placement.earlier == Earlier::None) {
    ::unlink(file.targetPath_.c_str());  // a new file where there was none
  } else if (placementCalls().rename(placement.kept.c_str(), file.targetPath_.c_str()) != 0) {
    // Kept where it is, and said where: removing it would lose the earlier file.
    file.earlierKeptAs_ = placement.kept;
  }
}

void ReplacementFile::abandon() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  finished_ = false;
  unnamed_ = false;
  if (!temporaryPath_.empty()) {
    ::unlink(temporaryPath_.c_str());
    keepOnInterrupt(temporaryPath_);
  }
  temporaryPath_.clear();
  targetPath_.clear();
  directory_.clear();
}

bool saveReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write,
                   std::string* failure) {
  ReplacementFile file;
  if (!file.begin(path)) {
    if (failure != nullptr) *failure = file.failure();
    return false;
  }
  errno = 0;
  if (!write(file.stream())) {
    if (failure != nullptr && errno != 0) *failure = std::strerror(errno);
    return false;
  }
  if (!file.commit()) {
    if (failure != nullptr) *failure = file.failure();
    return false;
  }
  return true;
}

}  // namespace tessaly
