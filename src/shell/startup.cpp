/*
 * Builds the application context on a thread of its own and hands it back to the caller, or ends
 * the process. The job record on the caller's stack carries the builder in and the result or
 * failure text out; the join keeps it alive and makes it readable without a lock.
 */
#include "shell/startup.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace zuvo::shell {

namespace {

constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;

struct ContextJob {
  const std::function<ApplicationContext()>* build;
  std::optional<ApplicationContext> result;
  std::string failure;
};

void* context_thread_main(void* arg) {
  auto* job = static_cast<ContextJob*>(arg);
  // Named from inside, before any of the builder runs: naming it from the
  // creating thread would race with the builder's first steps.
  pthread_setname_np(pthread_self(), "app-context");
  // An exception leaving a thread function would terminate the process without the start-up line,
  // so it is kept as text.
  try {
    job->result = (*job->build)();
  } catch (const std::exception& ex) {
    job->failure = ex.what();
  } catch (...) {
    job->failure = "unknown error";
  }
  return nullptr;
}

}  // namespace

void exit_startup_failure(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
  // _Exit runs no destructors or exit handlers, hence the explicit flush before it.
  std::_Exit(kStartupFailureStatus);
}

ApplicationContext build_context_on_thread(const std::function<ApplicationContext()>& build) {
  ContextJob job{&build, std::nullopt, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // pthread calls return their error code instead of setting errno, so strerror gets rc.
  int rc = pthread_attr_setstacksize(&attr, kContextStackBytes);
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attr, &context_thread_main, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    exit_startup_failure(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  }
  pthread_join(thread, nullptr);
  if (!job.result) {
    exit_startup_failure("the generated application context failed during creation: " + job.failure);
  }
  return std::move(*job.result);
}

}  // namespace zuvo::shell
