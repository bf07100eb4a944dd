#include "files/staged_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "files/folder_lock.h"
#include "files/interrupt_cleanup.h"
#include "files/leftovers.h"
#include "files/whole_file.h"

namespace tessaly {

namespace {

namespace fs = std::filesystem;

// The staged names never start with a dot, so the journal cannot be one of them.
constexpr const char* kJournalName = ".journal";
constexpr const char* kJournalHeading = "tessaly staged move";

// A name that stays inside the folder it is joined to.
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Waits until every file of the staging folder is on the disk; the first that is not, errno set.
std::optional<std::string> syncStagedFiles(const std::string& staging) {
  std::error_code error;
  for (fs::directory_iterator it(staging, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    const std::string path = it->path().string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fdatasync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) return path;
  }
  if (error) {
    errno = error.value();
    return staging;
  }
  return std::nullopt;
}

bool writeJournal(const std::string& staging, const std::vector<std::string>& stale) {
  const std::string path = (fs::path(staging) / kJournalName).string();
  std::FILE* file = std::fopen(path.c_str(), "wx");
  if (file == nullptr) return false;
  bool written = std::fprintf(file, "%s\n", kJournalHeading) > 0;
  for (const std::string& name : stale)
    written = written && std::fprintf(file, "%s\n", name.c_str()) > 0;
  written = written && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  written = std::fclose(file) == 0 && written;
  syncFolder(staging);
  return written;
}

// A journal lists one name per line after its heading; no folder of frames needs one this large.
constexpr std::uintmax_t kLargestJournal = std::uintmax_t{16} << 20;

// The stale names a journal lists, or nothing when it is missing or not a journal. A journal
// whose reading fails says the move began without saying what is stale: the move is finished and
// nothing is removed.
std::optional<std::vector<std::string>> readJournal(const std::string& staging) {
  FileReadFailure failure;
  const auto bytes =
      readWholeFile((fs::path(staging) / kJournalName).string(), kLargestJournal, failure);
  if (failure.kind == FileReadFailure::Kind::ReadFailed) return std::vector<std::string>{};
  if (!bytes) return std::nullopt;
  std::istringstream lines(std::string(bytes->begin(), bytes->end()));
  std::string line;
  if (!std::getline(lines, line) || line != kJournalHeading) return std::nullopt;
  std::vector<std::string> stale;
  while (std::getline(lines, line)) {
    if (isPlainName(line)) stale.push_back(line);
  }
  return stale;
}

// Moves the staged files into folder, then removes the stale names. The names moved are those
// the staging folder holds, so a second pass after a kill moves what the first one left.
std::optional<std::string> moveStaged(const std::string& staging, const std::string& folder,
                                      const std::vector<std::string>& stale) {
  std::error_code error;
  std::vector<std::string> names;
  for (fs::directory_iterator it(staging, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name != kJournalName) names.push_back(name);
  }
  if (error) {
    errno = error.value();
    return staging;
  }
  for (const std::string& name : names) {
    const std::string target = (fs::path(folder) / name).string();
    if (std::rename((fs::path(staging) / name).c_str(), target.c_str()) != 0) return target;
  }
  for (const std::string& name : stale)
    ::unlink((fs::path(folder) / name).c_str());
  syncFolder(folder);
  return std::nullopt;
}

}  // namespace

StagedFolder::~StagedFolder() {
  if (staging_.empty()) return;
  std::error_code ignored;
  fs::remove_all(staging_, ignored);
  keepOnInterrupt(staging_);
}

bool StagedFolder::begin(const std::string& folder) {
  folder_ = folder;
  const std::string staging = (fs::path(folder) / temporaryName("")).string();
  // Made and registered under one hold, so an interrupt finds it registered or not made.
  const auto hold = holdInterrupts();
  if (::mkdir(staging.c_str(), 0700) != 0) return false;
  staging_ = staging;
  removeOnInterrupt(staging_);
  return true;
}

std::optional<std::string> StagedFolder::commit(const std::vector<std::string>& stale) {
  // Every file is on the disk before the journal says the move may be finished.
  if (auto unsynced = syncStagedFiles(staging_)) return unsynced;
  // An interrupt waits for the move to end, so it never stops half-way.
  const auto hold = holdInterrupts();
  if (!writeJournal(staging_, stale)) return (fs::path(staging_) / kJournalName).string();
  return moveStaged(staging_, folder_, stale);
}

void finishStagedMove(const std::string& staging) {
  struct stat status {};
  if (::lstat(staging.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
      status.st_uid == ::geteuid()) {
    if (const auto stale = readJournal(staging)) {
      moveStaged(staging, fs::path(staging).parent_path().string(), *stale);
    }
  }
  std::error_code ignored;
  fs::remove_all(staging, ignored);
}

}  // namespace tessaly
