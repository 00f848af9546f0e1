// PlatformServices on GTK: the default browser through GIO, WebKit's print
// operation and the native file dialogs.
#pragma once

#include "shell/platform_services.h"

namespace zuvo::desktop {

class GtkPlatform final : public shell::PlatformServices {
 public:
  bool open_url(const std::string& url) override;
  bool print_webview(shell::WindowRef window, shell::PrintOrientation orientation) override;
  std::optional<std::filesystem::path> choose_save_path(const shell::SaveDialogOptions& options) override;
  std::optional<std::filesystem::path> choose_open_path(const shell::OpenDialogOptions& options) override;
};

}  // namespace zuvo::desktop
