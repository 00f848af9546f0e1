/*
 * Answers whether a session is stored and still running, and renews it over the network when it
 * nears its end. Both checks start from a snapshot of the stored session and pass its revision to
 * whatever clears or replaces it, so a session that changed in the meantime is not overwritten.
 * Finding no usable session at the start is an ordinary signed-out answer, while store, lock and
 * clock failures come back as errors.
 */
#include "account/session_commands.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"
#include "account/session_login_response.h"

namespace zuvo::account {

using namespace service;

namespace {

constexpr std::string_view kRenewalPath = "/v1/auth/refresh_token";
constexpr std::string_view kRenewalLabel = "会话续期";
// Never shown: a renewal that cannot be sent is only deferred.
constexpr std::string_view kRenewalNetworkCode = "SESSION_REFRESH_NETWORK_ERROR";

bool is_auth_required(const std::string& error) {
  return error == kAuthRequired;
}

SessionStatusSummary signed_out() {
  return {};
}

SessionStatusSummary signed_in(std::optional<std::uint64_t> expiry) {
  // Filled by position: the flags are refresh_deferred, refreshed and signed_in, so reordering the
  // struct's members would change the answers without a compile error.
  return {expiry, false, false, true};
}

SessionStatusSummary deferred(std::optional<std::uint64_t> expiry) {
  return {expiry, true, false, true};
}

// The session changed while this call looked at it: answer what is there now.
Result<SessionStatusSummary> reread(AuthState& state) {
  auto snapshot = stored_session_snapshot(state);
  if (!snapshot) {
    if (is_auth_required(snapshot.error())) return signed_out();
    return std::move(snapshot).take_error();
  }
  // The expiry is passed on unchecked and no second renewal is tried, even if the new session is
  // close to its end.
  return signed_in(snapshot->session.expires_at_unix_seconds);
}

// After clear_session_for_revision: removed means signed out, else re-read.
Result<SessionStatusSummary> after_clear(AuthState& state, Result<bool> cleared) {
  if (!cleared) return std::move(cleared).take_error();
  if (*cleared) return signed_out();
  return reread(state);
}

}  // namespace

void to_json(Json& j, const SessionStatusSummary& summary) {
  j = Json{{"expiresAtUnixSeconds",
            summary.expires_at_unix_seconds ? Json(*summary.expires_at_unix_seconds) : Json(nullptr)},
           {"refreshDeferred", summary.refresh_deferred},
           {"refreshed", summary.refreshed},
           {"signedIn", summary.signed_in}};
}

Result<SessionStatusSummary> ensure_session_state(const shell::AppHandle& app, AuthState& state,
                                                  const std::optional<std::string>& locale) {
  auto snapshot = stored_session_snapshot(state);
  if (!snapshot) {
    if (is_auth_required(snapshot.error())) return signed_out();
    return std::move(snapshot).take_error();
  }
  auto now = state.now_unix_seconds();
  if (!now) return std::move(now).take_error();

  const auto expiry = snapshot->session.expires_at_unix_seconds;
  // An expiry equal to the current second already counts as over. This test must precede the next
  // one, whose unsigned subtraction would wrap to a huge number for a past expiry and report a
  // dead session as signed in.
  if (expiry && *expiry <= *now) return after_clear(state, clear_session_for_revision(state, snapshot->revision));
  // With 86,401 seconds left the call ends here; with exactly 86,400 it goes on to renew. A
  // session without a known expiry passes both tests and is renewed too.
  if (expiry && *expiry - *now > kRenewalWindowSeconds) return signed_in(expiry);

  // One renewal at a time; the others answer from their snapshot.
  auto claim = state.try_claim(Activity::Refresh);
  // The claim lives until this function returns, so the flag covers the request and the
  // replacement and is freed on every exit below.
  if (!claim) return signed_in(expiry);

  auto call = session_request(app, *snapshot, HttpMethod::Post, kRenewalPath, locale);
  if (!call) return std::move(call).take_error();
  auto response = send_once(call->client, call->request, kRenewalNetworkCode);
  if (!response) return deferred(expiry);

  // A sign-in, sign-out or other renewal came in meanwhile: this answer is stale.
  if (state.revision() != snapshot->revision) return reread(state);
  // The check above ran without a lock, so the clear compares the revision again under the write
  // lock; a sign-in landing between the two survives and is re-read.
  if (response->status == 401) return after_clear(state, clear_session_for_revision(state, snapshot->revision));

  auto login =
      response_json_with_limit<LoginResponse>(*response, kRenewalLabel, kDefaultBodyCap, decode_login_response);
  if (!login || !login->access_token || login->error != 0) return deferred(expiry);

  auto replaced = replace_session_for_revision(state, snapshot->revision, *login->access_token, login->expires_in);
  if (!replaced) return std::move(replaced).take_error();
  if (!*replaced) return reread(state);
  // Read back because saving may substitute the lifetime: an expires_in of 30 is stored as 14
  // days.
  auto fresh = stored_session_snapshot(state);
  if (!fresh) return std::move(fresh).take_error();
  return SessionStatusSummary{fresh->session.expires_at_unix_seconds, false, true, true};
}

Result<bool> saved_session_present(AuthState& state) {
  auto snapshot = stored_session_snapshot(state);
  if (!snapshot) {
    if (is_auth_required(snapshot.error())) return false;
    return std::move(snapshot).take_error();
  }
  auto now = state.now_unix_seconds();
  if (!now) return std::move(now).take_error();
  const auto expiry = snapshot->session.expires_at_unix_seconds;
  // No known expiry counts as present; an expired session is removed as a side effect of asking.
  if (!expiry || *expiry > *now) return true;
  auto cleared = clear_session_for_revision(state, snapshot->revision);
  if (!cleared) return std::move(cleared).take_error();
  return false;
}

Result<SessionStatusSummary> ensure_session(const shell::CommandEnv& env, std::optional<std::string> locale) {
  return ensure_session_state(env.app, env.states.get<AuthState>(), locale);
}

Result<NoReply> sign_out(const shell::CommandEnv& env) {
  return sign_out_session(env.states.get<AuthState>());
}

Result<bool> has_saved_session(const shell::CommandEnv& env) {
  return saved_session_present(env.states.get<AuthState>());
}

}  // namespace zuvo::account
