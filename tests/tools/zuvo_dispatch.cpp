// zuvo-dispatch: runs one command through the application's dispatcher, with
// the managed states of a fresh process, and prints its reply or error.
//
//   zuvo-dispatch [--api-origin URL] [--ca-file PEM] [--open-file PATH] NAME 'JSON-ARGS'
//
// --open-file answers the command's open-file dialog with PATH, as if the
// user had picked it (without it the dialog is cancelled).
//
// Test tool only; never installed or shipped.
#include "platform/config_dir.h"
#include "platform/json.h"
#include "platform/worker_pool.h"
#include "shell/command_env.h"
#include "shell/config.h"
#include "shell/dispatcher.h"

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace {

int usage() {
  std::fprintf(stderr, "usage: zuvo-dispatch [--api-origin URL] [--ca-file PEM] [--open-file PATH] NAME 'JSON-ARGS'\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zuvo;
  shell::AppHandle handle{platform::app_config_dir(config::kIdentifier), std::string(config::kApiOrigin), {}};
  std::optional<std::string> open_file;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--api-origin" || arg == "--ca-file") && i + 1 < argc) {
      (arg == "--api-origin" ? handle.api_origin : handle.ca_file) = argv[++i];
    } else if (arg == "--open-file" && i + 1 < argc) {
      open_file = argv[++i];
    } else {
      break;
    }
  }
  if (argc - i < 1 || argc - i > 2) return usage();
  const std::string name = argv[i];
  Json args = Json::object();
  if (argc - i == 2) {
    std::string error;
    auto parsed = platform::parse_json(argv[i + 1], {}, &error);
    if (!parsed) {
      std::fprintf(stderr, "zuvo-dispatch: arguments are not JSON: %s\n", error.c_str());
      return 1;
    }
    args = std::move(*parsed);
  }

  shell::ManagedStates states;
  shell::manage_application_states(states);
  shell::HeadlessPlatform platform;
  if (open_file) platform.answer_open_dialogs(std::filesystem::path(*open_file));
  const shell::CommandEnv env{handle, states, platform};
  platform::WorkerPool pool;
  shell::Dispatcher dispatcher(shell::application_commands(), env, pool);

  std::mutex mutex;
  std::condition_variable done;
  std::optional<shell::Reply> reply;
  shell::Invocation invocation{name, std::move(args), [&](shell::Reply r) {
                                 std::lock_guard lock(mutex);
                                 reply = std::move(r);
                                 done.notify_one();
                               },
                               {}};
  if (!dispatcher.dispatch_command(std::move(invocation))) {
    std::printf("%s\n", shell::command_not_found(name).c_str());
    return 1;
  }
  std::unique_lock lock(mutex);
  done.wait(lock, [&] { return reply.has_value(); });
  if (reply->ok) {
    std::printf("%s\n", reply->value.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    return 0;
  }
  std::printf("%s\n", reply->error().c_str());
  return 1;
}
