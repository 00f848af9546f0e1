// The four commands of the follow-up chat on a finished report: open the
// report's chat session, read its messages, authorise a batch of paid
// messages and send one question. Opening reads the session before checking
// its input; the other three check their arguments first. The POSTs are sent
// once; the message read goes through the pipeline's single repeat.
#pragma once

#include "account/session_store.h"
#include "reports/report_chat.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::reports {

Result<DesktopReportChatStart> create_report_chat_session(const shell::CommandEnv& env,
                                                          CreateReportChatSessionInput input,
                                                          std::optional<std::string> locale);
Deferred<DesktopReportChatMessagePage> list_report_chat_messages(const shell::CommandEnv& env, std::int64_t session_id,
                                                                 std::optional<std::string> locale);
Result<DesktopReportChatQuota> authorize_report_chat_quota(const shell::CommandEnv& env, std::uint32_t count,
                                                           std::optional<std::string> locale);
Result<DesktopReportChatReply> send_report_chat_message(const shell::CommandEnv& env, SendReportChatMessageInput input,
                                                        std::optional<std::string> locale);

// The same on a given state.
Result<DesktopReportChatStart> create_report_chat_session_state(const shell::AppHandle& app, account::AuthState& state,
                                                                CreateReportChatSessionInput input,
                                                                const std::optional<std::string>& locale);
Deferred<DesktopReportChatMessagePage> list_report_chat_messages_state(const shell::AppHandle& app,
                                                                       account::AuthState& state,
                                                                       std::int64_t session_id,
                                                                       const std::optional<std::string>& locale);
Result<DesktopReportChatQuota> authorize_report_chat_quota_state(const shell::AppHandle& app, account::AuthState& state,
                                                                 std::uint32_t count,
                                                                 const std::optional<std::string>& locale);
Result<DesktopReportChatReply> send_report_chat_message_state(const shell::AppHandle& app, account::AuthState& state,
                                                              SendReportChatMessageInput input,
                                                              const std::optional<std::string>& locale);

}  // namespace zuvo::reports
