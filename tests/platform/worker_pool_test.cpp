// The worker pool: a task never waits behind tasks that are blocked, however
// many there are, and timers hold no thread.
#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <thread>
#include <vector>

namespace zuvo::platform {
namespace {

using namespace std::chrono_literals;

TEST(WorkerPoolTest, ATaskRunsWhileEveryWarmThreadIsBlocked) {
  for (const unsigned warm : {1u, 2u, 4u}) {
    WorkerPool pool(warm);
    std::latch release(1);
    const unsigned blocked = 2 * warm;
    std::atomic<unsigned> started{0};
    for (unsigned i = 0; i < blocked; ++i) {
      pool.spawn([&] {
        ++started;
        release.wait();
      });
    }
    std::promise<void> ran;
    pool.spawn([&] { ran.set_value(); });
    // Bounded only so that a fault fails rather than hangs the run.
    const bool answered = ran.get_future().wait_for(30s) == std::future_status::ready;
    EXPECT_TRUE(answered) << warm << " warm threads";
    EXPECT_EQ(started.load(), blocked) << "every blocked task started";
    release.count_down();
  }
}

TEST(WorkerPoolTest, PastItsMostThreadsTasksQueueAndAllRun) {
  WorkerPool pool(1, 2);
  std::latch release(1);
  std::atomic<unsigned> running{0};
  std::atomic<unsigned> most{0};
  std::atomic<unsigned> done{0};
  for (int i = 0; i < 6; ++i) {
    pool.spawn([&] {
      const unsigned now = ++running;
      unsigned seen = most.load();
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      release.wait();
      --running;
      ++done;
    });
  }
  release.count_down();
  while (done.load() < 6) std::this_thread::yield();
  EXPECT_LE(most.load(), 2u);
}

TEST(WorkerPoolTest, TimersHoldNoThreadAndRunBeforeThePoolIsGone) {
  std::atomic<int> fired{0};
  std::promise<void> ran;
  {
    WorkerPool pool(1, 1);
    std::latch release(1);
    // The one thread stays busy; the timer's own wait needs none of it.
    pool.spawn_after(1, [&] { ++fired; });
    pool.spawn_after(50, [&] {
      ++fired;
      pool.spawn([&] { ++fired; });  // work a timer starts is run too
    });
    pool.spawn([&] {
      release.wait();
      ran.set_value();
    });
    release.count_down();
  }
  ran.get_future().get();
  EXPECT_EQ(fired.load(), 3);
}

TEST(WorkerPoolTest, SpareThreadsComeAndGoWithoutLosingTasks) {
  WorkerPool pool(1);
  std::atomic<int> done{0};
  constexpr int kRounds = 20;
  constexpr int kPerRound = 16;
  for (int round = 0; round < kRounds; ++round) {
    std::latch all(kPerRound);
    for (int i = 0; i < kPerRound; ++i) {
      pool.spawn([&] {
        all.count_down();
        all.wait();  // every task of the round runs at once
        ++done;
      });
    }
    while (done.load() < (round + 1) * kPerRound) std::this_thread::yield();
  }
  EXPECT_EQ(done.load(), kRounds * kPerRound);
}

}  // namespace
}  // namespace zuvo::platform
