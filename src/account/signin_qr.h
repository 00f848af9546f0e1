// QR sign-in: begin_qr_login opens a QR session on the service,
// poll_qr_login follows it and, once the phone approved, consumes it for a
// session; cancel_qr_login withdraws it. The service's browser secret
// authenticates every later call about the session; it stays in AuthState
// and is never part of a reply.
#pragma once

#include "platform/json.h"
#include "account/session_store.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::account {

inline constexpr const char* kQrAttemptMissing = "扫码登录会话不存在，请刷新二维码";

// What the page needs to draw the code; never the browser secret.
struct PublicQrLoginSession {
  std::string expires_at;
  std::uint64_t poll_interval_ms = 0;
  std::string qr_payload;
  std::string session_id;
};

struct QrLoginStatusUpdate {
  std::optional<std::string> display_name;
  std::string expires_at;
  bool signed_in = false;
  std::string status;
};

void to_json(Json& j, const PublicQrLoginSession& session);
void to_json(Json& j, const QrLoginStatusUpdate& update);

// A copy of the pending attempt, "扫码登录会话不存在，请刷新二维码" when none,
// "扫码登录状态不可用" when its lock is broken.
Result<QrLoginAttempt> current_qr_attempt(AuthState& state);
// Empties the slot only while it holds `session_id` (a newer attempt stays).
Result<NoReply> clear_qr_attempt(AuthState& state, std::string_view session_id);

// The commands.
Result<PublicQrLoginSession> begin_qr_login(const shell::CommandEnv& env, std::optional<std::string> locale);
Deferred<QrLoginStatusUpdate> poll_qr_login(const shell::CommandEnv& env);
Result<NoReply> cancel_qr_login(const shell::CommandEnv& env);

// The same on a given state (the commands pass the managed AuthState).
Result<PublicQrLoginSession> begin_qr_login_state(const shell::AppHandle& app, AuthState& state,
                                                  const std::optional<std::string>& locale);
Deferred<QrLoginStatusUpdate> poll_qr_login_state(const shell::AppHandle& app, AuthState& state);
Result<NoReply> cancel_qr_login_state(const shell::AppHandle& app, AuthState& state);

}  // namespace zuvo::account
