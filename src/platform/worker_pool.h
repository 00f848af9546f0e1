// The process-wide worker pool on which asynchronous commands and scheme
// requests run. Created on first use; its threads live until exit.
//
// A task never waits for another to finish: a request blocked on the network
// holds its thread for up to its time-out, so when every thread is busy the
// pool starts one more rather than queueing the task behind it. Threads
// beyond the warm ones end after a while without work.
#pragma once

#include "platform/task_runner.h"

#include <functional>
#include <memory>

namespace zuvo::platform {

class WorkerPool final : public TaskRunner {
 public:
  // Ample for every request the page can have waiting at once; past it tasks queue.
  static constexpr unsigned kDefaultMaxThreads = 512;

  // `warm`: threads kept while idle (0: one per core). `max_threads`: the
  // most that run at once (0: kDefaultMaxThreads, never fewer than `warm`).
  explicit WorkerPool(unsigned warm = 0, unsigned max_threads = 0);
  // Runs what was handed in (timers included), then joins the threads.
  ~WorkerPool() override;
  void spawn(std::function<void()> task) override;
  // Runs `task` after `delay_ms` on a worker; no thread is held meanwhile.
  void spawn_after(unsigned delay_ms, std::function<void()> task);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

WorkerPool& shared_worker_pool();

}  // namespace zuvo::platform
