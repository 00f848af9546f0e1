#include "platform/worker_pool.h"

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>

#include <thread>

namespace zuvo::platform {

struct WorkerPool::Impl {
  explicit Impl(unsigned threads) : pool(threads) {}
  asio::thread_pool pool;
};

WorkerPool::WorkerPool(unsigned threads)
    : impl_(std::make_unique<Impl>(threads ? threads : std::max(1u, std::thread::hardware_concurrency()))) {}

WorkerPool::~WorkerPool() { impl_->pool.join(); }

void WorkerPool::spawn(std::function<void()> task) { asio::post(impl_->pool, std::move(task)); }

void WorkerPool::spawn_after(unsigned delay_ms, std::function<void()> task) {
  auto timer = std::make_shared<asio::steady_timer>(impl_->pool, std::chrono::milliseconds(delay_ms));
  timer->async_wait([timer, task = std::move(task)](const std::error_code&) { task(); });
}

WorkerPool& shared_worker_pool() {
  // Never destroyed: tasks may still be running while the process exits.
  static auto* pool = new WorkerPool();
  return *pool;
}

}  // namespace zuvo::platform
