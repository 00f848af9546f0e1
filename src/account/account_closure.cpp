/*
 * Requests the closing of the account, or withdraws that request. Both commands go through
 * closure_request and differ in the path, the error codes and the label they hand it; closing also
 * demands the typed confirmation first. The shared part takes the session snapshot, sends the
 * change and then reads the profile again, so the page gets the service's own view of the account.
 */
#include "account/account_closure.h"

#include "service/http_client.h"
#include "service/json_readers.h"

#include <utility>

namespace zuvo::account {

using namespace service;

namespace {

// A body-less POST, then the profile as the service has it afterwards.
Deferred<DesktopAccountProfile> closure_request(const shell::AppHandle& app, AuthState& state,
                                                const std::optional<std::string>& locale, const AccountChange& change) {
  // Without a usable session the command ends here, before any request.
  auto snapshot = stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  const std::string language = normalized_locale(locale);
  auto sent = send_account_change(app, *snapshot, language, change);
  // A refused or failed POST returns its own error and the profile is not read, so a returned
  // profile means the service accepted the change.
  if (!sent) return std::move(sent).take_error();
  return fresh_account_profile(app, state, language);
}

}  // namespace

// The comparison neither trims nor ignores case: "confirm" and "CONFIRM " are both refused, with
// no session lookup and no request.
Deferred<DesktopAccountProfile> close_account_state(const shell::AppHandle& app, AuthState& state,
                                                    std::string_view confirmation,
                                                    const std::optional<std::string>& locale) {
  // Tested here too, and before the session: the page's own check is not enough.
  if (confirmation != kAccountCloseConfirmation) return fail("ACCOUNT_CLOSE_CONFIRMATION_REQUIRED");
  return closure_request(app, state, locale,
                         AccountChange{"/v1/users/close_user", kDefaultRequestTimeout, std::nullopt,
                                       "ACCOUNT_CLOSE_NETWORK_ERROR", "账号注销", "ACCOUNT_CLOSE_FAILED"});
}

Deferred<DesktopAccountProfile> cancel_account_closure_state(const shell::AppHandle& app, AuthState& state,
                                                             const std::optional<std::string>& locale) {
  // Withdrawing needs no typed word; it goes straight to the shared request.
  return closure_request(app, state, locale,
                         AccountChange{"/v1/users/cancel_close_user", kDefaultRequestTimeout, std::nullopt,
                                       "ACCOUNT_CLOSE_CANCEL_NETWORK_ERROR", "撤销账号注销",
                                       "ACCOUNT_CLOSE_CANCEL_FAILED"});
}

Deferred<DesktopAccountProfile> close_account(const shell::CommandEnv& env, std::string confirmation,
                                              std::optional<std::string> locale) {
  return close_account_state(env.app, env.states.get<AuthState>(), confirmation, locale);
}

Deferred<DesktopAccountProfile> cancel_account_closure(const shell::CommandEnv& env,
                                                       std::optional<std::string> locale) {
  return cancel_account_closure_state(env.app, env.states.get<AuthState>(), locale);
}

}  // namespace zuvo::account
