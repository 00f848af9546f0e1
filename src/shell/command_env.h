// What the shell supplies to commands besides their JSON arguments.
#pragma once

#include "shell/managed_states.h"
#include "shell/platform_services.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zuvo::shell {

// Application-wide values a command may read; fixed once the app runs.
struct AppHandle {
  std::filesystem::path config_dir;  // per-user configuration directory
  std::string api_origin;            // the service origin requests go to
  std::string ca_file;               // extra trust anchors (test tools only)
  std::vector<std::string> test_image_hosts{};  // further image hosts (test builds only)
  // Where the documentation host's pictures are fetched from; empty: the
  // documentation host itself over https. Only tests and the test build set it.
  std::string docs_origin{};
  // libcurl connect-to entries ("HOST:PORT:ADDR:PORT") that reach a named
  // host on the loopback: test tools and the test build only.
  std::vector<std::string> connect_to{};
};

struct CommandEnv {
  const AppHandle& app;
  ManagedStates& states;
  PlatformServices& platform;
};

}  // namespace zuvo::shell
