// What the shell supplies to commands besides their JSON arguments.
#pragma once

#include "service/session_store.h"
#include "shell/local_state.h"
#include "shell/platform_services.h"

#include <filesystem>
#include <string>

namespace zuvo::shell {

// Application-wide values a command may read; fixed once the app runs.
struct AppHandle {
  std::filesystem::path config_dir;  // per-user configuration directory
  std::string api_origin;            // the service origin requests go to
  std::string ca_file;               // extra trust anchors (test tools only)
};

// The managed states, each created once at start-up and kept for the run.
struct ManagedStates {
  service::AuthState auth_state;  // first: the session every remote command reads
  DesktopLocalState local_state;
};

struct CommandEnv {
  const AppHandle& app;
  ManagedStates& states;
  PlatformServices& platform;
};

}  // namespace zuvo::shell
