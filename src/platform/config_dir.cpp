#include "platform/config_dir.h"

#include <glib.h>

namespace zuvo::platform {

std::filesystem::path app_config_dir(std::string_view identifier) {
  return std::filesystem::path(g_get_user_config_dir()) / std::string(identifier);
}

std::filesystem::path app_data_dir(std::string_view identifier) {
  return std::filesystem::path(g_get_user_data_dir()) / std::string(identifier);
}

std::filesystem::path app_cache_dir(std::string_view identifier) {
  return std::filesystem::path(g_get_user_cache_dir()) / std::string(identifier);
}

}  // namespace zuvo::platform
