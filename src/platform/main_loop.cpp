/*
 * Hands a callable to GLib's default main context, boxed on the heap because a GLib callback
 * carries a single pointer.
 */
#include "platform/main_loop.h"

#include <glib.h>

namespace zuvo::platform {

bool on_main_loop() { return g_main_context_is_owner(g_main_context_default()) != FALSE; }

void post_to_main_later(std::function<void()> fn) {
  auto* boxed = new std::function<void()>(std::move(fn));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Makes it run once; the destroy callback then frees the box.
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace zuvo::platform
