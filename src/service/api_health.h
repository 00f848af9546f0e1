// check_api_health: whether the API origin answers at all, and how fast.
#pragma once

#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>

namespace zuvo::service {

struct ApiHealth {
  std::uint64_t latency_ms = 0;    // from the command's start to its answer
  bool reachable = false;          // any HTTP response arrived
  std::optional<int> status_code;  // that response's status
};

void to_json(Json& j, const ApiHealth& health);

// One GET of the origin's root with the common headers only (no token, no
// language, no retry); the body is never read. Never an error.
Result<ApiHealth> check_api_health(const shell::CommandEnv& env);

}  // namespace zuvo::service
