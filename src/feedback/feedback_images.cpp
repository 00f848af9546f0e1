/*
 * Loads one feedback image through a chain of requests. The ticket detail is fetched first;
 * without a message id the address comes from its screenshot list, otherwise message_image asks
 * for that one message and takes the address from there. Both routes end in download, which checks
 * the address before fetching it. The snapshot and token of the detail are used for the later
 * steps, so the chain stays with one session.
 */
#include "feedback/feedback_images.h"

#include "account/session_request.h"
#include "feedback/feedback_reply.h"
#include "feedback/feedback_tickets.h"
#include "feedback/feedback_uploads.h"
#include "service/http_client.h"
#include "service/image_download.h"
#include "service/json_readers.h"
#include "service/text_checks.h"

#include <utility>

namespace zuvo::feedback {

using namespace service;

namespace {

constexpr std::chrono::milliseconds kLookupTimeout{20000};
constexpr std::chrono::milliseconds kDownloadTimeout{30000};
constexpr std::size_t kLookupReplyCap = 2'097'152;
constexpr std::uint8_t kMaxMessageImages = 9;
constexpr std::uint8_t kMaxScreenshots = 5;

constexpr std::string_view kInvalidIndex = "INVALID_FEEDBACK_IMAGE_INDEX";
constexpr std::string_view kNotFound = "FEEDBACK_IMAGE_NOT_FOUND";

// Filled by position, so the order of the codes must follow the fields of ImageDownloadCodes.
constexpr ImageDownloadCodes kDownloadCodes{"FEEDBACK_IMAGE_NETWORK_ERROR", "FEEDBACK_IMAGE_LOAD_FAILED",
                                            "FEEDBACK_IMAGE_INVALID_SIZE", "FEEDBACK_IMAGE_INVALID_TYPE"};

Error failure(std::string_view code) {
  return fail(std::string(code));
}

// Element `index` of the first present list key, when it is a text.
std::optional<std::string> listed_url(const Json& item, std::initializer_list<std::string_view> keys,
                                      std::uint8_t index) {
  const Json* list = json_field(item, keys);
  // The bound is tested before the indexing below, which does no check of its own on a const list.
  // With two addresses, index 2 gives no value.
  if (list == nullptr || !list->is_array() || index >= list->size()) return std::nullopt;
  const Json& element = (*list)[index];
  if (!element.is_string()) return std::nullopt;
  return element.get<std::string>();
}

Result<DesktopFeedbackImageData> download(const shell::AppHandle& app, const std::optional<std::string>& url,
                                          const std::string& token) {
  // An empty url stands for a missing list, an index past its end or an element that is no text;
  // all of them answer as not found.
  if (!url) return failure(kNotFound);
  // The check must precede the download, because that call is given the session token. The address
  // passed on is the one the check returned, not the raw text from the reply.
  const auto allowed = allowed_biometric_image_url(app, *url);
  if (!allowed) return failure("FEEDBACK_IMAGE_URL_REJECTED");
  return download_allowed_image(app, *allowed, token, kFeedbackImageMaxBytes, kDownloadTimeout, kDownloadCodes);
}

// The one message: the page of one item after the id below it starts with it
// when it still exists (the service lists a thread in ascending ids).
Deferred<DesktopFeedbackImageData> message_image(const shell::AppHandle& app, const FeedbackDetail& detail,
                                                 const std::string& language, std::int64_t feedback_id,
                                                 std::int64_t message_id, std::uint8_t index) {
  // A bad message id answers with the same code as a bad feedback id. The test also keeps the
  // cursor below, message_id - 1, from going negative.
  if (message_id < 1) return failure(kInvalidFeedbackId);
  // Built from the detail's snapshot instead of the current AuthState, so a session change between
  // the two requests does not mix accounts.
  auto call = account::session_request(app, detail.snapshot, HttpMethod::Get,
                                       "/v1/feedback/" + std::to_string(feedback_id) + "/messages", language,
                                       kLookupTimeout);
  if (!call) return std::move(call).take_error();
  // For message 57 this asks for one item after 56: 57 itself, or perhaps 58 if 57 no longer
  // exists.
  call->request.query("lastId", std::to_string(message_id - 1)).query("limit", "1").body_cap(kLookupReplyCap);
  const FeedbackReplyRules rules{"反馈图片索引", kLookupReplyCap, "FEEDBACK_IMAGE_MESSAGE_FAILED", call->snapshot.ticket};
  // The token and ids are captured by value: `detail` is a reference to the argument of the
  // calling continuation and may be gone when this response arrives.
  return send_idempotent_get(call->client, std::move(call->request), "FEEDBACK_IMAGE_MESSAGE_NETWORK_ERROR")
      .then([app, rules, token = detail.token, message_id,
             index](Result<HttpResponse> response) -> Result<DesktopFeedbackImageData> {
        auto data = read_feedback_reply(std::move(response), rules);
        if (!data) return std::move(data).take_error();
        const Json* items = json_field(*data, {"items"});
        if (items == nullptr || !items->is_array() || items->empty()) return failure(kNotFound);
        const Json& first = items->front();
        // Refuses a neighbour that came in place of the wanted message. An item without a readable
        // id compares unequal too and is not found.
        if (json_i64(first, {"id"}) != message_id) return failure(kNotFound);
        return download(app, listed_url(first, {"imageUrls", "image_urls"}, index), token);
      });
}

}  // namespace

Deferred<DesktopFeedbackImageData> load_feedback_image_state(const shell::AppHandle& app, account::AuthState& state,
                                                             std::int64_t feedback_id,
                                                             std::optional<std::int64_t> message_id,
                                                             std::uint8_t index,
                                                             const std::optional<std::string>& locale) {
  if (feedback_id < 1) return failure(kInvalidFeedbackId);
  // Only the wider bound, indexes 0 to 8, is applied before any request. Index 6 without a message
  // id passes here and is refused by the screenshot bound once the detail has arrived.
  if (index >= kMaxMessageImages) return failure(kInvalidIndex);
  // Normalized once into an owned string, so the detail and the message lookup use the same
  // language and the continuation does not depend on the caller's locale.
  const std::string language = normalized_locale(locale);
  return fetch_feedback_detail(app, language, feedback_id, state)
      .then([app, language, feedback_id, message_id,
             index](Result<FeedbackDetail> detail) -> Deferred<DesktopFeedbackImageData> {
        if (!detail) return std::move(detail).take_error();
        // A message id that is present always selects the message route, even if it is 0 or
        // negative; message_image then refuses it.
        if (message_id) return message_image(app, *detail, language, feedback_id, *message_id, index);
        if (index >= kMaxScreenshots) return failure(kInvalidIndex);
        // download returns a finished Result, so the fetch runs inside this continuation; the
        // explicit Result is then converted to the Deferred that the lambda returns.
        return Result<DesktopFeedbackImageData>(
            download(app, listed_url(detail->ticket, {"screenshotUrls", "screenshot_urls"}, index), detail->token));
      });
}

Deferred<DesktopFeedbackImageData> load_feedback_image(const shell::CommandEnv& env, std::int64_t feedback_id,
                                                       std::optional<std::int64_t> message_id, std::uint8_t index,
                                                       std::optional<std::string> locale) {
  // Passing the local `locale` by reference is enough, as the callee copies what it needs before
  // it returns.
  return load_feedback_image_state(env.app, env.states.get<account::AuthState>(), feedback_id, message_id, index,
                                   locale);
}

}  // namespace zuvo::feedback
