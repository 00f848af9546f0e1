// Closing the account, and withdrawing a pending closure. The service keeps
// the schedule; both answer the profile read afresh, which shows it.
#pragma once

#include "account/account_profile.h"
#include "account/session_store.h"
#include "shell/command_env.h"
#include "shell/deferred.h"

#include <optional>
#include <string>
#include <string_view>

namespace zuvo::account {

// The word the user types to confirm, compared byte for byte.
inline constexpr std::string_view kAccountCloseConfirmation = "CONFIRM";

Deferred<DesktopAccountProfile> close_account(const shell::CommandEnv& env, std::string confirmation,
                                              std::optional<std::string> locale);
Deferred<DesktopAccountProfile> cancel_account_closure(const shell::CommandEnv& env,
                                                       std::optional<std::string> locale);

// The same on a given state (the commands pass the managed AuthState).
Deferred<DesktopAccountProfile> close_account_state(const shell::AppHandle& app, AuthState& state,
                                                    std::string_view confirmation,
                                                    const std::optional<std::string>& locale);
Deferred<DesktopAccountProfile> cancel_account_closure_state(const shell::AppHandle& app, AuthState& state,
                                                             const std::optional<std::string>& locale);

}  // namespace zuvo::account
