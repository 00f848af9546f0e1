// Per-user folders named after the application identifier.
#pragma once

#include <filesystem>

namespace zuvo::platform {

std::filesystem::path app_config_dir();  // $XDG_CONFIG_HOME/<identifier>
std::filesystem::path app_data_dir();    // $XDG_DATA_HOME/<identifier> (web storage)
std::filesystem::path app_cache_dir();   // $XDG_CACHE_HOME/<identifier>

}  // namespace zuvo::platform
