// Per-user folders named after the application identifier.
#pragma once

#include <filesystem>
#include <string_view>

namespace zuvo::platform {

std::filesystem::path app_config_dir(std::string_view identifier);  // $XDG_CONFIG_HOME/<identifier>
std::filesystem::path app_data_dir(std::string_view identifier);    // $XDG_DATA_HOME/<identifier>
std::filesystem::path app_cache_dir(std::string_view identifier);   // $XDG_CACHE_HOME/<identifier>

}  // namespace zuvo::platform
