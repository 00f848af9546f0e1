/*
 * Opens a URL through GIO with the desktop's default application for it and answers whether the
 * launch succeeded.
 */
#include "platform/gtk/gtk_platform.h"

#include <gio/gio.h>

namespace zuvo::platform::gtk {

bool GtkPlatform::open_url(const std::string& url) {
  GError* error = nullptr;
  const bool opened = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
  // Frees the error of a failed launch and does nothing when none was set.
  g_clear_error(&error);
  return opened;
}

bool GtkPlatform::print_webview(shell::WindowRef, shell::PrintOrientation) { return false; }

std::optional<std::filesystem::path> GtkPlatform::choose_save_path(const shell::SaveDialogOptions&) {
  return std::nullopt;
}

std::optional<std::filesystem::path> GtkPlatform::choose_open_path(const shell::OpenDialogOptions&) {
  return std::nullopt;
}

}  // namespace zuvo::platform::gtk
