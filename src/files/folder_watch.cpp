/*
 * Turns inotify events on watched folders into the paths of changed files. watchFolders keeps
 * watches_, which pairs each watch descriptor with its folder key. readEvents uses those pairs to
 * name each event's file, and waitForChanges blocks until a first change arrives, then keeps
 * reading until settle passes with no event. The descriptor is non-blocking, so each read loop
 * ends once the queue is empty.
 */
#include "files/folder_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tessaly {

namespace {

// IN_ONLYDIR makes adding a watch fail for a path that is not a folder, so that path is left out.
constexpr std::uint32_t kChanges = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE |
                                   IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR;

// Whether fd has events within timeout (negative: waits for them); false on a poll failure
// other than an interruption.
bool eventsWithin(int fd, int timeoutMs) {
  pollfd waiting{fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&waiting, 1, timeoutMs);
    // 0 means the timeout ran out with no events.
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return false;
  }
}

}  // namespace

std::string watchedFolderKey(const std::string& folder) {
  std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
  // "a/./b/" normalises to "a/b/", whose filename is empty; its parent_path gives "a/b". An empty
  // path ends as ".".
  if (!path.empty() && !path.has_filename()) path = path.parent_path();
  const std::string key = path.string();
  return key.empty() ? "." : key;
}

std::string watchedFileKey(const std::string& path) {
  const std::filesystem::path file(path);
  // For "pic.png" the parent is empty, so the key is "./pic.png".
  return watchedFolderKey(file.parent_path().string()) + "/" + file.filename().string();
}

FolderWatch::FolderWatch() : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
  if (fd_ < 0) failure_ = std::strerror(errno);
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

void FolderWatch::watchFolders(const std::set<std::string>& folders) {
  if (fd_ < 0) return;
  // A descriptor names a folder (its inode) as long as it is watched: the same folder added
  // again gives the same one back.
  std::set<std::pair<int, std::string>> now;
  for (const std::string& folder : folders) {
    const int wd = ::inotify_add_watch(fd_, folder.c_str(), kChanges);
    if (wd >= 0) now.insert({wd, folder});
  }
  // A descriptor that no folder in the new set returned is removed. One returned again keeps its
  // watch.
  for (const auto& [wd, folder] : watches_) {
    bool kept = false;
    for (const auto& entry : now)
      kept = kept || entry.first == wd;
    if (!kept) ::inotify_rm_watch(fd_, wd);
  }
  watches_ = std::move(now);
}

void FolderWatch::readEvents(FolderChanges& changes) {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t length = ::read(fd_, buffer, sizeof buffer);
    if (length <= 0) return;  // EAGAIN: all read
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Each record is the fixed header followed by len bytes of padded name, so this steps to the
      // next record.
      at += ssize_t(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_Q_OVERFLOW) != 0) changes.overflowed = true;
      // Events on a watched folder itself, and the overflow event, carry no name and add no path.
      if (event->len == 0) continue;
      for (const auto& [wd, folder] : watches_) {
        if (wd == event->wd) changes.paths.insert(folder + "/" + event->name);
      }
    }
  }
}

FolderChanges FolderWatch::waitForChanges(std::chrono::milliseconds settle) {
  FolderChanges changes;
  if (fd_ < 0) return changes;
  // Waits with no timeout; a poll failure returns whatever was gathered, possibly nothing.
  while (changes.paths.empty() && !changes.overflowed) {
    if (!eventsWithin(fd_, -1)) return changes;
    readEvents(changes);
  }
  // Every event within settle restarts the wait, so a steady stream of writes keeps this call from
  // returning.
  while (eventsWithin(fd_, int(settle.count())))
    readEvents(changes);
  return changes;
}

}  // namespace tessaly
