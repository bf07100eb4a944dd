/*
 * Checks that parallelFor runs jobs 0 to count - 1 once each on the given number of workers, and
 * that an exception thrown by a job comes out of the call.
 */
#include "raster/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace tessaly {
namespace {

TEST(ParallelFor, RunsEveryJobOnceOnAnyNumberOfThreads) {
  for (const int workers : {1, 2, 8}) {
    std::vector<std::atomic<int>> runs(1000);
    // Each job bumps its own atomic counter, so a job run twice or skipped shows as a count other
    // than 1.
    parallelFor(runs.size(), workers, [&](std::size_t i) { ++runs[i]; });
    for (std::size_t i = 0; i < runs.size(); ++i)
      ASSERT_EQ(runs[i], 1) << workers << " " << i;
  }
  // With zero jobs the body must never be called.
  parallelFor(0, 4, [](std::size_t) { FAIL() << "no job to run"; });
}

TEST(ParallelFor, AJobsExceptionReachesTheCaller) {
  std::atomic<int> ran{0};
  EXPECT_THROW(parallelFor(100, 4,
                           [&](std::size_t i) {
                             ++ran;
                             if (i == 10) throw std::runtime_error("job 10");
                           }),
               std::runtime_error);
  // With four workers other jobs may run alongside job 10, but at least 11 must have run, as when
  // jobs 0 to 9 are handed out before it.
  EXPECT_GE(ran.load(), 11);
  // One thread takes the jobs in order and stops handing them out at the failure.
  ran = 0;
  EXPECT_THROW(parallelFor(100, 1,
                           [&](std::size_t i) {
                             ++ran;
                             if (i == 10) throw std::runtime_error("job 10");
                           }),
               std::runtime_error);
  EXPECT_EQ(ran.load(), 11);
}

}  // namespace
}  // namespace tessaly
