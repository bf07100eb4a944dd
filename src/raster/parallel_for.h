// Running independent jobs on all cores: the calling thread and up to kMaxWorkers - 1 more.
#pragma once

#include <cstddef>
#include <functional>

namespace tessaly {

inline constexpr int kMaxWorkers = 8;

// The threads work may use: the processor count, 1 to kMaxWorkers.
int workerCount();

// Runs job(0) .. job(count - 1), each once, on up to `workers` threads (the caller's among them),
// and returns when all are done. A thread that cannot be started leaves its share to the others.
// An exception thrown by a job is thrown again here once every thread has stopped.
void parallelFor(std::size_t count, int workers, const std::function<void(std::size_t)>& job);

}  // namespace tessaly
