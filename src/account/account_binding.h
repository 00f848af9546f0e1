// Changing the bound e-mail address or mobile number in two steps: a code is
// sent to the new destination (the attempt is remembered in AuthState), then
// redeemed for exactly that destination and method, under the same session,
// within 600 seconds.
#pragma once

#include "account/account_profile.h"
#include "account/session_store.h"
#include "account/signin_code.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::account {

// How long a sent binding code can be redeemed.
inline constexpr std::uint64_t kBindingWindowSeconds = 600;

struct AccountBindingInput {
  std::string code;
  std::string destination;
  std::string method;  // "email" or "phone", blanks around allowed

  static std::optional<std::string> read_arg(const Json& value, AccountBindingInput& out);
};

// Whether a stored attempt may be redeemed now for this destination and method.
bool binding_attempt_matches(const AccountBindingAttempt& attempt, std::string_view destination, bool is_phone,
                             std::uint64_t session_revision, std::uint64_t now_unix_seconds);

Result<CodeDispatchSummary> send_account_binding_code(const shell::CommandEnv& env, std::string destination,
                                                      std::optional<std::string> locale, std::string method);
Deferred<DesktopAccountProfile> update_account_binding(const shell::CommandEnv& env, AccountBindingInput input,
                                                       std::optional<std::string> locale);

// The same on a given state (the commands pass the managed AuthState).
Result<CodeDispatchSummary> send_account_binding_code_state(const shell::AppHandle& app, AuthState& state,
                                                            std::string_view destination,
                                                            const std::optional<std::string>& locale,
                                                            std::string_view method);
Deferred<DesktopAccountProfile> update_account_binding_state(const shell::AppHandle& app, AuthState& state,
                                                             const AccountBindingInput& input,
                                                             const std::optional<std::string>& locale);

}  // namespace zuvo::account
