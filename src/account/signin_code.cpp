#include "account/signin_code.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"
#include "account/session_login_response.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace zuvo::account {

using namespace service;

namespace {

constexpr std::string_view kInvalidMethod = "INVALID_LOGIN_METHOD";
constexpr std::string_view kInvalidPhone = "INVALID_PHONE";
constexpr std::string_view kInvalidEmail = "INVALID_EMAIL";
constexpr std::string_view kInvalidCode = "INVALID_VERIFICATION_CODE";
constexpr std::size_t kMaxEmailBytes = 254;

bool all_ascii_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Full Unicode lower-casing; nothing for text that is not UTF-8.
std::optional<std::string> lower_cased(std::string_view text) {
  if (!is_valid_utf8(text)) return std::nullopt;
  std::unique_ptr<gchar, decltype(&g_free)> lowered(
      g_utf8_strdown(text.data(), static_cast<gssize>(text.size())), &g_free);
  if (!lowered) return std::nullopt;
  return std::string(lowered.get());
}

bool valid_email(std::string_view email) {
  const auto at = email.find('@');
  if (at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view local = email.substr(0, at);
  const std::string_view domain = email.substr(at + 1);
  if (local.empty() || domain.find('.') == std::string_view::npos) return false;
  if (domain.front() == '.' || domain.back() == '.') return false;
  if (email.size() > kMaxEmailBytes) return false;
  for (const gchar* p = email.data(); p < email.data() + email.size(); p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (is_unicode_white_space(c) || is_unicode_control(c)) return false;
  }
  return true;
}

// The method decides the destination rule; true for "phone".
Result<bool> method_is_phone(std::string_view method) {
  if (method == "phone") return true;
  if (method == "email") return false;
  return fail(std::string(kInvalidMethod));
}

}  // namespace

void to_json(Json& j, const CodeDispatchSummary& summary) {
  j = Json{{"cooldownSeconds", summary.cooldown_seconds}};
}

void to_json(Json& j, const SessionSummary& summary) {
  j = Json{{"displayName", summary.display_name ? Json(*summary.display_name) : Json(nullptr)},
           {"signedIn", summary.signed_in}};
}

Result<std::string> normalized_destination(std::string_view text, bool phone) {
  const std::string_view trimmed = trim_unicode_whitespace(text);
  if (phone) {
    if (trimmed.size() < 9 || trimmed.size() > 15 || !all_ascii_digits(trimmed)) return fail(std::string(kInvalidPhone));
    return std::string(trimmed);
  }
  auto lowered = lower_cased(trimmed);
  if (!lowered || !valid_email(*lowered)) return fail(std::string(kInvalidEmail));
  return std::move(*lowered);
}

Result<std::string> normalized_code(std::string_view text) {
  const std::string_view trimmed = trim_unicode_whitespace(text);
  if (trimmed.size() < 6 || trimmed.size() > 9 || !all_ascii_digits(trimmed)) return fail(std::string(kInvalidCode));
  return std::string(trimmed);
}

std::optional<std::string> display_name_from_user(const Json& user) {
  if (!user.is_object()) return std::nullopt;
  for (const char* key : {"nick_name", "name", "user_name"}) {
    auto it = user.find(key);
    if (it == user.end() || !it->is_string()) continue;
    const std::string_view trimmed = trim_unicode_whitespace(it->get_ref<const std::string&>());
    // A blank name stops the search: the later keys are not consulted.
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
  }
  return std::nullopt;
}

Result<CodeDispatchSummary> send_login_code_state(const shell::AppHandle& app, AuthState& state,
                                                  std::string_view destination,
                                                  const std::optional<std::string>& locale, std::string_view method) {
  // Claimed before any check: a second send is refused whatever it asks for.
  auto claim = state.try_claim(Activity::CodeDispatch);
  if (!claim) return fail("CODE_DISPATCH_IN_PROGRESS");
  auto phone = method_is_phone(method);
  if (!phone) return std::move(phone).take_error();
  auto normalized = normalized_destination(destination, *phone);
  if (!normalized) return std::move(normalized).take_error();
  const std::string language = normalized_locale(locale);

  const Json body = *phone ? Json{{"phoneNumber", *normalized}, {"type", "login"}}
                           : Json{{"email", *normalized}, {"type", "login"}};
  auto call = public_request(app, HttpMethod::Post, *phone ? "/v1/sms/send" : "/v1/email/send", language);
  if (!call) return std::move(call).take_error();
  call->request.json_body(body);
  auto response = send_once(call->client, call->request, "CODE_DISPATCH_NETWORK_ERROR");
  if (!response) return std::move(response).take_error();

  auto envelope = response_envelope(*response, "验证码发送");
  if (!envelope) return std::move(envelope).take_error();
  if (envelope->error != 0) return fail(envelope->message ? *envelope->message : std::string("CODE_DISPATCH_FAILED"));
  return CodeDispatchSummary{};
}

Result<SessionSummary> login_with_code_state(const shell::AppHandle& app, AuthState& state, std::string_view code,
                                             std::string_view destination, const std::optional<std::string>& locale,
                                             std::string_view method) {
  auto claim = state.try_claim(Activity::SignIn);
  if (!claim) return fail("LOGIN_IN_PROGRESS");
  auto phone = method_is_phone(method);
  if (!phone) return std::move(phone).take_error();
  auto normalized = normalized_destination(destination, *phone);
  if (!normalized) return std::move(normalized).take_error();
  auto checked_code = normalized_code(code);
  if (!checked_code) return std::move(checked_code).take_error();
  const std::string language = normalized_locale(locale);

  const Json body{{"code", *checked_code},
                  {*phone ? "phone" : "email", *normalized},
                  {"login_platform", "macos"},
                  {"login_type", *phone ? "phone_login" : "email_login"},
                  {"register_distribution_channel", "direct-international"},
                  {"register_platform", "macos"}};
  auto call = public_request(app, HttpMethod::Post, "/v1/auth/login", language);
  if (!call) return std::move(call).take_error();
  call->request.json_body(body);
  auto response = send_once(call->client, call->request, "LOGIN_NETWORK_ERROR");
  if (!response) return std::move(response).take_error();

  auto login = response_json_with_limit<LoginResponse>(*response, "登录", kDefaultBodyCap, decode_login_response);
  if (!login) return std::move(login).take_error();
  if (login->error != 0) return fail(login->message ? *login->message : std::string("LOGIN_FAILED"));
  if (!login->access_token) return fail("LOGIN_INVALID_RESPONSE");
  auto stored = replace_session(state, *login->access_token, login->expires_in);
  if (!stored) return std::move(stored).take_error();
  return SessionSummary{display_name_from_user(login->user), true};
}

Result<CodeDispatchSummary> send_login_code(const shell::CommandEnv& env, std::string destination,
                                            std::optional<std::string> locale, std::string method) {
  return send_login_code_state(env.app, env.states.get<AuthState>(), destination, locale, method);
}

Result<SessionSummary> login_with_code(const shell::CommandEnv& env, std::string code, std::string destination,
                                       std::optional<std::string> locale, std::string method) {
  return login_with_code_state(env.app, env.states.get<AuthState>(), code, destination, locale, method);
}

}  // namespace zuvo::account
