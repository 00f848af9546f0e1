// The one handler of the page's commands: exact name lookup, typed argument
// reading, synchronous commands inline and the others on the worker pool.
#pragma once

#include "platform/json.h"
#include "platform/task_runner.h"
#include "shell/platform_services.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zuvo::shell {

struct CommandEnv;

enum class CommandMode { Sync, Async };

// A command's answer: its reply as JSON, or its error text.
struct Reply {
  bool ok = false;
  Json value;  // the reply, or a JSON string holding the error
  // The reply already written as JSON text, sent as it stands when not empty:
  // a record that has a file form answers in that form, numbers included.
  std::string text;

  static Reply success(Json v) { return Reply{true, std::move(v), {}}; }
  static Reply failure(std::string text) { return Reply{false, Json(std::move(text)), {}}; }
  const std::string& error() const { return value.get_ref<const std::string&>(); }
  // A successful reply's JSON text as the page receives it.
  std::string value_text() const;
};

// The answer as the page's bridge reads it: {"ok":true,"value":...} or
// {"ok":false,"error":"..."}, the error text exactly as the command wrote it.
std::string bridge_answer_text(const Reply& reply);

using RawBytes = std::vector<std::uint8_t>;

struct Invocation {
  std::string name;
  // The argument object, or raw bytes (which no command accepts).
  std::variant<Json, RawBytes> payload = Json::object();
  // Called exactly once, from any thread; the shell carries it to the main loop.
  std::function<void(Reply)> respond;
  // The calling window, for the commands that act on it.
  WindowRef window;
};

// Where asynchronous commands run.
using TaskRunner = platform::TaskRunner;

using CommandFn = void (*)(const CommandEnv&, Invocation&);

struct CommandEntry {
  std::string_view name;
  CommandMode mode;
  CommandFn run;
};

class CommandRegistry {
 public:
  explicit CommandRegistry(std::vector<CommandEntry> entries);

  // Exact, case-sensitive match of the whole name; allocates nothing.
  const CommandEntry* find(std::string_view name) const;
  std::span<const CommandEntry> entries() const { return entries_; }

 private:
  std::vector<CommandEntry> entries_;  // ordered by length, then bytes
};

class Dispatcher {
 public:
  Dispatcher(const CommandRegistry& registry, const CommandEnv& env, TaskRunner& runner)
      : registry_(registry), env_(env), runner_(runner) {}

  // True when the name is registered: the call has been answered (sync) or
  // handed to a task that will answer it (async). False leaves it unanswered.
  bool dispatch_command(Invocation&& invocation);

 private:
  const CommandRegistry& registry_;
  const CommandEnv& env_;
  TaskRunner& runner_;
};

std::string command_not_found(std::string_view name);
std::string command_not_allowed(std::string_view name);

// The application's commands, from the one command table.
const CommandRegistry& application_commands();

}  // namespace zuvo::shell
