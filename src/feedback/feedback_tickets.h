// Feedback tickets: list_feedback, get_feedback_detail, create_feedback and
// delete_feedback, the ticket mapper public_feedback and the detail fetch
// that the image loader shares. A new ticket's screenshots arrive as upload
// handles of the pending-upload store.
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
#include <string_view>
#include <vector>

namespace zuvo::feedback {

struct FeedbackListInput {
  std::optional<std::int64_t> last_id;
  std::optional<std::uint8_t> limit;
  std::optional<std::uint8_t> status;
  std::optional<std::string> feedback_type;
  std::optional<std::string> keyword;

  static std::optional<std::string> read_arg(const Json& value, FeedbackListInput& out);
};

struct FeedbackCreateInput {
  std::string feedback_type;
  std::string title;
  std::string description;
  std::optional<std::string> contact;
  std::vector<std::uint64_t> upload_handles;

  static std::optional<std::string> read_arg(const Json& value, FeedbackCreateInput& out);
};

// Page size: 20 when absent, 0 becomes 1, at most 50.
std::uint8_t feedback_page_size(std::optional<std::uint8_t> limit);

struct FeedbackDetail {
  Json ticket;  // `data` as the service sent it
  std::string token;
  std::uint64_t revision = 0;
  account::SessionSnapshot snapshot;  // the one the request used, for a request that follows
};

// GET /v1/feedback/<id> with the session; the ticket must name that id.
// `language` is used as given (already normalised).
Deferred<FeedbackDetail> fetch_feedback_detail(const shell::AppHandle& app, const std::string& language,
                                               std::int64_t id, account::AuthState& state);

// The commands on an explicit state, for the registry wrappers and the tests.
Deferred<Json> list_feedback_state(const shell::AppHandle& app, account::AuthState& state, FeedbackListInput input,
                                   const std::optional<std::string>& locale);
Deferred<Json> get_feedback_detail_state(const shell::AppHandle& app, account::AuthState& state, std::int64_t id,
                                         const std::optional<std::string>& locale);
Result<Json> create_feedback_state(const shell::AppHandle& app, account::AuthState& state,
                                   FeedbackUploadState& uploads, FeedbackCreateInput input,
                                   const std::optional<std::string>& locale);
Result<NoReply> delete_feedback_state(const shell::AppHandle& app, account::AuthState& state, std::int64_t id,
                                      const std::optional<std::string>& locale);

// The commands (arguments in the table's order).
Deferred<Json> list_feedback(const shell::CommandEnv& env, FeedbackListInput input, std::optional<std::string> locale);
Deferred<Json> get_feedback_detail(const shell::CommandEnv& env, std::int64_t id, std::optional<std::string> locale);
Result<Json> create_feedback(const shell::CommandEnv& env, FeedbackCreateInput input, std::optional<std::string> locale);
Result<NoReply> delete_feedback(const shell::CommandEnv& env, std::int64_t id, std::optional<std::string> locale);

}  // namespace zuvo::feedback
