#include "account/signin_capabilities.h"

#include "service/http_client.h"
#include "account/signin_reply.h"

#include <optional>
#include <string>

namespace zuvo::account {

using namespace service;

namespace {

// `desktopQrLogin` must be a boolean when present; absent counts as false.
std::optional<AuthCapabilities> decode_capabilities(const Json& data) {
  if (!data.is_object()) return std::nullopt;
  auto it = data.find("desktopQrLogin");
  if (it == data.end()) return AuthCapabilities{};
  if (!it->is_boolean()) return std::nullopt;
  return AuthCapabilities{it->get<bool>()};
}

}  // namespace

void to_json(Json& j, const AuthCapabilities& capabilities) {
  j = Json{{"desktopQrLogin", capabilities.desktop_qr_login}};
}

Deferred<AuthCapabilities> desktop_auth_capabilities_at(const shell::AppHandle& app) {
  auto client = api_client_with_timeout(app, kDefaultRequestTimeout);
  if (!client) return std::move(client).take_error();
  ApiRequest request(app, HttpMethod::Get, "/v1/auth/capabilities");
  desktop_request(request, app);
  return send_idempotent_get(*client, std::move(request), "无法连接登录服务，请检查网络后重试")
      .then([](Result<HttpResponse> response) -> Result<AuthCapabilities> {
        if (!response) return std::move(response).take_error();
        auto data =
            read_signin_envelope<AuthCapabilities>(*response, "登录能力检查", "登录能力检查失败", decode_capabilities);
        if (!data) return std::move(data).take_error();
        return data->value_or(AuthCapabilities{});
      });
}

Deferred<AuthCapabilities> desktop_auth_capabilities(const shell::CommandEnv& env) {
  return desktop_auth_capabilities_at(env.app);
}

Result<NoReply> sign_in_with_apple_state(AuthState& state) {
  auto claim = state.try_claim(Activity::SignIn);
  if (!claim) return fail("登录正在进行，请完成当前 Apple 登录窗口");
  return fail("Apple 登录计划作为次入口，当前构建尚未启用");
}

Result<NoReply> sign_in_with_apple(const shell::CommandEnv& env) {
  return sign_in_with_apple_state(env.states.get<AuthState>());
}

}  // namespace zuvo::account
