// The follow-up chat on a finished report as the page sees it: what the page
// sends (a chat on one report, one question), the checks that clean it, the
// request bodies, the records of the replies and the mappers that read the
// service's session, message and quota objects. Pure functions: the commands
// that send them are in report_chat_commands.h.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::reports {

inline constexpr std::string_view kNajiaLiuyao = "najia_liuyao";  // a liuyao record's report

inline constexpr std::string_view kInvalidReportChatRefId = "INVALID_REPORT_CHAT_REF_ID";
inline constexpr std::string_view kInvalidReportChatRefType = "INVALID_REPORT_CHAT_REF_TYPE";
inline constexpr std::string_view kInvalidReportChatTitle = "INVALID_REPORT_CHAT_TITLE";
inline constexpr std::string_view kInvalidReportChatSessionId = "INVALID_REPORT_CHAT_SESSION_ID";
inline constexpr std::string_view kInvalidReportChatContent = "INVALID_REPORT_CHAT_CONTENT";
inline constexpr std::string_view kInvalidReportChatMessageId = "INVALID_REPORT_CHAT_MESSAGE_ID";
inline constexpr std::string_view kInvalidReportChatQuotaCount = "INVALID_REPORT_CHAT_QUOTA_COUNT";
inline constexpr std::string_view kReportChatInvalidResponse = "REPORT_CHAT_INVALID_RESPONSE";

inline constexpr std::size_t kReportChatTitleChars = 200;
inline constexpr std::size_t kReportChatContentChars = 1'000;
inline constexpr std::size_t kReportChatMessageChars = 50'000;
inline constexpr std::uint64_t kReportChatCounterCap = 1'000'000;
inline constexpr double kReportChatCreditCap = 1'000'000'000;

// The report types a chat may be opened on: the nine chart report types and
// a liuyao record's report. Exact bytes, nothing trimmed.
bool is_connected_report_type(std::string_view text);

struct CreateReportChatSessionInput {
  std::int64_t ref_id = 0;
  std::string ref_type;
  std::string title;

  static std::optional<std::string> read_arg(const Json& value, CreateReportChatSessionInput& out);
};

struct SendReportChatMessageInput {
  std::string client_msg_id;
  std::string content;
  std::int64_t session_id = 0;

  static std::optional<std::string> read_arg(const Json& value, SendReportChatMessageInput& out);
};

// The checks in their order, answering the trimmed input or the first code.
Result<CreateReportChatSessionInput> normalized_report_chat_session_input(CreateReportChatSessionInput input);
Result<SendReportChatMessageInput> normalized_report_chat_message_input(SendReportChatMessageInput input);
// The batch sizes the service authorises: 10 or 30.
bool valid_report_chat_quota_count(std::uint32_t count);

// Request bodies (sent with sorted keys).
Json report_chat_session_payload(const CreateReportChatSessionInput& input);
Json report_chat_message_payload(const SendReportChatMessageInput& input);
Json report_chat_quota_payload(std::uint32_t count);

struct DesktopReportChatSession {
  std::int64_t id = 0;
  std::int64_t ref_id = 0;
  std::string ref_type;
  std::optional<std::string> title;
};

struct DesktopReportChatMessage {
  std::string content;
  std::optional<std::string> created_at;
  std::int64_t id = 0;
  std::string role;  // "user" or "assistant"
};

struct DesktopReportChatQuota {
  std::uint64_t authorized_remaining = 0;
  std::uint64_t authorized_total = 0;
  double balance = 0;
  double base_price = 0;
  std::optional<double> credit_spent;
  std::uint64_t free_limit = 0;
  std::uint64_t free_remaining = 0;
  std::uint64_t free_used = 0;
  std::uint64_t hard_cap_remaining = 0;
  std::int64_t member_level = 0;
  std::uint64_t paid_used = 0;
  std::optional<std::string> reset_at;
};

struct DesktopReportChatStart {
  DesktopReportChatQuota quota;
  bool reused = false;
  DesktopReportChatSession session;
};

struct DesktopReportChatMessagePage {
  std::vector<DesktopReportChatMessage> items;
  DesktopReportChatSession session;
};

struct DesktopReportChatReply {
  DesktopReportChatMessage assistant_message;
  DesktopReportChatQuota quota;
  DesktopReportChatMessage user_message;
};

void to_json(Json& j, const DesktopReportChatSession& session);
void to_json(Json& j, const DesktopReportChatMessage& message);
void to_json(Json& j, const DesktopReportChatQuota& quota);
void to_json(Json& j, const DesktopReportChatStart& start);
void to_json(Json& j, const DesktopReportChatMessagePage& page);
void to_json(Json& j, const DesktopReportChatReply& reply);

// A session object; the fallbacks stand in for a missing ref type and id
// (given by the create command only). Nothing without usable ids and a
// connected type.
std::optional<DesktopReportChatSession> public_report_chat_session(const Json& value,
                                                                   std::optional<std::string_view> fallback_type,
                                                                   std::optional<std::int64_t> fallback_ref_id);
// A message of the user or the assistant with an id of at least 1 and content.
std::optional<DesktopReportChatMessage> public_report_chat_message(const Json& value);
// The allowance; nothing when a required field is missing, mistyped or a
// negative counter. Counters above 1,000,000 and credits outside 0 to
// 1,000,000,000 are held to those bounds, the member level to 0 to 100.
std::optional<DesktopReportChatQuota> public_report_chat_quota(const Json& value);

// The replies read from the envelope's `data`; nothing when a required
// record does not map. The create reply's session takes the request's
// trimmed type, id and title where the service gives none.
std::optional<DesktopReportChatStart> report_chat_start(const Json& data, const CreateReportChatSessionInput& request);
std::optional<DesktopReportChatMessagePage> report_chat_message_page(const Json& data);
std::optional<DesktopReportChatQuota> report_chat_authorized_quota(const Json& data);
std::optional<DesktopReportChatReply> report_chat_reply(const Json& data);

}  // namespace zuvo::reports
