// How the web process paints the page. WebKit paints with Skia on the GPU by
// default; on a machine without one, Mesa runs that GPU path on the CPU
// (llvmpipe), compiling a shader program for each kind of drawing first,
// which made the first paint about 50 ms later than Skia's own CPU painting.
#pragma once

#include <filesystem>

namespace zuvo::desktop {

// Whether `dev` (the device folder) offers a GPU to draw with: a DRM render
// node, or NVIDIA's control device for drivers without one.
bool has_gpu_device(const std::filesystem::path& dev);

// Asks WebKit for CPU painting when there is no GPU, unless the user's
// environment already chooses (WEBKIT_SKIA_ENABLE_CPU_RENDERING). Call
// before any thread or helper process starts: it sets the environment.
void choose_web_painting(const std::filesystem::path& dev = "/dev");

}  // namespace zuvo::desktop
