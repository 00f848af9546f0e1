// zuvo-dispatch: runs one command through the application's dispatcher, with
// the managed states of a fresh process, and prints its reply or error.
//
//   zuvo-dispatch [--api-origin URL] [--docs-origin URL] [--ca-file PEM] [--open-file PATH] NAME 'JSON-ARGS'
//   zuvo-dispatch [--api-origin URL] [--ca-file PEM] [--connect-to HOST:PORT:ADDR:PORT]
//                 --media-request METHOD URI ['Name: value' ...]
//
// --open-file answers the command's open-file dialog with PATH, as if the
// user had picked it (without it the dialog is cancelled). --docs-origin
// fetches the documentation host's pictures from that origin instead.
// --media-request answers one request of the lesson media scheme and prints
// {"body":"<Base64>","headers":[[name,value],...],"status":N}; --connect-to
// reaches a named host (the documentation host) on another address.
//
// Test tool only; never installed or shipped.
#include "academy/lesson_media.h"
#include "platform/base64.h"
#include "platform/config_dir.h"
#include "platform/json.h"
#include "platform/worker_pool.h"
#include "shell/command_env.h"
#include "shell/config.h"
#include "shell/dispatcher.h"
#include "shell/page_json.h"

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: zuvo-dispatch [--api-origin URL] [--docs-origin URL] [--ca-file PEM] [--open-file PATH] NAME "
               "'JSON-ARGS'\n"
               "       zuvo-dispatch [--api-origin URL] [--ca-file PEM] [--connect-to HOST:PORT:ADDR:PORT] "
               "--media-request METHOD URI ['Name: value' ...]\n");
  return 1;
}

// One scheme request through the handler as the window would send it.
int media_request(const zuvo::shell::AppHandle& handle, int argc, char** argv, int i) {
  using namespace zuvo;
  if (argc - i < 2) return usage();
  shell::SchemeRequest request;
  request.method = argv[i];
  request.uri = argv[i + 1];
  for (int k = i + 2; k < argc; ++k) {
    const std::string_view line = argv[k];
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return usage();
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  shell::ManagedStates states;
  shell::manage_application_states(states);
  platform::WorkerPool pool;
  std::mutex mutex;
  std::condition_variable done;
  std::optional<shell::SchemeResponse> reply;
  academy::lesson_media_handler(handle, states, pool)(std::move(request), [&](shell::SchemeResponse r) {
    std::lock_guard lock(mutex);
    reply = std::move(r);
    done.notify_one();
  });
  std::unique_lock lock(mutex);
  done.wait(lock, [&] { return reply.has_value(); });
  Json headers = Json::array();
  for (const auto& [name, value] : reply->headers) headers.push_back(Json::array({name, value}));
  const Json out{{"body", platform::base64_encode(reply->body)}, {"headers", headers}, {"status", reply->status}};
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zuvo;
  shell::AppHandle handle{platform::app_config_dir(config::kIdentifier), std::string(config::kApiOrigin), {},
                          {std::string(config::kTestApiHost)}};
  std::optional<std::string> open_file;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--api-origin" || arg == "--ca-file") && i + 1 < argc) {
      (arg == "--api-origin" ? handle.api_origin : handle.ca_file) = argv[++i];
    } else if (arg == "--docs-origin" && i + 1 < argc) {
      handle.docs_origin = argv[++i];
    } else if (arg == "--open-file" && i + 1 < argc) {
      open_file = argv[++i];
    } else if (arg == "--connect-to" && i + 1 < argc) {
      handle.connect_to.emplace_back(argv[++i]);
    } else if (arg == "--media-request") {
      return media_request(handle, argc, argv, i + 1);
    } else {
      break;
    }
  }
  if (argc - i < 1 || argc - i > 2) return usage();
  const std::string name = argv[i];
  Json args = Json::object();
  if (argc - i == 2) {
    std::string error;
    auto parsed = shell::parse_page_json(argv[i + 1], &error);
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
    std::printf("%s\n", reply->value_text().c_str());
    return 0;
  }
  std::printf("%s\n", reply->error().c_str());
  return 1;
}
