// Tevrando Desktop: the process entry and its start-up order.
#include "academy/lesson_media.h"
#include "platform/atomic_file.h"
#include "platform/config_dir.h"
#include "desktop/gtk_shell.h"
#include "desktop/media_player.h"
#include "desktop/test_hooks.h"
#include "desktop/web_painting.h"
#include "platform/worker_pool.h"
#include "shell/assets.h"
#include "shell/command_env.h"
#include "shell/config.h"
#include "shell/context.h"
#include "shell/dispatcher.h"
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>

#ifdef ZUVO_TEST_BUILD
#include <glib.h>
#endif

namespace {

// Hands tasks to the process-wide pool, creating it on first use.
class SharedPool final : public zuvo::shell::TaskRunner {
 public:
  void spawn(std::function<void()> task) override { zuvo::platform::shared_worker_pool().spawn(std::move(task)); }
};

zuvo::shell::AppHandle application_handle() {
  using namespace zuvo;
#ifdef ZUVO_TEST_BUILD
  // The test build's loopback service also stands in for the documentation host. Test files
  // that run at the same time each serve it on a port of their own and name it here.
  std::string origin(config::kApiOrigin);
  if (const char* given = g_getenv("ZUVO_TEST_API_ORIGIN"); given != nullptr && given[0] != '\0') origin = given;
  shell::AppHandle handle{platform::app_config_dir(config::kIdentifier), origin, {}, {std::string(config::kTestApiHost)},
                          origin};
  // Lesson videos: the documentation host mapped onto a loopback TLS server with its own CA.
  if (const char* mapping = g_getenv("ZUVO_TEST_DOCS_CONNECT_TO")) handle.connect_to.emplace_back(mapping);
  if (const char* ca = g_getenv("ZUVO_TEST_CA_FILE")) handle.ca_file = ca;
  return handle;
#else
  return shell::AppHandle{platform::app_config_dir(config::kIdentifier), std::string(config::kApiOrigin), {}};
#endif
}

int run() {
  using namespace zuvo;
  ZUVO_STARTUP_STEP("run");
  desktop::Shell builder;                                                                  // 1
  static shell::ManagedStates states;
  static const shell::AppHandle handle = application_handle();
  // Temporaries of writes that died with an earlier run (a live instance's stay).
  platform::sweep_abandoned_temporaries(handle.config_dir);
  static SharedPool pool;
  // The handler reads the session from `states` per request, after step 3 has filled them.
  builder.register_async_scheme(std::string(config::kMediaScheme),
                                academy::lesson_media_handler(handle, states, pool));    // 2
  ZUVO_STARTUP_STEP("media-scheme");
  shell::manage_application_states(states);                                                      // 3
  ZUVO_STARTUP_STEP("states");
  builder.install_dialogs();                                                                     // 4
  builder.install_url_opener();                                                                  // 5
  static const shell::CommandEnv env{handle, states, builder.platform()};
  static shell::Dispatcher dispatcher(shell::application_commands(), env, pool);
  builder.set_invoke_handler(&dispatcher);                                                       // 6
  ZUVO_STARTUP_STEP("dispatcher");
  const shell::ApplicationContext context = shell::build_context_on_thread(
      [] { return shell::build_application_context(shell::embedded_frontend_assets()); });        // 7
  ZUVO_STARTUP_STEP("context");
  return builder.run(context);                                                                   // 8
}

}  // namespace

int main() {
  ZUVO_STARTUP_STEP("main");
  // A relative XDG folder is ignored by every library and helper process alike.
  zuvo::platform::drop_relative_base_dirs();
  // The web process inherits the media player's environment: set it before any thread runs.
  zuvo::desktop::prepare_media_player(zuvo::config::kMediaScheme);
  zuvo::desktop::choose_web_painting();
  const int status = run();
  // Worker threads may still be inside a request (libcurl, OpenSSL) or using the
  // states when the window has gone. exit() would run the libraries' clean-up and
  // the static destructors under them, and the quit would end in a crash. What
  // must outlive the window is already written (files are replaced whole), so the
  // process ends here without the exit handlers.
  std::fflush(nullptr);
  std::_Exit(status);
}
