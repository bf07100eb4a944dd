/*
 * Runs requested string-producing work on one background thread, with a single slot for the work
 * waiting to start and a request counter that throws away the answers of superseded requests.
 */
#include "app/latest_wins.h"

#include <new>
#include <utility>

namespace tessaly {

LatestWins::LatestWins() : thread_([this] { run(); }) {}

LatestWins::~LatestWins() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_ = nullptr;
  }
  wake_.notify_all();
  thread_.join();
}

void LatestWins::request(std::function<std::string()> work) {
  {
    const std::lock_guard lock(mutex_);
    waiting_ = std::move(work);
    ++requested_;
    // A new request clears any earlier answer not yet taken.
    answer_.reset();
  }
  wake_.notify_all();
}

std::optional<std::string> LatestWins::takeAnswer() {
  const std::lock_guard lock(mutex_);
  return std::exchange(answer_, std::nullopt);
}

void LatestWins::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || waiting_; });
    if (stopping_) return;
    // The work runs with the lock released, so request and takeAnswer do not wait for it; the
    // request number taken here is checked afterwards, so the answer of a request overtaken in the
    // meantime is dropped.
    const std::function<std::string()> work = std::exchange(waiting_, nullptr);
    const std::uint64_t number = requested_;
    lock.unlock();
    std::string answer;
    try {
      answer = work();
    } catch (const std::bad_alloc&) {
      answer = "not enough memory to tell";
    }
    lock.lock();
    if (number == requested_) answer_ = std::move(answer);
  }
}

}  // namespace tessaly
