#include "account/signin_qr.h"

#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"
#include "account/session_login_response.h"
#include "account/signin_code.h"
#include "account/signin_reply.h"
#include "shell/config.h"

#include <algorithm>
#include <utility>

namespace zuvo::account {

using namespace service;

namespace {

constexpr std::string_view kSessionsPath = "/v1/auth/qr/sessions";
constexpr std::string_view kSecretHeader = "x-qr-browser-secret";
constexpr const char* kInvalidQrSession = "扫码登录服务返回了无效会话";

// The service's answer to the creation request.
struct QrSessionData {
  std::string browser_secret;
  std::string expires_at;
  std::uint64_t poll_interval_ms = 0;
  std::string qr_payload;
  std::string session_id;
};

struct QrStatusData {
  std::string expires_at;
  std::string status;
};

std::optional<std::string> required_text(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<QrSessionData> decode_session_data(const Json& data) {
  if (!data.is_object()) return std::nullopt;
  auto secret = required_text(data, "browserSecret");
  auto expires = required_text(data, "expiresAt");
  auto payload = required_text(data, "qrPayload");
  auto id = required_text(data, "sessionId");
  auto interval = data.find("pollIntervalMs");
  if (!secret || !expires || !payload || !id || interval == data.end() || !interval->is_number_unsigned()) {
    return std::nullopt;
  }
  return QrSessionData{std::move(*secret), std::move(*expires), interval->get<std::uint64_t>(), std::move(*payload),
                       std::move(*id)};
}

std::optional<QrStatusData> decode_status_data(const Json& data) {
  if (!data.is_object()) return std::nullopt;
  auto expires = required_text(data, "expiresAt");
  auto status = required_text(data, "status");
  if (!expires || !status) return std::nullopt;
  return QrStatusData{std::move(*expires), std::move(*status)};
}

// Visible ASCII only: the secret goes into a header as it is.
bool valid_browser_secret(std::string_view secret) {
  return secret.size() >= 32 && secret.size() <= 256 &&
         std::all_of(secret.begin(), secret.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

bool valid_session(const QrSessionData& s) {
  return s.session_id.size() >= 24 && s.session_id.size() <= 64 && valid_browser_secret(s.browser_secret) &&
         s.qr_payload.size() >= 8 && s.qr_payload.starts_with("https://") && s.poll_interval_ms >= 1000 &&
         s.poll_interval_ms <= 10000;
}

// The session's path; the id is one percent-encoded segment, so a hostile
// id can never reach another path or add a query.
std::optional<std::string> session_path(std::string_view session_id, std::string_view suffix = {}) {
  auto segment = path_segment(session_id);
  if (!segment) return std::nullopt;
  return std::string(kSessionsPath) + "/" + *segment + std::string(suffix);
}

// A request about an existing session: common headers and the browser secret.
ApiRequest attempt_request(const shell::AppHandle& app, HttpMethod method, const std::string& path,
                           const QrLoginAttempt& attempt) {
  ApiRequest request(app, method, path);
  desktop_request(request, app);
  request.header(kSecretHeader, attempt.browser_secret);
  return request;
}

// Sends a request about `attempt` once; a path that cannot be built is a transport failure.
Result<HttpResponse> send_about(const ApiClient& client, const shell::AppHandle& app, HttpMethod method,
                                const QrLoginAttempt& attempt, std::string_view suffix, std::string_view network_code) {
  auto path = session_path(attempt.session_id, suffix);
  if (!path) return fail(std::string(network_code));
  ApiRequest request = attempt_request(app, method, *path, attempt);
  // Only the status of a withdrawal matters.
  if (method == HttpMethod::Delete) request.headers_only();
  return send_once(client, request, network_code);
}

// Takes the attempt out of the slot.
Result<std::optional<QrLoginAttempt>> take_qr_attempt(AuthState& state) {
  return state.with_qr_attempt([](std::optional<QrLoginAttempt>& slot) -> Result<std::optional<QrLoginAttempt>> {
    std::optional<QrLoginAttempt> taken;
    taken.swap(slot);
    return taken;
  });
}

QrLoginStatusUpdate not_signed_in(std::string expires_at, std::string status) {
  return QrLoginStatusUpdate{std::nullopt, std::move(expires_at), false, std::move(status)};
}

// After "approved": exchanges the session for an access token and stores it.
Result<QrLoginStatusUpdate> consume(const shell::AppHandle& app, AuthState& state, const QrLoginAttempt& attempt,
                                    std::string expires_at) {
  auto client = api_client_with_timeout(app, kDefaultRequestTimeout);
  if (!client) return std::move(client).take_error();
  auto response = send_about(*client, app, HttpMethod::Post, attempt, "/consume", "登录确认读取失败，请重试");
  if (!response) return std::move(response).take_error();
  auto login = response_json_with_limit<LoginResponse>(*response, "登录确认", kDefaultBodyCap, decode_login_response);
  if (!login) return std::move(login).take_error();
  if (auto failure = signin_failure_text(login->error, login->message, "扫码登录失败")) return fail(std::move(*failure));
  if (!login->access_token) return fail("登录服务未返回会话");
  auto stored = replace_session(state, *login->access_token, login->expires_in);
  if (!stored) return std::move(stored).take_error();
  auto cleared = clear_qr_attempt(state, attempt.session_id);
  if (!cleared) return std::move(cleared).take_error();
  return QrLoginStatusUpdate{display_name_from_user(login->user), std::move(expires_at), true, "consumed"};
}

Result<QrLoginStatusUpdate> act_on_status(const shell::AppHandle& app, AuthState& state,
                                          const QrLoginAttempt& attempt, Result<HttpResponse> response) {
  if (!response) return std::move(response).take_error();
  auto data = read_signin_envelope<QrStatusData>(*response, "扫码状态读取", "扫码状态读取失败", decode_status_data);
  if (!data) return std::move(data).take_error();
  if (!*data) return fail("扫码状态响应不完整");
  QrStatusData& status = **data;

  if (status.status == "pending" || status.status == "scanned") {
    return not_signed_in(std::move(status.expires_at), std::move(status.status));
  }
  if (status.status == "approved") return consume(app, state, attempt, std::move(status.expires_at));
  if (status.status == "expired" || status.status == "rejected" || status.status == "cancelled" ||
      status.status == "consumed") {
    auto cleared = clear_qr_attempt(state, attempt.session_id);
    if (!cleared) return std::move(cleared).take_error();
    // Consumed elsewhere: this desktop holds no session, so the page must not
    // show a sign-in; it offers a fresh code as for an expired one.
    if (status.status == "consumed") status.status = "expired";
    return not_signed_in(std::move(status.expires_at), std::move(status.status));
  }
  return fail("扫码登录服务返回了未知状态");
}

}  // namespace

void to_json(Json& j, const PublicQrLoginSession& session) {
  j = Json{{"expiresAt", session.expires_at},
           {"pollIntervalMs", session.poll_interval_ms},
           {"qrPayload", session.qr_payload},
           {"sessionId", session.session_id}};
}

void to_json(Json& j, const QrLoginStatusUpdate& update) {
  j = Json{{"displayName", update.display_name ? Json(*update.display_name) : Json(nullptr)},
           {"expiresAt", update.expires_at},
           {"signedIn", update.signed_in},
           {"status", update.status}};
}

Result<QrLoginAttempt> current_qr_attempt(AuthState& state) {
  return state.with_qr_attempt([](std::optional<QrLoginAttempt>& slot) -> Result<QrLoginAttempt> {
    if (!slot) return fail(kQrAttemptMissing);
    return *slot;
  });
}

Result<NoReply> clear_qr_attempt(AuthState& state, std::string_view session_id) {
  return state.with_qr_attempt([&](std::optional<QrLoginAttempt>& slot) -> Result<NoReply> {
    if (slot && slot->session_id == session_id) slot.reset();
    return NoReply{};
  });
}

Result<PublicQrLoginSession> begin_qr_login_state(const shell::AppHandle& app, AuthState& state,
                                                  const std::optional<std::string>& locale) {
  auto claim = state.try_claim(Activity::SignIn);
  if (!claim) return fail("正在创建登录会话，请稍候");
  auto earlier = take_qr_attempt(state);
  if (!earlier) return std::move(earlier).take_error();

  if (*earlier) {
    auto client = api_client_with_timeout(app, kDefaultRequestTimeout);
    if (!client) return std::move(client).take_error();
    // Withdrawn as a courtesy to the service; its outcome changes nothing here.
    (void)send_about(*client, app, HttpMethod::Delete, **earlier, {}, "QR_WITHDRAW_NETWORK_ERROR");
  }

  const std::string language = normalized_locale(locale);
  const Json body{{"deviceLabel", "岚穹 / Tevrando Desktop " + std::string(config::kVersionText)},
                  {"locale", language}};
  auto client = api_client_with_timeout(app, kDefaultRequestTimeout);
  if (!client) return std::move(client).take_error();
  ApiRequest request(app, HttpMethod::Post, kSessionsPath);
  desktop_request(request, app);
  request.language(language);
  request.json_body(body);
  auto response = send_once(*client, request, "无法连接扫码登录服务，请检查网络后重试");
  if (!response) return std::move(response).take_error();

  auto data = read_signin_envelope<QrSessionData>(*response, "扫码登录", "无法创建扫码登录会话", decode_session_data);
  if (!data) return std::move(data).take_error();
  if (!*data) return fail("扫码登录服务未返回会话");
  QrSessionData& session = **data;
  if (!valid_session(session)) return fail(kInvalidQrSession);

  auto stored = state.with_qr_attempt([&](std::optional<QrLoginAttempt>& slot) -> Result<NoReply> {
    slot = QrLoginAttempt{session.browser_secret, session.session_id};
    return NoReply{};
  });
  if (!stored) return std::move(stored).take_error();
  return PublicQrLoginSession{std::move(session.expires_at), session.poll_interval_ms, std::move(session.qr_payload),
                              std::move(session.session_id)};
}

Deferred<QrLoginStatusUpdate> poll_qr_login_state(const shell::AppHandle& app, AuthState& state) {
  auto attempt = current_qr_attempt(state);
  if (!attempt) return std::move(attempt).take_error();
  auto client = api_client_with_timeout(app, kDefaultRequestTimeout);
  if (!client) return std::move(client).take_error();
  constexpr std::string_view kNetwork = "扫码状态读取失败，请检查网络";
  auto path = session_path(attempt->session_id);
  if (!path) return fail(std::string(kNetwork));
  return send_idempotent_get(*client, attempt_request(app, HttpMethod::Get, *path, *attempt), std::string(kNetwork))
      .then([&app, &state, attempt = std::move(*attempt)](Result<HttpResponse> response) {
        return act_on_status(app, state, attempt, std::move(response));
      });
}

Result<NoReply> cancel_qr_login_state(const shell::AppHandle& app, AuthState& state) {
  auto taken = take_qr_attempt(state);
  if (!taken) return std::move(taken).take_error();
  if (!*taken) return NoReply{};
  auto client = api_client_with_timeout(app, kDefaultRequestTimeout);
  if (!client) return std::move(client).take_error();
  auto response = send_about(*client, app, HttpMethod::Delete, **taken, {}, "无法取消扫码登录会话");
  if (!response) return std::move(response).take_error();
  if (response->status < 200 || response->status > 299) return fail("扫码登录会话取消失败");
  return NoReply{};
}

Result<PublicQrLoginSession> begin_qr_login(const shell::CommandEnv& env, std::optional<std::string> locale) {
  return begin_qr_login_state(env.app, env.states.get<AuthState>(), locale);
}

Deferred<QrLoginStatusUpdate> poll_qr_login(const shell::CommandEnv& env) {
  return poll_qr_login_state(env.app, env.states.get<AuthState>());
}

Result<NoReply> cancel_qr_login(const shell::CommandEnv& env) {
  return cancel_qr_login_state(env.app, env.states.get<AuthState>());
}

}  // namespace zuvo::account
