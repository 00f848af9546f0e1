/*
 * Turns a login answer's JSON object into a LoginResponse, or into nothing as soon as a known
 * member has the wrong type. Only the form is judged: a non-zero error or a missing token still
 * decodes, so callers must check both.
 */
#include "account/session_login_response.h"

#include <limits>

namespace zuvo::account {

namespace {

// The member's value, or null for an absent key.
const Json& member(const Json& object, const char* key) {
  // Static, so the reference returned for an absent key stays valid after the call.
  static const Json kNull;
  auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

}  // namespace

std::optional<LoginResponse> decode_login_response(const Json& body) {
  if (!body.is_object()) return std::nullopt;
  LoginResponse out;

  const Json& error = member(body, "error");
  if (error.is_number_unsigned()) {
    // 9223372036854775807 still fits the signed field; one more is refused here instead of turning
    // negative in the cast below.
    if (error.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    out.error = static_cast<std::int64_t>(error.get<std::uint64_t>());
  } else if (error.is_number_integer()) {
    out.error = error.get<std::int64_t>();
  } else {
    return std::nullopt;
  }

  const Json& token = member(body, "accessToken");
  if (token.is_string()) {
    out.access_token = token.get<std::string>();
  } else if (!token.is_null()) {
    return std::nullopt;
  }

  const Json& expires = member(body, "expiresIn");
  if (expires.is_number_unsigned()) {
    out.expires_in = expires.get<std::uint64_t>();
  } else if (!expires.is_null()) {
    return std::nullopt;
  }

  const Json& message = member(body, "message");
  if (message.is_string()) {
    out.message = message.get<std::string>();
  } else if (!message.is_null()) {
    return std::nullopt;
  }

  out.user = member(body, "user");
  return out;
}

}  // namespace zuvo::account
