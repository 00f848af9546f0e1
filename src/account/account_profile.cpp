#include "account/account_profile.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"
#include "shell/config.h"

#include <utility>

namespace zuvo::account {

using namespace service;

namespace {

constexpr std::string_view kUserInfoPath = "/v1/users/get_user_info";

}  // namespace

ImageHostPolicy account_avatar_hosts(const shell::AppHandle& app) {
  ImageHostPolicy hosts;
  hosts.api_origin = url_origin(app.api_origin).value_or("");
  hosts.hosts = {std::string(config::kDocsHost), std::string(config::kTestApiHost),
                 std::string(config::kMakerAssetHost)};
  hosts.storage_domain = config::kObjectStorageDomain;
  return hosts;
}

Deferred<AccountValue> fetch_account_value(const shell::AppHandle& app, AuthState& state, const std::string& language) {
  auto call = session_request(app, state, HttpMethod::Get, kUserInfoPath, language);
  if (!call) return std::move(call).take_error();

  const ReplyRules rules{.label = "账号资料",
                         .failed_code = "ACCOUNT_PROFILE_LOAD_FAILED",
                         .invalid_code = "ACCOUNT_PROFILE_INVALID_RESPONSE",
                         .session = call->snapshot.ticket};
  return send_idempotent_get(call->client, std::move(call->request), "ACCOUNT_PROFILE_NETWORK_ERROR")
      .then([rules, token = call->snapshot.session.token](Result<HttpResponse> response) -> Result<AccountValue> {
        if (!response) return std::move(response).take_error();
        auto user = read_typed_reply(*response, rules);
        if (!user) return std::move(user).take_error();
        return AccountValue{std::move(*user), token};
      });
}

Deferred<DesktopAccountProfile> fresh_account_profile(const shell::AppHandle& app, AuthState& state,
                                                      const std::string& language) {
  return fetch_account_value(app, state, language)
      .then([hosts = account_avatar_hosts(app)](Result<AccountValue> value) -> Result<DesktopAccountProfile> {
        if (!value) return std::move(value).take_error();
        return public_account_profile(value->user, hosts);
      });
}

Result<NoReply> send_account_change(const shell::AppHandle& app, const SessionSnapshot& snapshot,
                                    const std::string& language, const AccountChange& change) {
  auto call = session_request(app, snapshot, HttpMethod::Post, change.path, language, change.timeout);
  if (!call) return std::move(call).take_error();
  if (change.body) call->request.json_body(*change.body);
  auto response = send_once(call->client, call->request, change.network_code);
  if (!response) return std::move(response).take_error();

  const ReplyRules rules{.label = change.label,
                         .failed_code = change.failed_code,
                         .session = snapshot.ticket,
                         .needs_payload = false};
  auto reply = read_typed_reply(*response, rules);
  if (!reply) return std::move(reply).take_error();
  return NoReply{};
}

Deferred<DesktopAccountProfile> get_account_profile(const shell::CommandEnv& env, std::optional<std::string> locale) {
  return fresh_account_profile(env.app, env.states.get<AuthState>(), normalized_locale(locale));
}

Deferred<DesktopAccountEntitlements> get_account_entitlements(const shell::CommandEnv& env,
                                                              std::optional<std::string> locale) {
  return fetch_account_value(env.app, env.states.get<AuthState>(), normalized_locale(locale))
      .then([](Result<AccountValue> value) -> Result<DesktopAccountEntitlements> {
        if (!value) return std::move(value).take_error();
        return public_account_entitlements(value->user);
      });
}

}  // namespace zuvo::account
