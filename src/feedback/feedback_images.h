// One screenshot of a ticket, or one image of a follow-up message, as a data
// URL: its address is looked up on the service again at every load (it never
// reaches the page), checked against the image-host allow-list and fetched.
#pragma once

#include "account/session_store.h"
#include "service/image_checks.h"
#include "shell/command_env.h"
#include "shell/deferred.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::feedback {

Deferred<service::DesktopFeedbackImageData> load_feedback_image_state(const shell::AppHandle& app,
                                                                      account::AuthState& state,
                                                                      std::int64_t feedback_id,
                                                                      std::optional<std::int64_t> message_id,
                                                                      std::uint8_t index,
                                                                      const std::optional<std::string>& locale);

// The command (arguments in the table's order).
Deferred<service::DesktopFeedbackImageData> load_feedback_image(const shell::CommandEnv& env,
                                                                std::int64_t feedback_id,
                                                                std::optional<std::int64_t> message_id,
                                                                std::uint8_t index, std::optional<std::string> locale);

}  // namespace zuvo::feedback
