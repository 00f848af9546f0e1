// The follow-up thread of a ticket: list_feedback_messages,
// send_feedback_message and the message mapper public_feedback_message.
// A message's images arrive as upload handles of the pending-upload store.
#pragma once

#include "account/session_store.h"
#include "feedback/feedback_items.h"
#include "feedback/feedback_uploads.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::feedback {

struct FeedbackMessageInput {
  std::optional<std::string> content;
  std::vector<std::uint64_t> upload_handles;

  static std::optional<std::string> read_arg(const Json& value, FeedbackMessageInput& out);
};

// Page size: 30 when absent, 0 becomes 1, at most 50.
std::uint8_t feedback_message_page_size(std::optional<std::uint8_t> limit);

Deferred<Json> list_feedback_messages_state(const shell::AppHandle& app, account::AuthState& state, std::int64_t id,
                                            std::optional<std::int64_t> last_id, std::optional<std::uint8_t> limit,
                                            const std::optional<std::string>& locale);
Result<Json> send_feedback_message_state(const shell::AppHandle& app, account::AuthState& state,
                                         FeedbackUploadState& uploads, std::int64_t id, FeedbackMessageInput input,
                                         const std::optional<std::string>& locale);

// The commands (arguments in the table's order).
Deferred<Json> list_feedback_messages(const shell::CommandEnv& env, std::int64_t id,
                                      std::optional<std::int64_t> last_id, std::optional<std::uint8_t> limit,
                                      std::optional<std::string> locale);
Result<Json> send_feedback_message(const shell::CommandEnv& env, std::int64_t id, FeedbackMessageInput input,
                                   std::optional<std::string> locale);

}  // namespace zuvo::feedback
