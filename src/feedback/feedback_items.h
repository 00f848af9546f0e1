// The server's tickets and messages as the page sees them. Screenshot and
// image addresses never leave the host: only their number is kept.
#pragma once

#include "platform/json.h"

#include <optional>

namespace zuvo::feedback {

// A server item as DesktopFeedback, or nothing when it is no ticket.
std::optional<Json> public_feedback(const Json& item);

// A server item as DesktopFeedbackMessage, or nothing.
std::optional<Json> public_feedback_message(const Json& item);

}  // namespace zuvo::feedback
