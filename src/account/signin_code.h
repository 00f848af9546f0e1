// Code sign-in: send_login_code asks the service to send a one-time code to a
// phone number or e-mail address, login_with_code exchanges it for a session.
// Neither sends a bearer token; a stored session is replaced on success.
#pragma once

#include "platform/json.h"
#include "account/session_store.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::account {

// Fixed by the host, not by the service.
inline constexpr std::uint16_t kCodeCooldownSeconds = 60;

struct CodeDispatchSummary {
  std::uint16_t cooldown_seconds = kCodeCooldownSeconds;
};

struct SessionSummary {
  std::optional<std::string> display_name;
  bool signed_in = true;
};

void to_json(Json& j, const CodeDispatchSummary& summary);
void to_json(Json& j, const SessionSummary& summary);

// Phone: 9 to 15 ASCII digits once trimmed. E-mail: trimmed and lower-cased,
// one "@", a dotted domain, at most 254 bytes, no white space or control
// characters. Errors "INVALID_PHONE" / "INVALID_EMAIL".
Result<std::string> normalized_destination(std::string_view text, bool phone);
// 6 to 9 ASCII digits once trimmed, else "INVALID_VERIFICATION_CODE".
Result<std::string> normalized_code(std::string_view text);
// The first text of nick_name, name, user_name, trimmed; nothing when that
// text is blank or `user` is not an object.
std::optional<std::string> display_name_from_user(const Json& user);

// The commands (arguments in the table's order).
Result<CodeDispatchSummary> send_login_code(const shell::CommandEnv& env, std::string destination,
                                            std::optional<std::string> locale, std::string method);
Result<SessionSummary> login_with_code(const shell::CommandEnv& env, std::string code, std::string destination,
                                       std::optional<std::string> locale, std::string method);

// The same on a given state (the commands pass the managed AuthState).
Result<CodeDispatchSummary> send_login_code_state(const shell::AppHandle& app, AuthState& state,
                                                  std::string_view destination,
                                                  const std::optional<std::string>& locale, std::string_view method);
Result<SessionSummary> login_with_code_state(const shell::AppHandle& app, AuthState& state, std::string_view code,
                                             std::string_view destination, const std::optional<std::string>& locale,
                                             std::string_view method);

}  // namespace zuvo::account
