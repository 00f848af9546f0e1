/*
 * Runs the four chat commands: open a chat on a report, list its messages, authorise more
 * questions and send one. Each builds a call with its path and error codes, sends it, and gives
 * the reply's data to a reader from report_chat.h; a reply the reader refuses becomes the
 * invalid-response code. The three posting commands share post_chat and return a Result, while the
 * list returns a Deferred and reads its reply in a continuation. Input is checked before a call is
 * built. The last four functions only fetch the account state from the environment and pass their
 * arguments on.
 */
#include "reports/report_chat_commands.h"

#include "reports/report_requests.h"

#include <chrono>
#include <type_traits>
#include <utility>

namespace zuvo::reports {

using service::HttpMethod;

namespace {

// Equals 2 * 1024 * 1024. The list, quota and send calls set it; the create call does not and
// keeps the default of its options.
constexpr std::size_t kChatReplyCap = 2'097'152;
// The answer is written while the user waits for it.
constexpr std::chrono::milliseconds kChatSendTimeout{95'000};
// Kept as text because it goes straight into the query string.
constexpr std::string_view kMessageLimit = "100";

Error invalid_reply() {
  return fail(std::string(kReportChatInvalidResponse));
}

// The POST of `call`, then `data` read by `read` (data -> optional record).
template <class Read>
auto post_chat(ReportCall call, const Json& body, Read read)
    -> Result<typename std::invoke_result_t<Read&, const Json&>::value_type> {
  // The result type comes from the reader: one that returns an optional DesktopReportChatReply
  // makes this a Result of DesktopReportChatReply. A failed post is passed on with its own error,
  // and the reader is not run.
  auto data = post_report(std::move(call), body);
  if (!data) return std::move(data).take_error();
  auto record = read(static_cast<const Json&>(*data));
  if (!record) return invalid_reply();
  // The record has to own its texts, since the JSON it was read from is destroyed on return.
  return std::move(*record);
}

// Shared by listing and sending, which differ in method only: session 42 gives
// "/v1/chat/sessions/42/messages". The id is a number that callers have checked to be above 0, so
// nothing needs escaping.
std::string messages_path(std::int64_t session_id) {
  return "/v1/chat/sessions/" + std::to_string(session_id) + "/messages";
}

}  // namespace

Result<DesktopReportChatStart> create_report_chat_session_state(const shell::AppHandle& app, account::AuthState& state,
                                                                CreateReportChatSessionInput input,
                                                                const std::optional<std::string>& locale) {
  // Comes before the input check, so a failure to get the stored session is reported even when the
  // title is bad too. The other commands hand the state to report_call after checking their input.
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  auto cleaned = normalized_report_chat_session_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  auto call = report_call(app, std::move(*snapshot), HttpMethod::Post,
                          {.path = "/v1/chat/sessions",
                           .label = "报告问卜会话",
                           .network_code = "REPORT_CHAT_CREATE_NETWORK_ERROR",
                           .failed_code = "REPORT_CHAT_CREATE_FAILED",
                           .invalid_code = kReportChatInvalidResponse},
                          locale);
  if (!call) return std::move(call).take_error();
  // The lambda refers to `cleaned` without copying it, which holds because post_chat runs the
  // reader before this function returns. The cleaned input, not the raw one, supplies the fallback
  // type, id and title.
  return post_chat(std::move(*call), report_chat_session_payload(*cleaned),
                   [&request = *cleaned](const Json& data) { return report_chat_start(data, request); });
}

Deferred<DesktopReportChatMessagePage> list_report_chat_messages_state(const shell::AppHandle& app,
                                                                       account::AuthState& state,
                                                                       std::int64_t session_id,
                                                                       const std::optional<std::string>& locale) {
  // Checked before the path is built, so an id of 0 or below never ends up in a URL.
  if (session_id <= 0) return fail(std::string(kInvalidReportChatSessionId));
  auto call = report_call(app, state, HttpMethod::Get,
                          {.path = messages_path(session_id),
                           .label = "报告问卜消息",
                           .cap = kChatReplyCap,
                           .network_code = "REPORT_CHAT_MESSAGES_NETWORK_ERROR",
                           .failed_code = "REPORT_CHAT_MESSAGES_LOAD_FAILED",
                           .invalid_code = kReportChatInvalidResponse},
                          locale);
  if (!call) return fail(call.error());
  // Has to be added before the call is moved into get_report on the next line.
  call->request.query("limit", kMessageLimit);
  // The continuation captures nothing, so it does not depend on this function's arguments still
  // existing when the reply arrives.
  return get_report(std::move(*call)).then([](Result<Json> data) -> Result<DesktopReportChatMessagePage> {
    if (!data) return std::move(data).take_error();
    auto page = report_chat_message_page(*data);
    // Reached when the session is missing or unusable; a chat without messages is still a valid
    // page.
    if (!page) return invalid_reply();
    return std::move(*page);
  });
}

Result<DesktopReportChatQuota> authorize_report_chat_quota_state(const shell::AppHandle& app, account::AuthState& state,
                                                                 std::uint32_t count,
                                                                 const std::optional<std::string>& locale) {
  // A count such as 20 is refused here and no request is made.
  if (!valid_report_chat_quota_count(count)) return fail(std::string(kInvalidReportChatQuotaCount));
  auto call = report_call(app, state, HttpMethod::Post,
                          {.path = "/v1/chat/quota/authorize",
                           .label = "报告问卜额度",
                           .cap = kChatReplyCap,
                           .network_code = "REPORT_CHAT_QUOTA_NETWORK_ERROR",
                           .failed_code = "REPORT_CHAT_QUOTA_AUTHORIZE_FAILED",
                           .invalid_code = kReportChatInvalidResponse},
                          locale);
  if (!call) return std::move(call).take_error();
  // The reader is passed as a plain function, since it needs nothing from the request.
  return post_chat(std::move(*call), report_chat_quota_payload(count), report_chat_authorized_quota);
}

Result<DesktopReportChatReply> send_report_chat_message_state(const shell::AppHandle& app, account::AuthState& state,
                                                              SendReportChatMessageInput input,
                                                              const std::optional<std::string>& locale) {
  auto cleaned = normalized_report_chat_message_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  // The one call here that sets its own timeout, 95 seconds. The session id goes into the path,
  // the trimmed question and message id into the body.
  auto call = report_call(app, state, HttpMethod::Post,
                          {.path = messages_path(cleaned->session_id),
                           .label = "报告问卜回复",
                           .cap = kChatReplyCap,
                           .timeout = kChatSendTimeout,
                           .network_code = "REPORT_CHAT_SEND_NETWORK_ERROR",
                           .failed_code = "REPORT_CHAT_SEND_FAILED",
                           .invalid_code = kReportChatInvalidResponse},
                          locale);
  if (!call) return std::move(call).take_error();
  return post_chat(std::move(*call), report_chat_message_payload(*cleaned), report_chat_reply);
}

Result<DesktopReportChatStart> create_report_chat_session(const shell::CommandEnv& env,
                                                          CreateReportChatSessionInput input,
                                                          std::optional<std::string> locale) {
  return create_report_chat_session_state(env.app, env.states.get<account::AuthState>(), std::move(input), locale);
}

Deferred<DesktopReportChatMessagePage> list_report_chat_messages(const shell::CommandEnv& env, std::int64_t session_id,
                                                                 std::optional<std::string> locale) {
  // Hands the Deferred on without waiting for it.
  return list_report_chat_messages_state(env.app, env.states.get<account::AuthState>(), session_id, locale);
}

Result<DesktopReportChatQuota> authorize_report_chat_quota(const shell::CommandEnv& env, std::uint32_t count,
                                                           std::optional<std::string> locale) {
  return authorize_report_chat_quota_state(env.app, env.states.get<account::AuthState>(), count, locale);
}

Result<DesktopReportChatReply> send_report_chat_message(const shell::CommandEnv& env, SendReportChatMessageInput input,
                                                        std::optional<std::string> locale) {
  return send_report_chat_message_state(env.app, env.states.get<account::AuthState>(), std::move(input), locale);
}

}  // namespace zuvo::reports
