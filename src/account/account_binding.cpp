/*
 * Changes the account's bound phone number or e-mail address by way of a code sent to the new one.
 * The sending step asks the service for the code and, once that is accepted, writes an attempt
 * into AuthState: destination, method, session revision and time. The redeeming step compares its
 * input with that attempt before it contacts the service, submits the change, clears the attempt
 * and answers a freshly read profile. Both steps normalize the destination in the same way, which
 * the comparison relies on.
 */
#include "account/account_binding.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"
#include "shell/record_args.h"

#include <utility>

namespace zuvo::account {

using namespace service;

namespace {

constexpr std::string_view kInvalidMethod = "INVALID_ACCOUNT_BIND_METHOD";

// Matches exactly, without trimming; the redeeming step trims its method before it calls this.
Result<bool> binding_method_is_phone(std::string_view method) {
  if (method == "phone") return true;
  if (method == "email") return false;
  return fail(std::string(kInvalidMethod));
}

// The key the service names the destination by.
const char* destination_key(bool is_phone) {
  return is_phone ? "phoneNumber" : "email";
}

}  // namespace

std::optional<std::string> AccountBindingInput::read_arg(const Json& value, AccountBindingInput& out) {
  // Read into a local first, so the caller's object stays unchanged when a field is missing or
  // malformed.
  AccountBindingInput read;
  auto error = shell::RecordArgs(value, "AccountBindingInput")
                   .required("code", read.code)
                   .required("destination", read.destination)
                   .required("method", read.method)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

bool binding_attempt_matches(const AccountBindingAttempt& attempt, std::string_view destination, bool is_phone,
                             std::uint64_t session_revision, std::uint64_t now_unix_seconds) {
  // A send time in the future (the clock went back) counts as just now.
  const std::uint64_t age = now_unix_seconds > attempt.sent_at ? now_unix_seconds - attempt.sent_at : 0;
  // The last second still counts: a code sent at 1000 matches at 1600 (age 600) and fails at 1601.
  // A different session revision fails whatever the age, so a code requested under one session is
  // not redeemed under another.
  return attempt.destination == destination && attempt.is_phone == is_phone &&
         attempt.session_revision == session_revision && age <= kBindingWindowSeconds;
}

Result<CodeDispatchSummary> send_account_binding_code_state(const shell::AppHandle& app, AuthState& state,
                                                            std::string_view destination,
                                                            const std::optional<std::string>& locale,
                                                            std::string_view method) {
  // Held until this function returns, whichever way: one code dispatch at a time.
  auto claim = state.try_claim(Activity::CodeDispatch);
  if (!claim) return fail("CODE_DISPATCH_IN_PROGRESS");
  auto phone = binding_method_is_phone(method);
  if (!phone) return std::move(phone).take_error();
  auto normalized = normalized_destination(destination, *phone);
  if (!normalized) return std::move(normalized).take_error();
  // Only the revision is used: the code request itself goes without a token.
  auto snapshot = stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();

  auto call = public_request(app, HttpMethod::Post, *phone ? "/v1/sms/send" : "/v1/email/send", locale);
  if (!call) return std::move(call).take_error();
  call->request.json_body(Json{{destination_key(*phone), *normalized}, {"type", "bind"}});
  auto response = send_once(call->client, call->request, "ACCOUNT_BIND_CODE_NETWORK_ERROR");
  if (!response) return std::move(response).take_error();
  auto envelope = response_envelope(*response, "账号验证码发送");
  if (!envelope) return std::move(envelope).take_error();
  // Each failure up to here returns before the slot is written, so an earlier attempt stays
  // redeemable when a new send fails.
  if (auto failure = typed_failure_text(*envelope, "ACCOUNT_BIND_CODE_FAILED")) return fail(std::move(*failure));

  // The clock is read after the service has accepted the request, so the time spent sending does
  // not shorten the 600 seconds.
  auto now = state.now_unix_seconds();
  if (!now) return std::move(now).take_error();
  auto stored = state.with_binding_attempt([&](std::optional<AccountBindingAttempt>& slot) -> Result<NoReply> {
    // There is one slot, and a new send replaces what it held. After codes to a first and then a
    // second address, only the second can be redeemed. The revision is the one read before the
    // request, so if the session's revision has changed since, the attempt no longer matches.
    slot = AccountBindingAttempt{std::move(*normalized), snapshot->revision, *now, *phone};
    return NoReply{};
  });
  if (!stored) return std::move(stored).take_error();
  return CodeDispatchSummary{};
}

Deferred<DesktopAccountProfile> update_account_binding_state(const shell::AppHandle& app, AuthState& state,
                                                             const AccountBindingInput& input,
                                                             const std::optional<std::string>& locale) {
  // Method, destination and code are checked before the session is looked up, so malformed input
  // is reported as such even when signed out.
  auto phone = binding_method_is_phone(trim_unicode_whitespace(input.method));
  if (!phone) return std::move(phone).take_error();
  auto destination = normalized_destination(input.destination, *phone);
  if (!destination) return std::move(destination).take_error();
  auto code = normalized_code(input.code);
  if (!code) return std::move(code).take_error();
  auto snapshot = stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  auto now = state.now_unix_seconds();
  if (!now) return std::move(now).take_error();

  // Takes a copy and leaves the slot filled. A mistyped code that the service rejects therefore
  // does not use up the attempt.
  auto attempt = state.with_binding_attempt(
      [](std::optional<AccountBindingAttempt>& slot) -> Result<std::optional<AccountBindingAttempt>> { return slot; });
  if (!attempt) return std::move(attempt).take_error();
  // The empty slot is tested first because the match dereferences it. No attempt, another
  // destination or method, another session and an expired code all give the same answer: request a
  // code first.
  if (!*attempt || !binding_attempt_matches(**attempt, *destination, *phone, snapshot->revision, *now)) {
    return fail("ACCOUNT_BIND_CODE_REQUIRED");
  }

  const std::string language = normalized_locale(locale);
  auto changed = send_account_change(
      app, *snapshot, language,
      AccountChange{*phone ? "/v1/users/change_phone" : "/v1/users/change_email", kDefaultRequestTimeout,
                    Json{{"code", *code}, {destination_key(*phone), *destination}}, "ACCOUNT_BIND_NETWORK_ERROR",
                    "账号绑定更新", "ACCOUNT_BIND_FAILED"});
  // Returning here keeps the attempt, so the user can try again within the same window without a
  // new code.
  if (!changed) return std::move(changed).take_error();
  // Redeemed: whatever attempt the slot holds by now is spent.
  auto cleared = state.with_binding_attempt([](std::optional<AccountBindingAttempt>& slot) -> Result<NoReply> {
    slot.reset();
    return NoReply{};
  });
  if (!cleared) return std::move(cleared).take_error();
  // The answer is read from the service rather than assembled from the input, in the language the
  // change was sent with.
  return fresh_account_profile(app, state, language);
}

Result<CodeDispatchSummary> send_account_binding_code(const shell::CommandEnv& env, std::string destination,
                                                      std::optional<std::string> locale, std::string method) {
  return send_account_binding_code_state(env.app, env.states.get<AuthState>(), destination, locale, method);
}

Deferred<DesktopAccountProfile> update_account_binding(const shell::CommandEnv& env, AccountBindingInput input,
                                                       std::optional<std::string> locale) {
  return update_account_binding_state(env.app, env.states.get<AuthState>(), input, locale);
}

}  // namespace zuvo::account
