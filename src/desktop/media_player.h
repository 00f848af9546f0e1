// The road of lesson videos into WebKit's media player. WebKitGTK plays a
// <video> of a custom scheme only through a GStreamer element that claims
// the scheme; ours (a plugin beside the executable, or installed with it)
// asks the app for each window over a private Unix socket, and the app
// answers with the scheme's own handler.
#pragma once

#include "shell/scheme.h"

#include <string_view>

namespace zuvo::desktop {

// Removes the socket folders of earlier runs that died without their quit,
// chooses the socket (in a folder of its own, held for this run) and sets
// the environment the web process inherits (plugin path, the allowed
// scheme, the socket). Call first thing in main, before any thread starts.
void prepare_media_player(std::string_view scheme);

// Answers the element's requests with `handler` until close_media_player.
void serve_media_player(const shell::AsyncSchemeHandler& handler);

// Stops answering and removes the socket and its folder.
void close_media_player();

}  // namespace zuvo::desktop
