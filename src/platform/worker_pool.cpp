#include "platform/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace zuvo::platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long a thread beyond the warm ones waits for work before it ends.
constexpr std::chrono::seconds kSpareIdle{10};

}  // namespace

struct WorkerPool::Impl {
  Impl(unsigned warm_count, unsigned max_count) : warm(warm_count), max(std::max(warm_count, max_count)) {}

  // With the lock held; the caller then wakes a worker.
  void enqueue(std::function<void()> task) {
    reap();
    queue.push_back(std::move(task));
    // Each queued task needs an idle thread of its own, or a new one.
    if (idle < queue.size() && running < max) {
      ++running;
      threads.emplace_back([this] { work(); });
    }
  }

  void work() {
    std::unique_lock lock(mutex);
    for (;;) {
      if (queue.empty()) {
        if (stopping) break;
        ++idle;
        bool woken = true;
        if (running > warm) {
          woken = work_ready.wait_for(lock, kSpareIdle, [this] { return !queue.empty() || stopping; });
        } else {
          work_ready.wait(lock, [this] { return !queue.empty() || stopping; });
        }
        --idle;
        if (!woken) break;  // a spare thread with nothing to do
        continue;
      }
      auto task = std::move(queue.front());
      queue.pop_front();
      ++busy;
      lock.unlock();
      task();
      task = nullptr;  // what the task holds goes before the thread waits again
      lock.lock();
      --busy;
      if (drained()) state_changed.notify_all();
    }
    --running;
    // An ended thread is joined by the next one started, or at destruction.
    finished.push_back(std::this_thread::get_id());
  }

  bool drained() const { return queue.empty() && timers.empty() && busy == 0; }

  void start_timer_thread() {
    if (timer_thread.joinable()) return;
    timer_thread = std::thread([this] {
      std::unique_lock lock(mutex);
      for (;;) {
        if (timers.empty()) {
          if (stopping) return;
          timer_changed.wait(lock);
          continue;
        }
        auto due = timers.begin();
        if (Clock::now() < due->first) {
          timer_changed.wait_until(lock, due->first);
          continue;
        }
        enqueue(std::move(due->second));
        timers.erase(due);
        work_ready.notify_one();
      }
    });
  }

  // Joins the threads that have ended; called with the lock held.
  void reap() {
    for (auto it = threads.begin(); it != threads.end();) {
      if (std::find(finished.begin(), finished.end(), it->get_id()) != finished.end()) {
        finished.erase(std::find(finished.begin(), finished.end(), it->get_id()));
        it->join();
        it = threads.erase(it);
      } else {
        ++it;
      }
    }
  }

  const unsigned warm;
  const unsigned max;
  std::mutex mutex;
  std::condition_variable work_ready;
  std::condition_variable timer_changed;
  std::condition_variable state_changed;
  std::deque<std::function<void()>> queue;
  std::multimap<Clock::time_point, std::function<void()>> timers;
  std::vector<std::thread> threads;
  std::vector<std::thread::id> finished;
  std::thread timer_thread;
  std::size_t idle = 0;
  std::size_t busy = 0;
  unsigned running = 0;
  bool stopping = false;
};

WorkerPool::WorkerPool(unsigned warm, unsigned max_threads) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  impl_ = std::make_unique<Impl>(warm ? warm : cores, max_threads ? max_threads : kDefaultMaxThreads);
}

WorkerPool::~WorkerPool() {
  std::unique_lock lock(impl_->mutex);
  // Queued tasks, pending timers and the tasks those start are all run first.
  impl_->state_changed.wait(lock, [this] { return impl_->drained(); });
  impl_->stopping = true;
  std::vector<std::thread> threads = std::move(impl_->threads);
  lock.unlock();
  impl_->timer_changed.notify_all();
  impl_->work_ready.notify_all();
  if (impl_->timer_thread.joinable()) impl_->timer_thread.join();
  for (auto& t : threads) t.join();
}

void WorkerPool::spawn(std::function<void()> task) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->enqueue(std::move(task));
  }
  impl_->work_ready.notify_one();
}

void WorkerPool::spawn_after(unsigned delay_ms, std::function<void()> task) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->start_timer_thread();
    impl_->timers.emplace(Clock::now() + std::chrono::milliseconds(delay_ms), std::move(task));
  }
  impl_->timer_changed.notify_all();
}

WorkerPool& shared_worker_pool() {
  // Never destroyed: tasks may still be running while the process exits.
  static auto* pool = new WorkerPool();
  return *pool;
}

}  // namespace zuvo::platform
