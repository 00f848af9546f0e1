// Somewhere to run work off the calling thread: the worker pool in the app,
// an inline or counting runner in tests.
#pragma once

#include <functional>

namespace zuvo::platform {

class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  virtual void spawn(std::function<void()> task) = 0;
};

}  // namespace zuvo::platform
