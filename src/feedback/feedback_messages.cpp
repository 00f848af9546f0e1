/*
 * Lists and extends the message thread of one ticket. Both operations check their arguments first,
 * then build a session request on the same thread path, and pass the answer through
 * read_feedback_reply and public_feedback_message. Listing is deferred and finishes in a
 * continuation; sending runs to its end in the call. Sending also trades upload handles for image
 * addresses held in the upload store, and removes those entries once the service has answered with
 * a usable message.
 */
#include "feedback/feedback_messages.h"

#include "account/session_request.h"
#include "feedback/feedback_items.h"
#include "feedback/feedback_reply.h"
#include "feedback/feedback_tickets.h"
#include "service/text_checks.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <algorithm>
#include <utility>

namespace zuvo::feedback {

using namespace service;

namespace {

// 2 MiB, given to the request and to the reply rules alike, so both work with one limit.
constexpr std::size_t kReplyCap = 2'097'152;
constexpr std::uint8_t kDefaultPageSize = 30;
constexpr std::uint8_t kMaxPageSize = 50;
// Matches the cap on imageCount in feedback_items.cpp. Raising only this one would let a message
// carry more images than its count shows.
constexpr std::size_t kMaxImages = 9;

Error code(std::string_view text) {
  return fail(std::string(text));
}

std::string thread_path(std::int64_t id) {
  return "/v1/feedback/" + std::to_string(id) + "/messages";
}

}  // namespace

// Returns the error text, or nothing on success. Fields are read into a local first, so `out`
// keeps its old value when an argument is bad.
std::optional<std::string> FeedbackMessageInput::read_arg(const Json& value, FeedbackMessageInput& out) {
  FeedbackMessageInput read;
  auto error = shell::RecordArgs(value, "FeedbackMessageInput")
                   .optional("content", read.content)
                   .required("uploadHandles", read.upload_handles)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

std::uint8_t feedback_message_page_size(std::optional<std::uint8_t> limit) {
  if (!limit) return kDefaultPageSize;
  // The explicit template argument is needed: the literal 1 is an int and would clash with the
  // uint8_t arguments in type deduction. A limit of 200 gives 50.
  return std::clamp<std::uint8_t>(*limit, 1, kMaxPageSize);
}

Deferred<Json> list_feedback_messages_state(const shell::AppHandle& app, account::AuthState& state, std::int64_t id,
                                            std::optional<std::int64_t> last_id, std::optional<std::uint8_t> limit,
                                            const std::optional<std::string>& locale) {
  if (auto valid = service::valid_feedback_id(id); !valid) return std::move(valid).take_error();
  // An absent cursor means the first page; a given one must be at least 1, as message ids are.
  if (last_id && *last_id < 1) return code("INVALID_FEEDBACK_CURSOR");
  const std::uint8_t page_size = feedback_message_page_size(limit);

  auto call = account::session_request(app, state, HttpMethod::Get, thread_path(id), locale);
  if (!call) return std::move(call).take_error();
  call->request.query("limit", std::to_string(page_size));
  if (last_id) call->request.query("lastId", std::to_string(*last_id));
  call->request.body_cap(kReplyCap);
  // The rules are copied into the continuation, which may run after this function has returned.
  // Their string views stay valid because they point at literals.
  const FeedbackReplyRules rules{"反馈会话", kReplyCap, "FEEDBACK_MESSAGES_FAILED", call->snapshot.ticket};
  return send_idempotent_get(call->client, std::move(call->request), "FEEDBACK_MESSAGES_NETWORK_ERROR")
      .then([rules, page_size](Result<HttpResponse> response) -> Result<Json> {
        auto data = read_feedback_reply(std::move(response), rules);
        if (!data) return std::move(data).take_error();
        // The size asked for also bounds what is kept, so a service that sends more than `limit`
        // items cannot lengthen the page.
        auto mapped = mapped_items(*data, page_size, public_feedback_message);
        if (!mapped) return std::move(mapped).take_error();
        Json page = Json::object();
        page["items"] = std::move(*mapped);
        write_page_cursor(page, feedback_page_tail(*data), page_size);
        return page;
      });
}

Result<Json> send_feedback_message_state(const shell::AppHandle& app, account::AuthState& state,
                                         FeedbackUploadState& uploads, std::int64_t id, FeedbackMessageInput input,
                                         const std::optional<std::string>& locale) {
  if (auto valid = service::valid_feedback_id(id); !valid) return std::move(valid).take_error();
  // Content that is given must pass feedback_text, even when images come with it. Only absent
  // content is sent as null, and then at least one upload handle is required.
  Json content = nullptr;
  if (input.content) {
    auto normalised = service::feedback_text(*input.content, 1, 5000);
    if (!normalised) return std::move(normalised).take_error();
    content = std::move(*normalised);
  } else if (input.upload_handles.empty()) {
    return code("INVALID_FEEDBACK_MESSAGE");
  }

  // One snapshot serves both the handle lookup and the request. Reading the session twice could
  // pair images of one sign-in with the credentials of another.
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  auto urls = feedback_upload_urls(uploads, snapshot->revision, input.upload_handles, kMaxImages);
  if (!urls) return std::move(urls).take_error();
  auto call = account::session_request(app, std::move(*snapshot), HttpMethod::Post, thread_path(id), locale);
  if (!call) return std::move(call).take_error();

  Json body = Json::object();
  body["content"] = std::move(content);
  body["imageUrls"] = std::move(*urls);
  call->request.json_body(body).body_cap(kReplyCap);
  const FeedbackReplyRules rules{"反馈追问", kReplyCap, "FEEDBACK_SEND_FAILED", call->snapshot.ticket};
  auto data = read_feedback_reply(send_once(call->client, call->request, "FEEDBACK_SEND_NETWORK_ERROR"), rules);
  if (!data) return std::move(data).take_error();
  auto message = public_feedback_message(*data);
  // A new message must come back as the user's own; an answer that maps but names "admin" as
  // sender is refused too.
  if (!message || (*message)["senderType"] != "user") return code(service::kFeedbackInvalidResponse);
  // Reached only after a usable reply. Each earlier return leaves the handles pending, so the same
  // images can go with another attempt until they expire.
  consume_feedback_uploads(uploads, input.upload_handles);
  return std::move(*message);
}

Deferred<Json> list_feedback_messages(const shell::CommandEnv& env, std::int64_t id,
                                      std::optional<std::int64_t> last_id, std::optional<std::uint8_t> limit,
                                      std::optional<std::string> locale) {
  return list_feedback_messages_state(env.app, env.states.get<account::AuthState>(), id, last_id, limit, locale);
}

Result<Json> send_feedback_message(const shell::CommandEnv& env, std::int64_t id, FeedbackMessageInput input,
                                   std::optional<std::string> locale) {
  return send_feedback_message_state(env.app, env.states.get<account::AuthState>(),
                                     env.states.get<FeedbackUploadState>(), id, std::move(input), locale);
}

}  // namespace zuvo::feedback
