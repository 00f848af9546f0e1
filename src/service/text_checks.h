// The small checks that the notification and feedback commands share: the
// reader of server texts, the rule for texts the user sends, the feedback
// type words, the ticket id and the feedback envelope. No state, no lock.
#pragma once

#include "platform/json.h"
#include "service/reply.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::service {

inline constexpr std::string_view kInvalidFeedbackText = "INVALID_FEEDBACK_TEXT";
inline constexpr std::string_view kInvalidFeedbackId = "INVALID_FEEDBACK_ID";
inline constexpr std::string_view kFeedbackInvalidResponse = "FEEDBACK_INVALID_RESPONSE";

// A server text under the first key present in `value` (an object): a number
// as its JSON text; a text with CR LF and CR turned into LF, trimmed, at most
// `cap` characters and free of control characters other than TAB and LF.
// Nothing for anything else, and the later keys are not tried.
std::optional<std::string> notification_text(const Json& value, std::initializer_list<std::string_view> keys,
                                             std::size_t cap);

// A text the user sends: trimmed, line breaks made LF, `min` to `max`
// characters, no control character other than TAB and LF; else
// "INVALID_FEEDBACK_TEXT".
Result<std::string> feedback_text(std::string_view text, std::size_t min, std::size_t max);

// "bug", "suggestion", "complaint" or "other" once trimmed (case-sensitive).
std::optional<std::string> feedback_type(std::string_view text);

// 1 and above, else "INVALID_FEEDBACK_ID".
Result<std::int64_t> valid_feedback_id(std::int64_t id);

// The envelope's `data`; a non-zero `error` answers its message as received
// (when not blank and at most 240 characters) or `failed_code`; a success
// without data answers "FEEDBACK_INVALID_RESPONSE".
Result<Json> feedback_data(const service::ApiEnvelope& envelope, std::string_view failed_code);

}  // namespace zuvo::service
