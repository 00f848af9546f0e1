#include "messages/notifications.h"

#include "service/text_checks.h"
#include "service/json_readers.h"

#include <algorithm>
#include <set>
#include <utility>

namespace zuvo::messages {

using service::json_flag;
using service::json_i64;
using service::notification_text;
using service::trim_unicode_whitespace;
using service::valid_utc_timestamp;

namespace {

constexpr std::size_t kMaxIdDigits = 16;
constexpr std::size_t kMaxTimeChars = 128;
constexpr std::size_t kMaxTitleChars = 200;
constexpr std::size_t kMaxContentChars = 20'000;
constexpr std::size_t kMaxRefTypeChars = 64;

Error invalid_cursor() {
  return fail(std::string(kInvalidNotificationCursor));
}

Error invalid_response() {
  return fail(std::string(kNotificationsInvalidResponse));
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::vector<std::string> selected_sources(const std::optional<std::string>& category) {
  if (category) return {*category};
  std::vector<std::string> all;
  for (const auto& source : kNotificationSources) all.emplace_back(source.category);
  return all;
}

// The strict form of one position: `done` required, `last_id` a
// non-negative 64-bit integer or null, nothing else.
std::optional<Position> decode_position(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  Position out;
  bool has_done = false;
  for (const auto& [key, field] : value.items()) {
    if (key == "last_id") {
      if (field.is_null()) continue;
      if (!field.is_number_unsigned()) return std::nullopt;
      out.last_id = field.get<std::uint64_t>();
    } else if (key == "done") {
      if (!field.is_boolean()) return std::nullopt;
      out.done = field.get<bool>();
      has_done = true;
    } else {
      return std::nullopt;
    }
  }
  if (!has_done) return std::nullopt;
  return out;
}

std::optional<Cursor> decode_cursor(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  Cursor out;
  bool has_unread = false;
  bool has_positions = false;
  for (const auto& [key, field] : value.items()) {
    if (key == "category") {
      if (field.is_null()) continue;
      if (!field.is_string()) return std::nullopt;
      out.category = field.get<std::string>();
    } else if (key == "unread_only") {
      if (!field.is_boolean()) return std::nullopt;
      out.unread_only = field.get<bool>();
      has_unread = true;
    } else if (key == "positions") {
      if (!field.is_object()) return std::nullopt;
      for (const auto& [name, position] : field.items()) {
        auto decoded = decode_position(position);
        if (!decoded) return std::nullopt;
        out.positions.emplace(name, *decoded);
      }
      has_positions = true;
    } else {
      return std::nullopt;
    }
  }
  if (!has_unread || !has_positions) return std::nullopt;
  return out;
}

Json nullable_id(const std::optional<std::uint64_t>& id) {
  return id ? Json(*id) : Json(nullptr);
}

Json nullable_text(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// The newer of two items: later time, then greater id.
bool older_than(const DesktopNotification& a, const DesktopNotification& b) {
  if (a.created_at != b.created_at) return a.created_at < b.created_at;
  return a.numeric_id < b.numeric_id;
}

}  // namespace

std::optional<std::uint64_t> notification_id(std::string_view text) {
  if (text.empty() || text.size() > kMaxIdDigits || !std::all_of(text.begin(), text.end(), is_digit)) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : text) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  if (value < 1 || value > kMaxNotificationId) return std::nullopt;
  return value;
}

std::optional<std::string_view> notification_segment(std::string_view category) {
  for (const auto& source : kNotificationSources) {
    if (source.category == category) return source.segment;
  }
  return std::nullopt;
}

Result<std::optional<std::string>> normalized_notification_category(const std::optional<std::string>& category) {
  if (!category) return std::optional<std::string>();
  if (!service::is_valid_utf8(*category)) return fail(std::string(kInvalidNotificationCategory));
  const std::string_view trimmed = trim_unicode_whitespace(*category);
  if (trimmed.empty() || trimmed == "all") return std::optional<std::string>();
  if (!notification_segment(trimmed)) return fail(std::string(kInvalidNotificationCategory));
  return std::optional<std::string>(std::string(trimmed));
}

Result<Cursor> Cursor::parse(const std::optional<std::string>& text, const std::optional<std::string>& category,
                             bool unread_only) {
  const std::vector<std::string> selected = selected_sources(category);
  if (!text) {
    Cursor fresh{category, unread_only, {}};
    for (const std::string& name : selected) fresh.positions.emplace(name, Position{});
    return fresh;
  }
  if (text->size() > kMaxCursorBytes) return invalid_cursor();
  auto parsed = platform::parse_json(*text, {.max_depth = 8, .reject_duplicate_keys = true});
  if (!parsed) return invalid_cursor();
  auto cursor = decode_cursor(*parsed);
  if (!cursor) return invalid_cursor();

  if (cursor->category != category || cursor->unread_only != unread_only) return invalid_cursor();
  if (cursor->positions.size() != selected.size()) return invalid_cursor();
  for (const std::string& name : selected) {
    if (!cursor->positions.contains(name)) return invalid_cursor();
  }
  for (const auto& [name, position] : cursor->positions) {
    if (position.last_id && (*position.last_id < 1 || *position.last_id > kMaxNotificationId)) {
      return invalid_cursor();
    }
  }
  return std::move(*cursor);
}

std::string Cursor::text() const {
  Json positions_json = Json::object();
  for (const auto& [name, position] : positions) {
    Json entry = Json::object();
    entry["last_id"] = nullable_id(position.last_id);
    entry["done"] = position.done;
    positions_json[name] = std::move(entry);
  }
  Json out = Json::object();
  out["category"] = nullable_text(category);
  out["unread_only"] = unread_only;
  out["positions"] = std::move(positions_json);
  return out.dump();
}

void to_json(Json& j, const DesktopNotification& item) {
  j = Json::object();
  j["actionKind"] = item.action_kind;
  j["actionRefId"] = nullable_id(item.action_ref_id);
  j["actionRefType"] = nullable_text(item.action_ref_type);
  j["category"] = item.category;
  j["content"] = item.content;
  j["createdAt"] = item.created_at;
  j["eventKey"] = item.event_key;
  j["id"] = item.id;
  j["isRead"] = item.is_read;
  j["readAt"] = nullable_text(item.read_at);
  j["title"] = item.title;
  j["uuid"] = item.uuid;
}

void to_json(Json& j, const DesktopNotificationPage& page) {
  j = Json::object();
  j["cursor"] = nullable_text(page.cursor);
  j["hasMore"] = page.has_more;
  j["items"] = page.items;
  j["limit"] = page.limit;
}

std::optional<std::string> normalized_timestamp(std::string_view text) {
  if (valid_utc_timestamp(text)) return std::string(text);
  const std::size_t n = text.size();
  if (n != 19 && (n < 21 || n > 26)) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::nullopt;
  }
  if (text[10] != ' ') return std::nullopt;
  std::string millis = "000";
  if (n > 19) {
    if (text[19] != '.') return std::nullopt;
    const std::string_view fraction = text.substr(20);
    if (!std::all_of(fraction.begin(), fraction.end(), is_digit)) return std::nullopt;
    millis = std::string(fraction.substr(0, 3));
    millis.append(3 - millis.size(), '0');
  }
  std::string out;
  out.reserve(24);
  out.append(text.substr(0, 10)).append("T").append(text.substr(11, 8)).append(".").append(millis).append("Z");
  if (!valid_utc_timestamp(out)) return std::nullopt;
  return out;
}

std::optional<std::string> normalized_notification_report_type(std::string_view text) {
  struct Alias {
    std::string_view accepted;
    std::string_view canonical;
  };
  static constexpr std::array<Alias, 27> kReportTypes = {{
      {"palm", "palmistry"},
      {"palmistry", "palmistry"},
      {"facial", "physiognomy"},
      {"physiognomy", "physiognomy"},
      {"hehun", "hehun"},
      {"heyuan", "hehun"},
      {"hehuo", "hehuo"},
      {"haoma", "haoma"},
      {"kline", "kline"},
      {"jiemeng", "jiemeng"},
      {"qiming", "qiming"},
      {"taohua", "taohua"},
      {"liuyao", "najia_liuyao"},
      {"najia_liuyao", "najia_liuyao"},
      {"bazi_analysis", "bazi_analysis"},
      {"bazi_dayun", "dayun_analysis"},
      {"dayun_analysis", "dayun_analysis"},
      {"bazi_liunian", "liunian_analysis"},
      {"liunian_analysis", "liunian_analysis"},
      {"bazi_liuyue", "liuyue_analysis"},
      {"liuyue_analysis", "liuyue_analysis"},
      {"bazi_liuri", "liuri_analysis"},
      {"liuri_analysis", "liuri_analysis"},
      {"ziwei_analysis", "ziwei_analysis"},
      {"ziwei_dayun_analysis", "ziwei_dayun_analysis"},
      {"ziwei_liunian_analysis", "ziwei_liunian_analysis"},
      {"ziwei_liuyue_analysis", "ziwei_liuyue_analysis"},
  }};
  if (!service::is_valid_utf8(text)) return std::nullopt;
  std::string lowered(trim_unicode_whitespace(text));
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const Alias& alias : kReportTypes) {
    if (alias.accepted == lowered) return std::string(alias.canonical);
  }
  return std::nullopt;
}

