// The page's side of a command in tests: an answer as the page sees it, and
// calls by name through the application's registry and argument readers.
#pragma once

#include "platform/json.h"
#include "platform/worker_pool.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/dispatcher.h"
#include "shell/result.h"

#include <future>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace zuvo::test {

// A command's answer as the page sees it: its JSON text or its error text.
template <class T>
std::string seen_by_page(const Result<T>& result) {
  if (!result.ok()) return result.error();
  if constexpr (std::is_same_v<T, NoReply>) {
    return "null";
  } else {
    return Json(result.value()).dump();
  }
}

// The same once a deferred answer is in.
template <class T>
std::string seen_by_page(Deferred<T> later) {
  return seen_by_page(std::move(later).wait());
}

// A dispatched reply as the page sees it.
inline std::string seen_by_page(const shell::Reply& reply) {
  return reply.ok ? reply.value_text() : reply.error();
}

// Dispatches commands by name as the bridge does and waits for the answer.
class PageCalls {
 public:
  explicit PageCalls(const shell::CommandEnv& env) : dispatcher_(shell::application_commands(), env, pool_) {}

  // The reply, or nothing when no command has that name.
  std::optional<shell::Reply> call(const std::string& name, Json args) {
    std::promise<shell::Reply> answered;
    auto answer = answered.get_future();
    if (!dispatcher_.dispatch_command({name, std::move(args), [&](shell::Reply r) { answered.set_value(r); }, {}})) {
      return std::nullopt;
    }
    return answer.get();
  }

  // The reply; a name no command has is answered "not a command: <name>".
  shell::Reply answer(const std::string& name, Json args) {
    auto reply = call(name, std::move(args));
    return reply ? std::move(*reply) : shell::Reply::failure("not a command: " + name);
  }

 private:
  platform::WorkerPool pool_{2};
  shell::Dispatcher dispatcher_;
};

}  // namespace zuvo::test
