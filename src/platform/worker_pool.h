// The process-wide worker pool on which asynchronous commands and scheme
// requests run. Created on first use; its threads live until exit.
#pragma once

#include "platform/task_runner.h"

#include <functional>
#include <memory>

namespace zuvo::platform {

class WorkerPool final : public TaskRunner {
 public:
  explicit WorkerPool(unsigned threads = 0);  // 0: one per core
  ~WorkerPool() override;
  void spawn(std::function<void()> task) override;
  // Runs `task` after `delay_ms` on a worker.
  void spawn_after(unsigned delay_ms, std::function<void()> task);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

WorkerPool& shared_worker_pool();

}  // namespace zuvo::platform
