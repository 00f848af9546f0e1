// The rest of the sign-in surface: which sign-in methods the service offers
// the desktop, and the Apple entry point that this build does not offer.
#pragma once

#include "platform/json.h"
#include "account/session_store.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

namespace zuvo::account {

struct AuthCapabilities {
  bool desktop_qr_login = false;
};

void to_json(Json& j, const AuthCapabilities& capabilities);

// One GET of /v1/auth/capabilities (retried once), no token, no language.
Deferred<AuthCapabilities> desktop_auth_capabilities(const shell::CommandEnv& env);
Deferred<AuthCapabilities> desktop_auth_capabilities_at(const shell::AppHandle& app);

// Always a refusal; contacts nothing and leaves the sign-in flag as it was.
Result<NoReply> sign_in_with_apple(const shell::CommandEnv& env);
Result<NoReply> sign_in_with_apple_state(AuthState& state);

}  // namespace zuvo::account
