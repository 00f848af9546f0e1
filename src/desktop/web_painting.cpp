/*
 * Sets two WebKit environment variables when the device folder shows no GPU, and otherwise changes
 * nothing.
 */
#include "desktop/web_painting.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace zuvo::desktop {

namespace {
constexpr const char* kCpuPainting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
constexpr const char* kNoCompositing = "WEBKIT_DISABLE_COMPOSITING_MODE";
}

bool has_gpu_device(const std::filesystem::path& dev) {
  std::error_code error;
  // The error_code forms make an unreadable or missing path count as no device instead of
  // throwing.
  if (std::filesystem::exists(dev / "nvidiactl", error)) return true;
  std::filesystem::directory_iterator it(dev / "dri", error);
  if (error) return false;
  for (const auto& entry : it) {
    // "renderD128" counts; "card0" alone does not.
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

void choose_web_painting(const std::filesystem::path& dev) {
  if (has_gpu_device(dev)) return;
  // Each is left as the user's environment sets it.
  setenv(kCpuPainting, "1", 0);
  setenv(kNoCompositing, "1", 0);
}

}  // namespace zuvo::desktop
