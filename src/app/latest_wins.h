// Work done on a thread of its own where only the latest request matters: a request made while
// another waits replaces it, and the answer of a request is kept only until a newer one is made.
// The atlas dialog tells what its settings would give this way, so the window never waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tessaly {

class LatestWins {
 public:
  LatestWins();
  // Waits for the work running, if any; work waiting is dropped.
  ~LatestWins();
  LatestWins(const LatestWins&) = delete;
  LatestWins& operator=(const LatestWins&) = delete;

  // Runs work once the thread is free, in place of any work still waiting to start.
  void request(std::function<std::string()> work);
  // The answer of the latest request once it is done (once only); nothing before, and nothing
  // for an earlier request finished after a later one was made.
  std::optional<std::string> takeAnswer();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::function<std::string()> waiting_;
  std::uint64_t requested_ = 0;  // the number of the latest request
  std::optional<std::string> answer_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tessaly
