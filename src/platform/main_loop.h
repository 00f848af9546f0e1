// Carries work back to the GLib main loop, where every reply and every GTK or
// WebKit call must happen.
#pragma once

#include <functional>
#include <utility>

namespace zuvo::platform {

// True on the thread that runs the main loop, while it runs it.
bool on_main_loop();

// Queues `fn` for the main loop (it runs at once when GLib can run it here).
void post_to_main_later(std::function<void()> fn);

// Runs `fn` on the main loop: at once when called there, else soon after. On
// the main loop nothing is boxed or queued: a page call's answer takes this
// path every time.
template <class Fn>
void post_to_main(Fn&& fn) {
  if (on_main_loop()) {
    std::forward<Fn>(fn)();
    return;
  }
  post_to_main_later(std::function<void()>(std::forward<Fn>(fn)));
}

}  // namespace zuvo::platform
