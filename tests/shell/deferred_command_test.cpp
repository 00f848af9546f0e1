// Commands that answer later (Deferred) through the real dispatcher: one
// answer per call, from whichever thread completes it, errors included.
#include "platform/worker_pool.h"
#include "shell/command_glue.h"
#include "shell/deferred.h"
#include "shell/dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

namespace zuvo::shell {
namespace {

// One thread shared by all delayed commands. The pool is created on first use and lives until the
// program exits, so a delayed task doesn't depend on the call that started it.
platform::WorkerPool& timers() {
  static platform::WorkerPool pool(1);
  return pool;
}

// Returns an unanswered Deferred at once. The task holds its own copy of the promise, which keeps
// the answer possible after the local one is gone.
Deferred<std::string> later(const CommandEnv&, std::string text, bool succeed) {
  Promise<std::string> promise;
  timers().spawn_after(20, [promise, text, succeed] {
    promise.complete(succeed ? Result<std::string>(text + "!") : Result<std::string>(fail("LATER_FAILED")));
  });
  return promise.deferred();
}

// The Result converts to an already completed Deferred, so this command can be registered as Sync.
Deferred<std::string> at_once(const CommandEnv&) {
  return Result<std::string>(std::string("now"));
}

Deferred<std::string> abandoned(const CommandEnv&) {
  Promise<std::string> promise;
  return promise.deferred();  // the promise goes away unanswered
}

// An error skips the projection and is passed on. On success the length includes the mark that
// later appends: "four" becomes "four!", hence 5.
Deferred<std::int64_t> chained(const CommandEnv& env, std::string text) {
  return later(env, std::move(text), true).then([](Result<std::string> r) -> Deferred<std::int64_t> {
    if (!r) return std::move(r).take_error();
    return Result<std::int64_t>(static_cast<std::int64_t>(r->size()));
  });
}

// The throw happens inside the continuation, after the command has returned, and must still turn
// into an error reply.
Deferred<std::string> throws_later(const CommandEnv& env) {
  return later(env, "x", true).then([](Result<std::string>) -> Result<std::string> {
    throw std::runtime_error("broken projection");
  });
}

// Throws before a Deferred exists, so the expected error is the one that names the command, unlike
// the INTERNAL_ERROR from a throw in a continuation.
Deferred<std::string> throws_at_once(const CommandEnv&) {
  throw std::runtime_error("early");
}

const CommandRegistry& deferred_commands() {
  static const CommandRegistry registry({
      {"later_answer", CommandMode::Async,
       &run_command<&later, Required<"text", std::string>, Required<"succeed", bool>>},
      {"answer_at_once", CommandMode::Sync, &run_command<&at_once>},
      {"never_answered", CommandMode::Async, &run_command<&abandoned>},
      {"chained_answer", CommandMode::Async, &run_command<&chained, Required<"text", std::string>>},
      {"throws_later", CommandMode::Async, &run_command<&throws_later>},
      {"throws_at_once", CommandMode::Async, &run_command<&throws_at_once>},
  });
  return registry;
}

TEST(DeferredCommandTest, EveryCallIsAnsweredOnceWithItsOutcome) {
  AppHandle app{"/nonexistent", "https://api.example.test", {}};
  ManagedStates states;
  HeadlessPlatform platform;
  const CommandEnv env{app, states, platform};
  platform::WorkerPool pool(2);
  // The dispatcher is declared after the pool, environment and states it uses, so it is destroyed
  // before them.
  Dispatcher dispatcher(deferred_commands(), env, pool);

  struct Case {
    const char* name;
    const char* args;
    bool ok;
    Json expected;  // the reply, or the error's beginning
  };
  const Case cases[] = {
      {"later_answer", R"({"text":"hi","succeed":true})", true, "hi!"},
      {"later_answer", R"({"text":"hi","succeed":false})", false, "LATER_FAILED"},
      {"later_answer", R"({"text":"hi"})", false, "invalid args `succeed`"},
      {"answer_at_once", "{}", true, "now"},
      {"chained_answer", R"({"text":"four"})", true, 5},
      {"never_answered", "{}", false, "INTERNAL_ERROR"},
      {"throws_later", "{}", false, "INTERNAL_ERROR: broken projection"},
      {"throws_at_once", "{}", false, "command throws_at_once failed unexpectedly: early"},
  };
  for (const Case& c : cases) {
    std::promise<Reply> answered;
    std::atomic<int> answers{0};
    Invocation inv{c.name,
                   platform::parse_json(c.args).value(),
                   [&](Reply r) {
                     // Only the first answer sets the promise, since a second set_value would
                     // throw inside the callback. Further answers still raise the counter checked
                     // below.
                     if (answers.fetch_add(1) == 0) answered.set_value(std::move(r));
                   },
                   {}};
    ASSERT_TRUE(dispatcher.dispatch_command(std::move(inv))) << c.name;
    // Blocks until the answer arrives, which keeps the locals captured by reference alive until
    // then.
    Reply reply = answered.get_future().get();
    ASSERT_EQ(reply.ok, c.ok) << c.name << " " << c.args << ": " << reply.value.dump();
    if (c.ok) {
      EXPECT_EQ(reply.value, c.expected) << c.name;
    } else {
      // rfind with position 0 matches only at the start, so this tests for a prefix.
      EXPECT_EQ(reply.error().rfind(c.expected.get<std::string>(), 0), 0u) << c.name << ": " << reply.error();
    }
    EXPECT_EQ(answers.load(), 1) << c.name;
  }
}

TEST(DeferredCommandTest, OnlyTheFirstCompletionCounts) {
  Promise<int> promise;
  Deferred<int> d = promise.deferred();
  promise.complete(1);
  // The later completion is of the other kind, so if it replaced the first one, r.ok() would fail.
  promise.complete(fail("late"));
  auto r = std::move(d).wait();
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, 1);
}

}  // namespace
}  // namespace zuvo::shell
