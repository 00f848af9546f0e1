// The window shell on GTK 3 and WebKitGTK: the application, its one main
// window, the internal schemes and the script bridge to the dispatcher.
#pragma once

#include "desktop/gtk_platform.h"
#include "shell/context.h"
#include "shell/dispatcher.h"
#include "shell/scheme.h"

#include <map>
#include <string>

namespace zuvo::desktop {

class Shell {
 public:
  // Builder steps; nothing is created on screen until run().
  void register_async_scheme(std::string scheme, shell::AsyncSchemeHandler handler);
  void install_dialogs() { dialogs_ = true; }
  void install_url_opener() { url_opener_ = true; }
  void set_invoke_handler(shell::Dispatcher* dispatcher) { dispatcher_ = dispatcher; }
  // The services commands reach the desktop through.
  shell::PlatformServices& platform() { return platform_; }

  // Opens the main window and runs the event loop; answers the exit status.
  // A failure to start ends the process with status 101.
  int run(const shell::ApplicationContext& context);

 private:
  std::map<std::string, shell::AsyncSchemeHandler> schemes_;
  shell::Dispatcher* dispatcher_ = nullptr;
  GtkPlatform platform_;
  bool dialogs_ = false;
  bool url_opener_ = false;
};

// The script placed in the page: the bridge object with its `invoke`.
extern const char* const kBridgeScript;

}  // namespace zuvo::desktop
