// Carries work back to the GLib main loop, where every reply and every GTK or
// WebKit call must happen.
#pragma once

#include <functional>

namespace zuvo::platform {

// Runs `fn` on the main loop: at once when called there, else soon after.
void post_to_main(std::function<void()> fn);

}  // namespace zuvo::platform
