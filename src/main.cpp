// Tevrando Desktop: the process entry and its start-up order.
#include "academy/lesson_media.h"
#include "platform/config_dir.h"
#include "desktop/gtk_shell.h"
#include "platform/worker_pool.h"
#include "shell/assets.h"
#include "shell/command_env.h"
#include "shell/config.h"
#include "shell/context.h"
#include "shell/dispatcher.h"
#include "shell/startup.h"

namespace {

// Hands tasks to the process-wide pool, creating it on first use.
class SharedPool final : public zuvo::shell::TaskRunner {
 public:
  void spawn(std::function<void()> task) override { zuvo::platform::shared_worker_pool().spawn(std::move(task)); }
};

int run() {
  using namespace zuvo;
  desktop::Shell builder;                                                                  // 1
  builder.register_async_scheme(std::string(config::kMediaScheme), academy::handle_lesson_media_request);  // 2
  static shell::ManagedStates states;                                                            // 3
  shell::manage_application_states(states);
  builder.install_dialogs();                                                                     // 4
  builder.install_url_opener();                                                                  // 5
  static const shell::AppHandle handle{platform::app_config_dir(config::kIdentifier), std::string(config::kApiOrigin), {}};
  static const shell::CommandEnv env{handle, states, builder.platform()};
  static SharedPool pool;
  static shell::Dispatcher dispatcher(shell::application_commands(), env, pool);
  builder.set_invoke_handler(&dispatcher);                                                       // 6
  const shell::ApplicationContext context = shell::build_context_on_thread(
      [] { return shell::build_application_context(shell::embedded_frontend_assets()); });        // 7
  return builder.run(context);                                                                   // 8
}

}  // namespace

int main() { return run(); }
