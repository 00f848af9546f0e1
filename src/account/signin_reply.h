// Reading the sign-in replies. Unlike the shared typed reading, the
// service's message reaches the page exactly as received, even when blank:
// the sign-in dialog shows the service's own words.
#pragma once

#include "platform/json.h"
#include "service/http_response.h"
#include "service/reply.h"
#include "shell/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zuvo::account {

// The envelope's message when present, else `failed_code`; nothing when `error` is 0.
inline std::optional<std::string> signin_failure_text(std::int64_t error, const std::optional<std::string>& message,
                                                      std::string_view failed_code) {
  if (error == 0) return std::nullopt;
  return message ? *message : std::string(failed_code);
}

// An envelope whose `data` is decoded by `decode(const Json&) -> std::optional<T>`.
// A `data` of the wrong shape makes the whole reply unrecognised, whatever
// its `error`; an absent (or null) `data` answers nothing.
template <class T, class Decode>
Result<std::optional<T>> read_signin_envelope(const service::HttpResponse& response, std::string_view label,
                                              std::string_view failed_code, Decode&& decode) {
  auto envelope = service::response_envelope(response, label);
  if (!envelope) return std::move(envelope).take_error();
  std::optional<T> data;
  if (!envelope->data.is_null()) {
    data = decode(static_cast<const Json&>(envelope->data));
    if (!data) return fail(service::unrecognized_reply_text(label));
  }
  if (auto failure = signin_failure_text(envelope->error, envelope->message, failed_code)) {
    return fail(std::move(*failure));
  }
  return data;
}

}  // namespace zuvo::account
