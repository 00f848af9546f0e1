#include "platform/config_dir.h"

#include <glib.h>

namespace zuvo::platform {

namespace {

bool absolute(const char* value) {
  return value != nullptr && value[0] == '/';
}

// GLib takes a relative XDG value as it is, which would put the files under
// whatever folder the app was started in: such a value is ignored here.
std::filesystem::path base_dir(const char* variable, const char* under_home) {
  const char* value = g_getenv(variable);
  if (absolute(value)) return value;
  const char* home = g_getenv("HOME");
  return std::filesystem::path(absolute(home) ? home : g_get_home_dir()) / under_home;
}

}  // namespace

std::filesystem::path app_config_dir(std::string_view identifier) {
  return base_dir("XDG_CONFIG_HOME", ".config") / std::string(identifier);
}

std::filesystem::path app_data_dir(std::string_view identifier) {
  return base_dir("XDG_DATA_HOME", ".local/share") / std::string(identifier);
}

std::filesystem::path app_cache_dir(std::string_view identifier) {
  return base_dir("XDG_CACHE_HOME", ".cache") / std::string(identifier);
}

void drop_relative_base_dirs() {
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
    const char* value = g_getenv(variable);
    if (value != nullptr && !absolute(value)) g_unsetenv(variable);
  }
}

}  // namespace zuvo::platform
