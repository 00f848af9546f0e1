/*
 * Lists, reads, creates and deletes feedback tickets for the signed-in session. Each operation
 * checks its input before it builds a session request, then hands the reply to read_feedback_reply
 * with rules that carry the command's own error code. The reads are deferred and finish in a
 * continuation, while create and delete complete within the call. Tickets leave the list, detail
 * and create commands only through public_feedback; fetch_feedback_detail is the exception, as it
 * returns the raw ticket to its caller. Creating also draws on the upload store, from which it
 * takes screenshot addresses and later removes them.
 */
#include "feedback/feedback_tickets.h"

#include "account/session_request.h"
#include "feedback/feedback_items.h"
#include "feedback/feedback_reply.h"
#include "service/text_checks.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <algorithm>
#include <utility>

namespace zuvo::feedback {

using namespace service;
using service::feedback_text;
using service::feedback_type;

namespace {

constexpr std::string_view kFeedbackPath = "/v1/feedback";
constexpr std::size_t kReplyCap = 2'097'152;
// 1 MiB, half the cap of the other ticket calls, since a delete needs only the ticket's id back.
constexpr std::size_t kDeleteCap = 1'048'576;
constexpr std::uint8_t kDefaultPageSize = 20;
constexpr std::uint8_t kMaxPageSize = 50;
// Matches the cap on screenshotCount in feedback_items.cpp; a higher value here alone would make
// new tickets show fewer screenshots than they carry.
constexpr std::size_t kMaxScreenshots = 5;

constexpr std::string_view kInvalidFilter = "INVALID_FEEDBACK_FILTER";
constexpr std::string_view kInvalidType = "INVALID_FEEDBACK_TYPE";
constexpr std::string_view kInvalidContact = "INVALID_FEEDBACK_CONTACT";

Error code(std::string_view text) {
  return fail(std::string(text));
}

std::string ticket_path(std::int64_t id) {
  return std::string(kFeedbackPath) + "/" + std::to_string(id);
}

// The device the ticket came from, as the service files it.
Json device_info() {
  // Both values are fixed text; nothing is read from the running system.
  Json info = Json::object();
  info["appVersion"] = "1.0.2";
  info["platform"] = "macos";
  return info;
}

// True only when the reply holds a readable id equal to the one asked for. A missing id counts as
// a mismatch, so an answer about another ticket, or about none, is not taken as success.
bool reads_as(const Json& data, std::int64_t id) {
  const auto read = json_i64(data, {"id"});
  return read && *read == id;
}

}  // namespace

// Returns the error text, or nothing when all went well. The local copy keeps `out` untouched if
// any field fails. This step only checks shape; ranges and known values are checked in
// list_feedback_state.
std::optional<std::string> FeedbackListInput::read_arg(const Json& value, FeedbackListInput& out) {
  FeedbackListInput read;
  auto error = shell::RecordArgs(value, "FeedbackListInput")
                   .optional("lastId", read.last_id)
                   .optional("limit", read.limit)
                   .optional("status", read.status)
                   .optional("feedbackType", read.feedback_type)
                   .optional("keyword", read.keyword)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

// Works like FeedbackListInput::read_arg. `uploadHandles` is required even for a ticket without
// screenshots, which passes an empty array; `contact` alone may be left out.
std::optional<std::string> FeedbackCreateInput::read_arg(const Json& value, FeedbackCreateInput& out) {
  FeedbackCreateInput read;
  auto error = shell::RecordArgs(value, "FeedbackCreateInput")
                   .required("feedbackType", read.feedback_type)
                   .required("title", read.title)
                   .required("description", read.description)
                   .optional("contact", read.contact)
                   .required("uploadHandles", read.upload_handles)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

std::uint8_t feedback_page_size(std::optional<std::uint8_t> limit) {
  if (!limit) return kDefaultPageSize;
  // Naming uint8_t lets the int literal 1 stand beside the uint8_t bounds. A limit of 0 gives 1
  // and 255 gives 50.
  return std::clamp<std::uint8_t>(*limit, 1, kMaxPageSize);
}

Deferred<FeedbackDetail> fetch_feedback_detail(const shell::AppHandle& app, const std::string& language,
                                               std::int64_t id, account::AuthState& state) {
  if (auto valid = service::valid_feedback_id(id); !valid) return std::move(valid).take_error();
  auto call = account::session_request(app, state, HttpMethod::Get, ticket_path(id), language);
  if (!call) return std::move(call).take_error();
  call->request.body_cap(kReplyCap);
  const FeedbackReplyRules rules{"反馈详情", kReplyCap, "FEEDBACK_DETAIL_FAILED", call->snapshot.ticket};
  // The request is moved out of `call`, but the snapshot is not, so it can still be copied into
  // the continuation. Everything the continuation needs is held by value; it must not refer to
  // `app`, `state` or `language`, which may be gone when it runs.
  return send_idempotent_get(call->client, std::move(call->request), "FEEDBACK_DETAIL_NETWORK_ERROR")
      .then([rules, id, snapshot = call->snapshot](Result<HttpResponse> response) -> Result<FeedbackDetail> {
        auto data = read_feedback_reply(std::move(response), rules);
        if (!data) return std::move(data).take_error();
        // Checked here rather than in the callers, so each user of the raw ticket can rely on its
        // id.
        if (!reads_as(*data, id)) return code(service::kFeedbackInvalidResponse);
        return FeedbackDetail{std::move(*data), snapshot.session.token, snapshot.revision, snapshot};
      });
}

Deferred<Json> list_feedback_state(const shell::AppHandle& app, account::AuthState& state, FeedbackListInput input,
                                   const std::optional<std::string>& locale) {
  // `status` is unsigned, so only the upper bound needs a test. Absent filters pass and are left
  // out of the query.
  if ((input.last_id && *input.last_id < 1) || (input.status && *input.status > 3)) return code(kInvalidFilter);
  const std::uint8_t page_size = feedback_page_size(input.limit);
  std::optional<std::string> type;
  if (input.feedback_type) {
    type = feedback_type(*input.feedback_type);
    // An unknown type is an error. Dropping it would quietly widen the list to tickets of every
    // type.
    if (!type) return code(kInvalidType);
  }
  std::optional<std::string> keyword;
  if (input.keyword) {
    auto normalised = feedback_text(*input.keyword, 1, 100);
    if (!normalised) return std::move(normalised).take_error();
    keyword = std::move(*normalised);
  }

  // Built only after all filters have passed, so a bad filter is answered without touching the
  // session.
  auto call = account::session_request(app, state, HttpMethod::Get, kFeedbackPath, locale);
  if (!call) return std::move(call).take_error();
  call->request.query("limit", std::to_string(page_size));
  if (input.last_id) call->request.query("lastId", std::to_string(*input.last_id));
  if (input.status) call->request.query("status", std::to_string(*input.status));
  if (type) call->request.query("type", *type);
  if (keyword) call->request.query("keyword", *keyword);
  call->request.body_cap(kReplyCap);
  const FeedbackReplyRules rules{"反馈列表", kReplyCap, "FEEDBACK_LIST_FAILED", call->snapshot.ticket};
  return send_idempotent_get(call->client, std::move(call->request), "FEEDBACK_LIST_NETWORK_ERROR")
      .then([rules, page_size](Result<HttpResponse> response) -> Result<Json> {
        auto data = read_feedback_reply(std::move(response), rules);
        if (!data) return std::move(data).take_error();
        auto mapped = mapped_items(*data, page_size, public_feedback);
        if (!mapped) return std::move(mapped).take_error();
        Json page = Json::object();
        page["items"] = std::move(*mapped);
        const FeedbackPageTail tail = feedback_page_tail(*data);
        const std::size_t count = page["items"].size();
        // A missing or negative total falls back to the number of items on this page: a total of
        // -1 with 7 mapped items gives 7. This is then a lower figure than the real total if more
        // pages follow.
        page["total"] = tail.total && *tail.total >= 0 ? static_cast<std::uint64_t>(*tail.total) : count;
        // Must come after `items` is in place, as the cursor and flag may be derived from it.
        write_page_cursor(page, tail, page_size);
        return page;
      });
}

Deferred<Json> get_feedback_detail_state(const shell::AppHandle& app, account::AuthState& state, std::int64_t id,
                                         const std::optional<std::string>& locale) {
  // The fetch takes its language as given, so the locale is normalised here first.
  return fetch_feedback_detail(app, normalized_locale(locale), id, state)
      .then([](Result<FeedbackDetail> detail) -> Result<Json> {
        if (!detail) return std::move(detail).take_error();
        // The fetched ticket still holds the service's raw data, image addresses included. Only
        // the mapped object is returned, and a ticket that cannot be mapped is an error here,
        // whereas a list skips it.
        auto ticket = public_feedback(detail->ticket);
        if (!ticket) return code(service::kFeedbackInvalidResponse);
        return std::move(*ticket);
      });
}

Result<Json> create_feedback_state(const shell::AppHandle& app, account::AuthState& state,
                                   FeedbackUploadState& uploads, FeedbackCreateInput input,
                                   const std::optional<std::string>& locale) {
  // Fields are checked in the order type, title, description, contact, and the first failure is
  // the one answered. No upload handle is looked up until all have passed.
  const auto type = feedback_type(input.feedback_type);
  if (!type) return code(kInvalidType);
  auto title = feedback_text(input.title, 1, 255);
  if (!title) return std::move(title).take_error();
  auto description = feedback_text(input.description, 10, 10000);
  if (!description) return std::move(description).take_error();
  // Stays null when no contact is given, and the key is still sent.
  Json contact = nullptr;
  if (input.contact) {
    auto normalised = feedback_text(*input.contact, 1, 100);
    if (!normalised) return std::move(normalised).take_error();
    // Only the presence of an @ is tested, after normalising: "a@b" passes, while a bare phone
    // number is refused.
    if (normalised->find('@') == std::string::npos) return code(kInvalidContact);
    contact = std::move(*normalised);
  }

  // Handles are bound to the revision of the session the ticket is sent with.
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  // Looks the addresses up without removing them; one unusable handle fails the whole ticket.
  auto urls = feedback_upload_urls(uploads, snapshot->revision, input.upload_handles, kMaxScreenshots);
  if (!urls) return std::move(urls).take_error();
  auto call = account::session_request(app, std::move(*snapshot), HttpMethod::Post, kFeedbackPath, locale);
  if (!call) return std::move(call).take_error();

  Json body = Json::object();
  body["contact"] = std::move(contact);
  body["description"] = std::move(*description);
  body["deviceInfo"] = device_info();
  body["screenshotUrls"] = std::move(*urls);
  body["title"] = std::move(*title);
  body["type"] = *type;
  call->request.json_body(body).body_cap(kReplyCap);
  const FeedbackReplyRules rules{"提交反馈", kReplyCap, "FEEDBACK_CREATE_FAILED", call->snapshot.ticket};
  // Creating is not repeatable: the same post sent twice could file two tickets. It therefore uses
  // send_once and not the helper for idempotent reads.
  auto data = read_feedback_reply(send_once(call->client, call->request, "FEEDBACK_CREATE_NETWORK_ERROR"), rules);
  if (!data) return std::move(data).take_error();
  auto ticket = public_feedback(*data);
  if (!ticket) return code(service::kFeedbackInvalidResponse);
  // The screenshots are given up only now. After a refused or unreadable reply they stay pending,
  // and the same handles can be used again while they last.
  consume_feedback_uploads(uploads, input.upload_handles);
  return std::move(*ticket);
}

Result<NoReply> delete_feedback_state(const shell::AppHandle& app, account::AuthState& state, std::int64_t id,
                                      const std::optional<std::string>& locale) {
  if (auto valid = service::valid_feedback_id(id); !valid) return std::move(valid).take_error();
  auto call = account::session_request(app, state, HttpMethod::Delete, ticket_path(id), locale);
  if (!call) return std::move(call).take_error();
  call->request.body_cap(kDeleteCap);
  const FeedbackReplyRules rules{"删除反馈", kDeleteCap, "FEEDBACK_DELETE_FAILED", call->snapshot.ticket};
  auto data = read_feedback_reply(send_once(call->client, call->request, "FEEDBACK_DELETE_NETWORK_ERROR"), rules);
  if (!data) return std::move(data).take_error();
  // A reply that does not name this ticket is reported as invalid, although the service may
  // already have deleted it.
  if (!reads_as(*data, id)) return code(service::kFeedbackInvalidResponse);
  return NoReply{};
}

Deferred<Json> list_feedback(const shell::CommandEnv& env, FeedbackListInput input, std::optional<std::string> locale) {
  return list_feedback_state(env.app, env.states.get<account::AuthState>(), std::move(input), locale);
}

Deferred<Json> get_feedback_detail(const shell::CommandEnv& env, std::int64_t id, std::optional<std::string> locale) {
  return get_feedback_detail_state(env.app, env.states.get<account::AuthState>(), id, locale);
}

Result<Json> create_feedback(const shell::CommandEnv& env, FeedbackCreateInput input, std::optional<std::string> locale) {
  return create_feedback_state(env.app, env.states.get<account::AuthState>(), env.states.get<FeedbackUploadState>(),
                               std::move(input), locale);
}

Result<NoReply> delete_feedback(const shell::CommandEnv& env, std::int64_t id, std::optional<std::string> locale) {
  return delete_feedback_state(env.app, env.states.get<account::AuthState>(), id, locale);
}

}  // namespace zuvo::feedback