Result<DesktopNotification> public_item(const Json& item, std::string_view category) {
  if (!item.is_object()) return invalid_response();
  DesktopNotification out;

  const auto id_text = notification_text(item, {"id"}, kMaxIdDigits);
  const auto id = id_text ? notification_id(*id_text) : std::nullopt;
  if (!id) return invalid_response();
  out.numeric_id = *id;
  out.id = std::to_string(*id);

  const auto created = notification_text(item, {"createdAt"}, kMaxTimeChars);
  auto created_at = created ? normalized_timestamp(*created) : std::nullopt;
  if (!created_at) return invalid_response();
  out.created_at = std::move(*created_at);

  if (category == "system") {
    auto title = notification_text(item, {"title"}, kMaxTitleChars);
    if (!title) return invalid_response();
    out.title = std::move(*title);
  }

  std::optional<std::string> content;
  if (category == "system") content = notification_text(item, {"content"}, kMaxContentChars);
  if (category == "like") content = notification_text(item, {"commentContent"}, kMaxContentChars);
  if (category == "comment") content = notification_text(item, {"replyContent"}, kMaxContentChars);
  if (category == "feedback") content = notification_text(item, {"adminReply", "feedbackTitle"}, kMaxContentChars);
  out.content = content.value_or("");

  out.category = std::string(category);
  out.is_read = json_flag(item, {"isRead"});
  const auto read = notification_text(item, {"readAt"}, kMaxTimeChars);
  out.read_at = read ? normalized_timestamp(*read) : std::nullopt;

  out.action_kind = "none";
  if (category == "system") {
    const auto ref_type = notification_text(item, {"refType"}, kMaxRefTypeChars);
    auto canonical = ref_type ? normalized_notification_report_type(*ref_type) : std::nullopt;
    const auto ref_id = json_i64(item, {"refId"});
    if (canonical && ref_id && *ref_id >= 1 && static_cast<std::uint64_t>(*ref_id) <= kMaxNotificationId) {
      out.action_kind = "report";
      out.action_ref_type = std::move(canonical);
      out.action_ref_id = static_cast<std::uint64_t>(*ref_id);
    }
  } else if (category == "feedback") {
    // A feedback notification answers the ticket of the same id.
    out.action_kind = "feedback";
    out.action_ref_id = out.numeric_id;
  }

  out.uuid = std::string(category) + ":" + out.id;
  return out;
}

