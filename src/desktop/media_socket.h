// The private Unix socket the lesson-video element asks over: one request
// per connection ("METHOD URI", "Name: value" lines, a blank line), answered
// with "STATUS LENGTH", the headers, a blank line and the body.
#pragma once

#include "shell/scheme.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace zuvo::desktop {

struct MediaSocketLimits {
  // A connection that has not sent its whole request by then is closed.
  std::chrono::milliseconds request_time{5000};
  // An answer the client stops reading is dropped after this long without progress.
  std::chrono::seconds stall_time{30};
  // Connections still sending their request; a new one past this closes the
  // oldest of them, so idle clients never keep a real request waiting.
  std::size_t max_waiting = 32;
};

// Listens on `path` and answers on the thread-default main context of the
// thread that creates it (no thread is ever blocked by a client); the
// handler is called there and may answer from any thread.
class MediaSocketServer {
 public:
  MediaSocketServer(const std::string& path, const shell::AsyncSchemeHandler& handler, MediaSocketLimits limits = {});
  // Stops listening and closes every open connection.
  ~MediaSocketServer();
  MediaSocketServer(const MediaSocketServer&) = delete;
  MediaSocketServer& operator=(const MediaSocketServer&) = delete;

  bool listening() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace zuvo::desktop
