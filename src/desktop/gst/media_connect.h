// The lesson-video element's connection to the app's media socket.
#pragma once

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>

namespace zuvo::desktop {

// Another process of the user opening many connections at once can fill the
// socket's listen queue for a moment; a connect refused that way (EAGAIN) is
// tried again a few times, a short pause apart, before the video fails.
inline constexpr int kMediaConnectAttempts = 10;
inline constexpr int kMediaConnectPauseMs = 50;

// Waits `ms`, or less once `cancel` fires; false when it has.
inline bool pause_unless_cancelled(GCancellable* cancel, int ms) {
  GPollFD fd{};
  if (cancel != nullptr && g_cancellable_make_pollfd(cancel, &fd)) {
    g_poll(&fd, 1, ms);
    g_cancellable_release_fd(cancel);
  } else {
    g_usleep(static_cast<gulong>(ms) * 1000);
  }
  return !g_cancellable_is_cancelled(cancel);
}

// A connection to the socket at `path`; null when it cannot be had.
inline GSocketConnection* connect_media_socket(const char* path, GCancellable* cancel,
                                               int attempts = kMediaConnectAttempts) {
  GSocketClient* client = g_socket_client_new();
  GSocketAddress* address = g_unix_socket_address_new(path);
  GSocketConnection* connection = nullptr;
  for (int attempt = 1; connection == nullptr; ++attempt) {
    GError* error = nullptr;
    connection = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), cancel, &error);
    const bool queue_full = connection == nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);
    g_clear_error(&error);
    if (!queue_full || attempt >= attempts || !pause_unless_cancelled(cancel, kMediaConnectPauseMs)) break;
  }
  g_object_unref(address);
  g_object_unref(client);
  return connection;
}

}  // namespace zuvo::desktop
