// Identity values sent to the service in the common request headers. The
// service knows only the macOS build, so the Linux build sends the same values.
#pragma once

#include "shell/config.h"

#include <string>
#include <string_view>

namespace zuvo::service::identity {

inline constexpr std::string_view kDeviceArchitecture = "x86_64";
inline constexpr std::string_view kDeviceModel = "Mac";
inline constexpr std::string_view kOsFamily = "macos";
inline constexpr std::string_view kUserAgentProduct = "TevrandoDesktop/";

inline std::string user_agent() {
  return std::string(kUserAgentProduct) + std::string(config::kVersionText);
}

}  // namespace zuvo::service::identity
