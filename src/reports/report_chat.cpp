/*
 * Turns JSON from the page and the service into checked chat records, and those records back into
 * JSON. Page input is read into a struct, normalised, then written as a request body; the payload
 * builders check nothing themselves, so the normalising functions have to run first. Replies take
 * the other way: mappers for session, message and quota read single objects, the readers at the
 * end join them, and the to_json overloads write the result for the page. A mapper answers nothing
 * when a required field is unusable, and that refuses the whole reply, except in a message list,
 * where just the failing message is dropped. No state is kept between calls.
 */
#include "reports/report_chat.h"

#include "reports/chart_reports.h"
#include "reports/report_replies.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zuvo::reports {

using namespace service;

namespace {

// Checked against both the page's input and the service's sessions, so a type added here is
// accepted in both directions. The array takes its size from the list, so there is no count to
// keep in step.
constexpr std::array kConnectedTypes{kBaziAnalysis,         kDayunAnalysis,         kLiunianAnalysis,
                                     kLiuyueAnalysis,       kLiuriAnalysis,         kZiweiAnalysis,
                                     kZiweiDayunAnalysis,   kZiweiLiunianAnalysis,  kZiweiLiuyueAnalysis,
                                     kNajiaLiuyao};

// Read limit for a session's type. The longest connected type, "ziwei_liunian_analysis", has 22
// characters and fits well within it.
constexpr std::size_t kRefTypeChars = 48;
constexpr std::size_t kRoleChars = 16;
// Both ends are allowed and apply to the trimmed id: 8 and 80 bytes pass, 7 and 81 are refused.
constexpr std::size_t kMinMessageIdBytes = 8;
constexpr std::size_t kMaxMessageIdBytes = 80;
constexpr std::int64_t kMaxMemberLevel = 100;

Error error(std::string_view code) {
  return fail(std::string(code));
}

// A counter: an integer of at least 0, held to the cap.
std::optional<std::uint64_t> counter(const Json& value, std::initializer_list<std::string_view> keys) {
  const auto read = json_i64(value, keys);
  // The sign has to be tested before the cast: -1 as an unsigned 64-bit number would be huge, and
  // the cap would then turn it into a believable 1,000,000.
  if (!read || *read < 0) return std::nullopt;
  return std::min(static_cast<std::uint64_t>(*read), kReportChatCounterCap);
}

// Unlike a counter, a negative amount does not refuse the record: -5 becomes 0, and 2,000,000,000
// becomes 1,000,000,000. Nothing is returned only when no number could be read.
std::optional<double> credits(const Json& value, std::initializer_list<std::string_view> keys) {
  const auto read = json_f64(value, keys);
  if (!read) return std::nullopt;
  return std::clamp(*read, 0.0, kReportChatCreditCap);
}

// A member given under one of `keys`, whatever it holds, or nothing.
std::optional<DesktopReportChatMessage> message_under(const Json& data, std::initializer_list<std::string_view> keys) {
  const Json* value = json_field(data, keys);
  if (value == nullptr) return std::nullopt;
  return public_report_chat_message(*value);
}

}  // namespace

bool is_connected_report_type(std::string_view text) {
  return std::find(kConnectedTypes.begin(), kConnectedTypes.end(), text) != kConnectedTypes.end();
}

