// One remote request of a command, prepared the way every command prepares
// it: the session snapshot (when the request carries the session), a client
// with the command's time-out, and the request to `path` under the API origin
// with the common headers, the bearer token and the language header of the
// normalised locale. The caller adds its query, body and cap, sends it, and
// hands `snapshot.ticket` to its ReplyRules for the 401 rule:
//
//   auto call = account::session_request(app, state, HttpMethod::Get, "/v1/liuyao/records", locale);
//   if (!call) return std::move(call).take_error();  // "AUTH_REQUIRED", the store's or the client's error
//   call->request.query("limit", "20").body_cap(kCap);
//   const ReplyRules rules{.label = ..., .failed_code = ..., .session = call->snapshot.ticket};
//   return send_idempotent_get(call->client, std::move(call->request), "LIUYAO_RECORDS_NETWORK_ERROR")
//       .then(...);
//
// `locale` is normalised here (an already normalised one stays as it is);
// `timeout` is the command's total time-out. A command that checks the
// session before some of its arguments takes the snapshot itself and passes
// it in. A public request (no session read, no token, a 401 read like any
// other status) uses public_request.
#pragma once

#include "account/session_store.h"
#include "service/http_client.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::account {

struct PreparedRequest {
  // Empty for a public request: its ticket sets no 401 rule.
  SessionSnapshot snapshot;
  service::ApiClient client;
  service::ApiRequest request;
};

// The stored session's snapshot first ("AUTH_REQUIRED" or the store's error),
// then the client (its failure text).
Result<PreparedRequest> session_request(const shell::AppHandle& app, AuthState& state, service::HttpMethod method,
                                        std::string_view path, const std::optional<std::string>& locale,
                                        std::chrono::milliseconds timeout = service::kDefaultRequestTimeout);

// The same with a snapshot the caller took earlier.
Result<PreparedRequest> session_request(const shell::AppHandle& app, SessionSnapshot snapshot,
                                        service::HttpMethod method, std::string_view path,
                                        const std::optional<std::string>& locale,
                                        std::chrono::milliseconds timeout = service::kDefaultRequestTimeout);

// Without the session: no snapshot is read and no token is sent.
Result<PreparedRequest> public_request(const shell::AppHandle& app, service::HttpMethod method, std::string_view path,
                                       const std::optional<std::string>& locale,
                                       std::chrono::milliseconds timeout = service::kDefaultRequestTimeout);

}  // namespace zuvo::account
