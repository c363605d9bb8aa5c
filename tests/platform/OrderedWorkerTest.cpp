// The one background worker of the converters: jobs are done in order, no
// more than its depth is in its hands, and the first failure comes back to
// the handing thread while the jobs after it are only taken back.
#include "platform/OrderedWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace lorvane::platform {
namespace {

TEST(OrderedWorker, DoesEveryJobInOrderAndGivesBackTheirRoom) {
  for (const std::size_t depth : {1u, 3u}) {
    SCOPED_TRACE(depth);
    std::vector<int> done;
    OrderedWorker<std::vector<int>> worker(
        [&](std::vector<int>& job) {
          done.insert(done.end(), job.begin(), job.end());
          job.clear();
        },
        depth);
    std::vector<int> job;
    std::size_t recycled = 0;
    for (int i = 0; i < 200; ++i) {
      job.reserve(16);
      job.push_back(i);
      worker.Hand(job);
      if (job.capacity() >= 16) ++recycled;
      EXPECT_TRUE(job.empty());
    }
    worker.Drain();
    ASSERT_EQ(done.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(done[static_cast<std::size_t>(i)], i);
    EXPECT_GT(recycled, 0u) << "a job done is handed back with its memory";
  }
}

// A hand-over past the depth waits for room: the memory held stays bounded
// however far the handing thread runs ahead.
TEST(OrderedWorker, HoldsNoMoreJobsThanItsDepth) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  OrderedWorker<int> worker([&](int&) { released.wait(); }, 3);
  std::atomic<int> handed{0};
  std::thread handing([&] {
    for (int i = 0; i < 10; ++i) {
      int job = i;
      worker.Hand(job);
      ++handed;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_LE(handed.load(), 3);
  release.set_value();
  handing.join();
  worker.Drain();
  EXPECT_EQ(handed.load(), 10);
}

TEST(OrderedWorker, HandsTheFirstFailureBackAndSkipsTheJobsAfterIt) {
  std::vector<int> done;
  OrderedWorker<int> worker(
      [&](int& job) {
        if (job == 5) throw std::runtime_error("job 5 failed");
        done.push_back(job);
      },
      2);
  bool thrown = false;
  try {
    for (int i = 0; i < 50; ++i) {
      int job = i;
      worker.Hand(job);
    }
    worker.Drain();
  } catch (const std::runtime_error& failure) {
    thrown = true;
    EXPECT_STREQ(failure.what(), "job 5 failed");
  }
  EXPECT_TRUE(thrown);
  EXPECT_THROW(worker.Drain(), std::runtime_error) << "the failure stays";
  EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(OrderedWorker, StartsNoThreadUntilAskedAndDropsPendingJobsWhenDestroyed) {
  std::atomic<int> done{0};
  {
    OrderedWorker<int> worker([&](int&) { ++done; }, 4);
    EXPECT_FALSE(worker.Started());
    worker.Drain();  // nothing handed over: returns at once
    int job = 1;
    worker.Hand(job);
    EXPECT_TRUE(worker.Started());
  }
  EXPECT_LE(done.load(), 1);
}

}  // namespace
}  // namespace lorvane::platform
