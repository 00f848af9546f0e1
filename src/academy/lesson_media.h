// The zuvo-media scheme that streams lesson videos to the web view: each
// request looks the lesson up on the service (with the session for a full
// lesson), checks the address against the documentation host and answers one
// window of at most 2 MiB from there, so the video element can play and seek.
#pragma once

#include "academy/media_request.h"
#include "account/session_store.h"
#include "platform/task_runner.h"
#include "shell/command_env.h"
#include "shell/managed_states.h"
#include "shell/result.h"
#include "shell/scheme.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zuvo::academy {

inline constexpr std::chrono::seconds kMediaLookupTimeout{20};
inline constexpr std::chrono::seconds kMediaFetchTimeout{45};
inline constexpr std::size_t kMaxMediaLookupBytes = 262'144;

// The lesson's video address on the documentation host, or the status
// (401, 402, 403, 404, 500 or 502). A 401 to a lookup that carried the token
// clears the session for the revision it was sent with.
std::variant<std::string, int> academy_lesson_video_url(const shell::AppHandle& app, account::AuthState& auth,
                                                        std::string_view locale, std::int64_t lesson_id, bool preview);

// One window of the video at `url` as the reply to the web view; a HEAD
// reply has the same status and headers and no body.
shell::SchemeResponse academy_media_fetch(const shell::AppHandle& app, const std::string& url, const std::string& range,
                                          bool head);

// The reply to one whole request; every outcome is a reply.
shell::SchemeResponse academy_media_protocol_response(const shell::AppHandle& app, account::AuthState& auth,
                                                      const shell::SchemeRequest& request);

// The scheme handler: each request runs as one task on `pool` and its
// responder is called exactly once, also when the task never gets to run.
// `states` is read per request, so the handler may be registered before the
// managed states exist.
shell::AsyncSchemeHandler lesson_media_handler(const shell::AppHandle& app, const shell::ManagedStates& states,
                                               platform::TaskRunner& pool);

// The scheme URL of a lesson for the page's video element; "INVALID_ACADEMY_ID"
// outside 1 to 10,000,000.
Result<std::string> get_academy_video_source(const shell::CommandEnv& env, std::int64_t lesson_id,
                                             std::optional<std::string> locale, bool preview);

}  // namespace zuvo::academy
