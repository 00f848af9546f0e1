// LoginResponse: the service's answer to a code login, a QR consume and a
// session renewal, read as the top-level object (no envelope).
#pragma once

#include "platform/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::account {

struct LoginResponse {
  std::optional<std::string> access_token;
  std::int64_t error = 0;  // 0 = success
  std::optional<std::uint64_t> expires_in;
  std::optional<std::string> message;
  Json user;  // null when absent
};

// Strict: `error` is required and a signed 64-bit JSON integer; the other
// keys may be absent or null, else must have their type. Unknown keys are
// ignored. (A key given twice is refused by the body parser before this.)
std::optional<LoginResponse> decode_login_response(const Json& body);

}  // namespace zuvo::account
