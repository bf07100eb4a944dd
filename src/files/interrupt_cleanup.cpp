#include "files/interrupt_cleanup.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

namespace tessaly {

namespace {

struct Registry {
  std::recursive_mutex mutex;
  std::vector<std::string> paths;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

sigset_t interruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

// A folder still being filled by other threads may gain a file between the listing and its
// removal, so the removal is tried again a few times.
void removeRegistered(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      std::error_code error;
      std::filesystem::remove_all(path, error);
      if (!error) break;
    }
  }
}

[[noreturn]] void waitForInterrupt() {
  const sigset_t signals = interruptSignals();
  int signal = SIGTERM;
  while (sigwait(&signals, &signal) != 0) {
  }
  {
    // Waits for a move into place to end; nothing new is registered after this.
    const auto hold = holdInterrupts();
    removeRegistered(registry().paths);
    registry().paths.clear();
    // Ends the process as the signal would have, so the caller sees how it ended.
    std::signal(signal, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    std::raise(signal);
  }
  std::_Exit(128 + signal);
}

}  // namespace

void cleanUpOnInterrupts() {
  const sigset_t signals = interruptSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    std::thread(waitForInterrupt).detach();
  } catch (const std::system_error&) {
    // Without the thread the signals end the process at once; the next run removes its litter.
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
  }
}

void removeOnInterrupt(const std::string& path) {
  const auto hold = holdInterrupts();
  registry().paths.push_back(path);
}

void keepOnInterrupt(const std::string& path) {
  const auto hold = holdInterrupts();
  std::vector<std::string>& paths = registry().paths;
  const auto found = std::find(paths.begin(), paths.end(), path);
  if (found != paths.end()) paths.erase(found);
}

std::unique_lock<std::recursive_mutex> holdInterrupts() {
  return std::unique_lock(registry().mutex);
}

}  // namespace tessaly
