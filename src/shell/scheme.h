// Requests of the web view to a custom URI scheme, answered asynchronously.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zuvo::shell {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct SchemeRequest {
  std::string method;
  std::string uri;
  HeaderList headers;
  std::vector<std::uint8_t> body;
};

struct SchemeResponse {
  int status = 200;
  std::string content_type;
  HeaderList headers;
  std::vector<std::uint8_t> body;
};

// Called once, from any thread; the shell hands the answer to the web view on the main loop.
using SchemeResponder = std::function<void(SchemeResponse)>;
// Called on the main thread; copies what it needs, starts its work and returns at once.
using AsyncSchemeHandler = std::function<void(SchemeRequest, SchemeResponder)>;

}  // namespace zuvo::shell