Result<SourcePage> parse_page(std::string_view source, const Json& data, std::uint8_t limit,
                              std::optional<std::uint64_t> last_id) {
  if (!data.is_object()) return invalid_response();
  const auto items = data.find("items");
  if (items == data.end() || !items->is_array()) return invalid_response();
  const auto pagination = data.find("pagination");
  if (pagination == data.end() || !pagination->is_object()) return invalid_response();
  const auto has_more = pagination->find("hasMore");
  if (has_more == pagination->end() || !has_more->is_boolean()) return invalid_response();
  if (items->size() > limit) return invalid_response();
  SourcePage page{std::string(source), {}, has_more->get<bool>()};
  if (page.has_more && items->empty()) return invalid_response();

  page.items.reserve(items->size());
  for (const Json& item : *items) {
    auto mapped = public_item(item, source);
    if (!mapped) return std::move(mapped).take_error();
    page.items.push_back(std::move(*mapped));
  }
  std::set<std::uint64_t> ids;
  for (const DesktopNotification& item : page.items) {
    if (!ids.insert(item.numeric_id).second) return invalid_response();
    if (last_id && item.numeric_id >= *last_id) return invalid_response();
  }
  return page;
}

Result<DesktopNotificationPage> merge_pages(Cursor cursor, std::vector<SourcePage> pages, std::uint8_t limit) {
  for (const SourcePage& page : pages) {
    if (!cursor.positions.contains(page.source)) return invalid_cursor();
  }
  DesktopNotificationPage out;
  out.limit = limit;
  std::vector<std::size_t> read(pages.size(), 0);
  for (unsigned step = 0; step < limit; ++step) {
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (read[i] >= pages[i].items.size()) continue;
      // Ties go to the page later in order.
      if (!chosen || !older_than(pages[i].items[read[i]], pages[*chosen].items[read[*chosen]])) chosen = i;
    }
    if (!chosen) break;
    DesktopNotification& item = pages[*chosen].items[read[*chosen]++];
    cursor.positions[pages[*chosen].source].last_id = item.numeric_id;
    // A read item skipped by the unread filter still moves its source on.
    if (!(cursor.unread_only && item.is_read)) out.items.push_back(std::move(item));
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    cursor.positions[pages[i].source].done = read[i] == pages[i].items.size() && !pages[i].has_more;
  }
  out.has_more = std::any_of(cursor.positions.begin(), cursor.positions.end(),
                             [](const auto& entry) { return !entry.second.done; });
  if (out.has_more) {
    try {
      out.cursor = cursor.text();
    } catch (const Json::exception&) {
      return invalid_cursor();
    }
  }
  return out;
}

}  // namespace zuvo::messages