// The returned text is the failure, so an empty optional means success. Fields are read into a
// local record first, which leaves `out` untouched when an argument is missing or mistyped.
std::optional<std::string> CreateReportChatSessionInput::read_arg(const Json& value, CreateReportChatSessionInput& out) {
  CreateReportChatSessionInput read;
  auto failure = shell::RecordArgs(value, "CreateReportChatSessionInput")
                     .required("refId", read.ref_id)
                     .required("refType", read.ref_type)
                     .required("title", read.title)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

std::optional<std::string> SendReportChatMessageInput::read_arg(const Json& value, SendReportChatMessageInput& out) {
  SendReportChatMessageInput read;
  auto failure = shell::RecordArgs(value, "SendReportChatMessageInput")
                     .required("clientMsgId", read.client_msg_id)
                     .required("content", read.content)
                     .required("sessionId", read.session_id)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

// The id is checked first, then the type, then the title, so input with several faults answers
// with the code of the earliest one. The record is taken by value, cleaned in place and handed
// back.
Result<CreateReportChatSessionInput> normalized_report_chat_session_input(CreateReportChatSessionInput input) {
  if (input.ref_id <= 0) return error(kInvalidReportChatRefId);
  // Trimming comes before the lookup because the lookup compares exact text: " bazi_analysis "
  // passes as "bazi_analysis", while "Bazi_analysis" is refused.
  input.ref_type = std::string(trim_unicode_whitespace(input.ref_type));
  if (!is_connected_report_type(input.ref_type)) return error(kInvalidReportChatRefType);
  input.title = std::string(trim_unicode_whitespace(input.title));
  // Tested after trimming, so a title of blanks alone counts as empty. Length is in code points
  // rather than bytes: 200 Chinese characters pass although they take 600 bytes in UTF-8, and 201
  // do not.
  if (input.title.empty() || code_point_count(input.title) > kReportChatTitleChars ||
      contains_control_character(input.title)) {
    return error(kInvalidReportChatTitle);
  }
  return input;
}

Result<SendReportChatMessageInput> normalized_report_chat_message_input(SendReportChatMessageInput input) {
  if (input.session_id <= 0) return error(kInvalidReportChatSessionId);
  input.content = std::string(trim_unicode_whitespace(input.content));
  // Questions may run over several lines; a carriage return is refused.
  if (input.content.empty() || code_point_count(input.content) > kReportChatContentChars ||
      contains_control_character_except_tab_lf(input.content)) {
    return error(kInvalidReportChatContent);
  }
  input.client_msg_id = std::string(trim_unicode_whitespace(input.client_msg_id));
  const std::size_t bytes = input.client_msg_id.size();
  // Measured in bytes, unlike the title and the content, which are counted in code points. The
  // character check runs last, on an id whose length is already known to fit.
  if (bytes < kMinMessageIdBytes || bytes > kMaxMessageIdBytes || !valid_identifier_chars(input.client_msg_id)) {
    return error(kInvalidReportChatMessageId);
  }
  return input;
}

// An exact choice, not a range: 0, 20 and 31 are all refused, and nothing is rounded to the
// nearest batch.
bool valid_report_chat_quota_count(std::uint32_t count) {
  return count == 10 || count == 30;
}

// "type" is fixed to "report" and does not come from the page; the page's own choice of report
// type travels as "refType".
Json report_chat_session_payload(const CreateReportChatSessionInput& input) {
  return Json{{"refId", input.ref_id}, {"refType", input.ref_type}, {"title", input.title}, {"type", "report"}};
}

// The session id is left out of the body on purpose of the route: it is part of the request path
// instead.
Json report_chat_message_payload(const SendReportChatMessageInput& input) {
  return Json{{"clientMsgId", input.client_msg_id}, {"content", input.content}};
}

Json report_chat_quota_payload(std::uint32_t count) {
  return Json{{"count", count}};
}

// The title key is written even when there is no title, as null, so the page finds the same four
// keys in each session.
void to_json(Json& j, const DesktopReportChatSession& session) {
  j = Json::object();
  j["id"] = session.id;
  j["refId"] = session.ref_id;
  j["refType"] = session.ref_type;
  j["title"] = or_null(session.title);
}

void to_json(Json& j, const DesktopReportChatMessage& message) {
  j = Json::object();
  j["content"] = message.content;
  j["createdAt"] = or_null(message.created_at);
  j["id"] = message.id;
  j["role"] = message.role;
}

// Only "creditSpent" and "resetAt" can be null; the mapper refuses a quota that lacks one of the
// other numbers.
void to_json(Json& j, const DesktopReportChatQuota& quota) {
  j = Json::object();
  j["authorizedRemaining"] = quota.authorized_remaining;
  j["authorizedTotal"] = quota.authorized_total;
  j["balance"] = quota.balance;
  j["basePrice"] = quota.base_price;
  j["creditSpent"] = or_null(quota.credit_spent);
  j["freeLimit"] = quota.free_limit;
  j["freeRemaining"] = quota.free_remaining;
  j["freeUsed"] = quota.free_used;
  j["hardCapRemaining"] = quota.hard_cap_remaining;
  j["memberLevel"] = quota.member_level;
  j["paidUsed"] = quota.paid_used;
  j["resetAt"] = or_null(quota.reset_at);
}

// The nested quota and session are written by their own to_json overloads, so a key changed there
// changes here too.
void to_json(Json& j, const DesktopReportChatStart& start) {
  j = Json::object();
  j["quota"] = start.quota;
  j["reused"] = start.reused;
  j["session"] = start.session;
}

void to_json(Json& j, const DesktopReportChatMessagePage& page) {
  j = Json::object();
  j["items"] = page.items;
  j["session"] = page.session;
}

void to_json(Json& j, const DesktopReportChatReply& reply) {
  j = Json::object();
  j["assistantMessage"] = reply.assistant_message;
  j["quota"] = reply.quota;
  j["userMessage"] = reply.user_message;
}

// A fallback replaces a field that could not be read, never one that was read and is bad. With a
// fallback id of 7, an object without "refId" gets 7, but one with "refId" 0 is refused.
std::optional<DesktopReportChatSession> public_report_chat_session(const Json& value,
                                                                   std::optional<std::string_view> fallback_type,
                                                                   std::optional<std::int64_t> fallback_ref_id) {
  DesktopReportChatSession session;
  const auto id = json_i64(value, {"id"});
  if (!id) return std::nullopt;
  const auto ref_id = json_i64(value, {"refId", "ref_id"});
  if (!ref_id && !fallback_ref_id) return std::nullopt;
  auto ref_type = json_text(value, {"refType", "ref_type"}, kRefTypeChars);
  if (!ref_type) {
    // An empty fallback counts as none, so the session is refused here.
    if (!fallback_type || fallback_type->empty()) return std::nullopt;
    ref_type = std::string(*fallback_type);
  }
  session.id = *id;
  session.ref_id = ref_id ? *ref_id : *fallback_ref_id;
  // Runs after the fallback is filled in, so the service's ids and the caller's fallback id meet
  // the same rule of at least 1.
  if (session.id <= 0 || session.ref_id <= 0) return std::nullopt;
  // Covers the fallback type as well. A type the service sent that is not in the list refuses the
  // session, even when a good fallback was given.
  if (!is_connected_report_type(*ref_type)) return std::nullopt;
  session.ref_type = std::move(*ref_type);
  // A missing title does not refuse the session; report_chat_start puts the request's title in its
  // place.
  session.title = json_text(value, {"title"}, kReportChatTitleChars);
  return session;
}

std::optional<DesktopReportChatMessage> public_report_chat_message(const Json& value) {
  const auto id = json_i64(value, {"id"});
  auto role = json_text(value, {"role"}, kRoleChars);
  auto content = json_text(value, {"content"}, kReportChatMessageChars);
  if (!id || !role || !content) return std::nullopt;
  // Roles are compared exactly, so "system" or "User" makes the message unusable.
  if (*id <= 0 || (*role != "user" && *role != "assistant")) return std::nullopt;
  // The values follow the member order of the struct: content, time, id, role. The time may be
  // absent without losing the message.
  return DesktopReportChatMessage{std::move(*content), json_text(value, {"createdAt", "created_at"}, kReportTimeChars),
                                  *id, std::move(*role)};
}

// Required fields are read into locals and tested one by one, so a caller gets either a complete
// quota or none, never one with default zeros standing in for missing numbers.
std::optional<DesktopReportChatQuota> public_report_chat_quota(const Json& value) {
  DesktopReportChatQuota quota;
  const auto authorized_remaining = counter(value, {"authorizedRemaining", "authorized_remaining"});
  if (!authorized_remaining) return std::nullopt;
  const auto authorized_total = counter(value, {"authorizedTotal", "authorized_total"});
  if (!authorized_total) return std::nullopt;
  const auto balance = credits(value, {"balance"});
  if (!balance) return std::nullopt;
  const auto base_price = credits(value, {"basePrice", "base_price"});
  if (!base_price) return std::nullopt;
  // Not tested, because an absent amount is a valid answer and reaches the page as null.
  quota.credit_spent = credits(value, {"creditSpent", "credit_spent"});
  const auto free_limit = counter(value, {"freeLimit", "free_limit"});
  if (!free_limit) return std::nullopt;
  const auto free_remaining = counter(value, {"freeRemaining", "free_remaining"});
  if (!free_remaining) return std::nullopt;
  const auto free_used = counter(value, {"freeUsed", "free_used"});
  if (!free_used) return std::nullopt;
  const auto hard_cap_remaining = counter(value, {"hardCapRemaining", "hard_cap_remaining"});
  if (!hard_cap_remaining) return std::nullopt;
  // A negative level reads as no membership rather than a broken quota.
  const auto member_level = json_i64(value, {"memberLevel", "member_level"});
  if (!member_level) return std::nullopt;
  const auto paid_used = counter(value, {"paidUsed", "paid_used"});
  if (!paid_used) return std::nullopt;

  quota.authorized_remaining = *authorized_remaining;
  quota.authorized_total = *authorized_total;
  quota.balance = *balance;
  quota.base_price = *base_price;
  quota.free_limit = *free_limit;
  quota.free_remaining = *free_remaining;
  quota.free_used = *free_used;
  quota.hard_cap_remaining = *hard_cap_remaining;
  // Levels -1, 5 and 250 become 0, 5 and 100. The explicit type is needed because the literal 0 is
  // an int and the other arguments are 64-bit.
  quota.member_level = std::clamp<std::int64_t>(*member_level, 0, kMaxMemberLevel);
  quota.paid_used = *paid_used;
  quota.reset_at = json_text(value, {"resetAt", "reset_at"}, kReportTimeChars);
  return quota;
}

// The quota has to sit under its own key, but the session may be under "session" or spread over
// `data` itself. The request supplies the fallbacks, so it should be the normalised one.
std::optional<DesktopReportChatStart> report_chat_start(const Json& data, const CreateReportChatSessionInput& request) {
  const Json* quota_value = json_field(data, {"quota"});
  if (quota_value == nullptr) return std::nullopt;
  auto quota = public_report_chat_quota(*quota_value);
  if (!quota) return std::nullopt;
  const Json* reused = json_field(data, {"reused"});
  const Json* session_value = json_field(data, {"session"});
  auto session = public_report_chat_session(session_value != nullptr ? *session_value : data, request.ref_type,
                                            request.ref_id);
  if (!session) return std::nullopt;
  if (!session->title) session->title = request.title;
  // Anything but a JSON true, including a missing key, the number 1 or the text "true", counts as
  // not reused.
  return DesktopReportChatStart{std::move(*quota), reused != nullptr && reused->is_boolean() && reused->get<bool>(),
                                std::move(*session)};
}

std::optional<DesktopReportChatMessagePage> report_chat_message_page(const Json& data) {
  const Json* session_value = json_field(data, {"session"});
  if (session_value == nullptr) return std::nullopt;
  // No fallbacks here, so the session must carry its own report id and type or the page is
  // refused.
  auto session = public_report_chat_session(*session_value, std::nullopt, std::nullopt);
  if (!session) return std::nullopt;
  DesktopReportChatMessagePage page{{}, std::move(*session)};
  // A missing list, or one that is not an array, gives an empty page rather than a failure.
  if (const Json* items = json_field(data, {"items", "messages"}); items != nullptr && items->is_array()) {
    for (const Json& item : *items) {
      // Unusable messages are skipped and the rest keep the service's order, so the page can hold
      // fewer items than were sent.
      if (auto message = public_report_chat_message(item)) page.items.push_back(std::move(*message));
    }
  }
  return page;
}

std::optional<DesktopReportChatQuota> report_chat_authorized_quota(const Json& data) {
  const Json* quota = json_field(data, {"quota"});
  // Accepts the quota under its key or as `data` itself, unlike the create and send replies, which
  // require the key.
  return public_report_chat_quota(quota != nullptr ? *quota : data);
}

std::optional<DesktopReportChatReply> report_chat_reply(const Json& data) {
  auto user = message_under(data, {"userMessage", "user_message"});
  if (!user) return std::nullopt;
  auto assistant = message_under(data, {"assistantMessage", "assistant_message"});
  if (!assistant) return std::nullopt;
  const Json* quota_value = json_field(data, {"quota"});
  if (quota_value == nullptr) return std::nullopt;
  auto quota = public_report_chat_quota(*quota_value);
  if (!quota) return std::nullopt;
  // Order matters: the assistant's message comes first in the struct, and as both messages have
  // the same type, swapping them would still compile.
  return DesktopReportChatReply{std::move(*assistant), std::move(*quota), std::move(*user)};
}

}  // namespace zuvo::reports
