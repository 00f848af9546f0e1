// What the shell supplies to commands besides their JSON arguments.
#pragma once

#include "shell/managed_states.h"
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

struct CommandEnv {
  const AppHandle& app;
  ManagedStates& states;
  PlatformServices& platform;
};

}  // namespace zuvo::shell
