// The session commands: ensure_session (signed in? renew when a day or less
// is left), sign_out (local only) and has_saved_session.
#pragma once

#include "platform/json.h"
#include "account/session_store.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::account {

// A session with more than this left is not renewed.
inline constexpr std::uint64_t kRenewalWindowSeconds = 86'400;

struct SessionStatusSummary {
  std::optional<std::uint64_t> expires_at_unix_seconds;  // of the session in place at the end
  bool refresh_deferred = false;                         // a due renewal failed for a passing reason; the session stays
  bool refreshed = false;                                // this call replaced the token
  bool signed_in = false;
};

void to_json(Json& j, const SessionStatusSummary& summary);

// Asynchronous: runs on a worker; only one renewal request at a time.
Result<SessionStatusSummary> ensure_session(const shell::CommandEnv& env, std::optional<std::string> locale);
// Synchronous: keychain only, never the network.
Result<NoReply> sign_out(const shell::CommandEnv& env);
Result<bool> has_saved_session(const shell::CommandEnv& env);

// The same on a given state (the commands pass the managed AuthState).
Result<SessionStatusSummary> ensure_session_state(const shell::AppHandle& app, AuthState& state,
                                                  const std::optional<std::string>& locale);
Result<bool> saved_session_present(AuthState& state);

}  // namespace zuvo::account
