// Per-user folders named after the application identifier.
#pragma once

#include <filesystem>
#include <string_view>

namespace zuvo::platform {

// As the XDG base-directory rule has it, a variable that is unset, empty or
// relative is ignored and the folder under $HOME is used instead.
std::filesystem::path app_config_dir(std::string_view identifier);  // $XDG_CONFIG_HOME/<identifier>, ~/.config
std::filesystem::path app_data_dir(std::string_view identifier);    // $XDG_DATA_HOME/<identifier>, ~/.local/share
std::filesystem::path app_cache_dir(std::string_view identifier);   // $XDG_CACHE_HOME/<identifier>, ~/.cache

// Unsets those of the per-user XDG variables that are not absolute, so the
// libraries of the window (GTK, WebKit, GStreamer) and the processes they
// start keep to the same rule. At start-up, before any thread runs.
void drop_relative_base_dirs();

}  // namespace zuvo::platform
