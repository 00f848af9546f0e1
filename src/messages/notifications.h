// The merged notification list: the four server sources, the opaque cursor
// that records where each stands, the check of one source's page, the
// mapping of one server item and the merge of the fetched pages into one
// page, newest first. Pure functions; the requests are in
// notification_commands.h.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::messages {

inline constexpr std::string_view kInvalidNotificationCategory = "INVALID_NOTIFICATION_CATEGORY";
inline constexpr std::string_view kInvalidNotificationCursor = "INVALID_NOTIFICATION_CURSOR";
inline constexpr std::string_view kNotificationsInvalidResponse = "NOTIFICATIONS_INVALID_RESPONSE";

// Ids the page can hold as a JavaScript number without loss (2^53 - 1).
inline constexpr std::uint64_t kMaxNotificationId = 9'007'199'254'740'991;
inline constexpr std::size_t kMaxCursorBytes = 1024;

struct NotificationSource {
  std::string_view category;  // the page's and the cursor's name
  std::string_view segment;   // the path segment of its URLs
};

// In their fixed order: system, like, comment, feedback.
inline constexpr std::array<NotificationSource, 4> kNotificationSources = {{
    {"system", "system"},
    {"like", "likes"},
    {"comment", "replies"},
    {"feedback", "feedbacks"},
}};

// An item id: 1 to 16 ASCII digits naming 1 to 2^53 - 1 (leading zeros allowed).
std::optional<std::uint64_t> notification_id(std::string_view text);

// The path segment of a category name (byte for byte), or nothing.
std::optional<std::string_view> notification_segment(std::string_view category);

// Absent, blank or "all": every source (nothing); a category name once
// trimmed; else "INVALID_NOTIFICATION_CATEGORY".
Result<std::optional<std::string>> normalized_notification_category(const std::optional<std::string>& category);

// Where one source stands in the merged list.
struct Position {
  std::optional<std::uint64_t> last_id;  // last consumed item; 1 to 2^53 - 1
  bool done = false;                     // nothing more to come from it
};

struct Cursor {
  std::optional<std::string> category;         // none: every source
  bool unread_only = false;
  std::map<std::string, Position> positions;  // one per selected source, in byte order of the name

  // A fresh cursor without a text; otherwise the text decoded strictly and
  // checked against the request. Any failure: "INVALID_NOTIFICATION_CURSOR".
  static Result<Cursor> parse(const std::optional<std::string>& text, const std::optional<std::string>& category,
                              bool unread_only);

  // The compact JSON text handed to the page (keys in their fixed order).
  // Throws Json::exception on a category that is not UTF-8.
  std::string text() const;
};

// One notification as the page receives it.
struct DesktopNotification {
  std::string action_kind;                     // "report", "feedback" or "none"
  std::optional<std::uint64_t> action_ref_id;  // report id or feedback ticket
  std::optional<std::string> action_ref_type;  // canonical report type
  std::string category;
  std::string content;
  std::string created_at;  // YYYY-MM-DDTHH:MM:SS.mmmZ
  std::string event_key;   // always empty
  std::string id;          // decimal, no leading zeros
  bool is_read = false;
  std::optional<std::string> read_at;
  std::string title;
  std::string uuid;  // category:id

  std::uint64_t numeric_id = 0;  // not sent: the merge compares it
};

void to_json(Json& j, const DesktopNotification& item);

// One validated page of one source.
struct SourcePage {
  std::string source;
  std::vector<DesktopNotification> items;  // in the server's order
  bool has_more = false;
};

struct DesktopNotificationPage {
  std::optional<std::string> cursor;  // none when nothing more is to come
  bool has_more = false;
  std::vector<DesktopNotification> items;  // newest first
  std::uint8_t limit = 0;
};

void to_json(Json& j, const DesktopNotificationPage& page);

// A timestamp as the page shows it: YYYY-MM-DDTHH:MM:SS.mmmZ unchanged, or
// "YYYY-MM-DD HH:MM:SS" with an optional fraction of 1 to 6 digits turned
// into that form; nothing for anything else.
std::optional<std::string> normalized_timestamp(std::string_view text);

// The canonical report type of one of the 27 accepted texts (trimmed, ASCII
// case ignored), or nothing.
std::optional<std::string> normalized_notification_report_type(std::string_view text);

// One server item of a source, or "NOTIFICATIONS_INVALID_RESPONSE".
Result<DesktopNotification> public_item(const Json& item, std::string_view category);

// The envelope's `data` of one source's page, checked whole: at most
// `limit` items, each mapping, distinct ids below `last_id`. Any broken rule
// refuses the page with "NOTIFICATIONS_INVALID_RESPONSE".
Result<SourcePage> parse_page(std::string_view source, const Json& data, std::uint8_t limit,
                              std::optional<std::uint64_t> last_id);

// Takes up to `limit` items, newest first, from the pages (fetched for the
// positions not done, in byte order of the name) and moves the cursor past
// them; "INVALID_NOTIFICATION_CURSOR" for a page without a position.
Result<DesktopNotificationPage> merge_pages(Cursor cursor, std::vector<SourcePage> pages, std::uint8_t limit);

}  // namespace zuvo::messages
