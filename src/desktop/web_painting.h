// How the web process paints the page. WebKit paints with Skia on the GPU and
// composites its layers with OpenGL by default; on a machine without a GPU,
// Mesa runs both on the CPU (llvmpipe), compiling a shader program for each
// kind of drawing first: the first paint came about 50 ms later than with
// Skia's own CPU painting, and the compositor's compiling kept a core busy for
// seconds after the page had shown (every page call then took twice as long).
#pragma once

#include <filesystem>

namespace zuvo::desktop {

// Whether `dev` (the device folder) offers a GPU to draw with: a DRM render
// node, or NVIDIA's control device for drivers without one.
bool has_gpu_device(const std::filesystem::path& dev);

// Asks WebKit for CPU painting without compositing when there is no GPU,
// each unless the user's environment already chooses
// (WEBKIT_SKIA_ENABLE_CPU_RENDERING, WEBKIT_DISABLE_COMPOSITING_MODE). Call
// before any thread or helper process starts: it sets the environment.
void choose_web_painting(const std::filesystem::path& dev = "/dev");

}  // namespace zuvo::desktop
