// The notification commands: list_notifications (one merged page of the
// selected sources, fetched at the same time), get_notification_unread_counts,
// mark_notification_read and mark_all_notifications_read. Every failure is a
// fixed code: no server message reaches the page.
#pragma once

#include "account/session_store.h"
#include "messages/notifications.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zuvo::messages {

// The page's `query`; every member may be absent or null.
struct NotificationListInput {
  std::optional<std::string> category;
  std::optional<std::string> cursor;
  std::optional<std::uint8_t> limit;
  std::optional<bool> unread_only;

  static std::optional<std::string> read_arg(const Json& value, NotificationListInput& out);
};

struct DesktopNotificationUnreadCounts {
  std::uint32_t comment = 0;
  std::uint32_t feedback = 0;
  std::uint32_t like = 0;
  std::uint32_t system = 0;
  std::uint64_t total = 0;
};

void to_json(Json& j, const DesktopNotificationUnreadCounts& counts);

// Always {"updated": null}: the service does not say how many it marked.
struct DesktopNotificationReadAllSummary {};

void to_json(Json& j, const DesktopNotificationReadAllSummary& summary);

// Page size: 20 when absent, 0 becomes 1, at most 50.
std::uint8_t notification_page_size(std::optional<std::uint8_t> limit);

// "category:id" of a known category and an id of 1 to 2^53 - 1: the path
// segment and the id; else "INVALID_NOTIFICATION_UUID".
Result<std::pair<std::string_view, std::uint64_t>> read_target(std::string_view uuid);

// The unread numbers in the envelope's `data` (`reply` stands in for a
// missing `comment`); "NOTIFICATION_COUNTS_INVALID_RESPONSE" when one is
// missing or outside 0 to 1,000,000,000.
Result<DesktopNotificationUnreadCounts> counts(const Json& data);

// One page of one source: GET /v1/notifications/<segment> with `limit` and
// `lastId`, read and checked by parse_page.
Deferred<SourcePage> notification_source_page(const shell::AppHandle& app, std::string_view source,
                                              std::optional<std::uint64_t> last_id, std::uint8_t limit,
                                              const account::SessionSnapshot& snapshot, const std::string& language);

// PATCH /v1/notifications/<segment>/<id>/read, or .../read-all without an id.
Result<NoReply> mutate_notification_read(const shell::AppHandle& app, std::optional<std::uint64_t> id,
                                         std::string_view segment, const account::SessionSnapshot& snapshot,
                                         const std::string& language, account::AuthState& state);

// The commands (arguments in the table's order).
Deferred<DesktopNotificationPage> list_notifications(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                     NotificationListInput query);
Deferred<DesktopNotificationUnreadCounts> get_notification_unread_counts(const shell::CommandEnv& env,
                                                                         std::optional<std::string> locale);
Result<NoReply> mark_notification_read(const shell::CommandEnv& env, std::optional<std::string> locale,
                                       std::string uuid);
Result<DesktopNotificationReadAllSummary> mark_all_notifications_read(const shell::CommandEnv& env,
                                                                      std::optional<std::string> category,
                                                                      std::optional<std::string> locale);

// The same on a given state (the commands pass the managed AuthState).
Deferred<DesktopNotificationPage> list_notifications_state(const shell::AppHandle& app, account::AuthState& state,
                                                           const std::optional<std::string>& locale,
                                                           NotificationListInput query);
Deferred<DesktopNotificationUnreadCounts> get_notification_unread_counts_state(const shell::AppHandle& app,
                                                                               account::AuthState& state,
                                                                               const std::optional<std::string>& locale);
Result<NoReply> mark_notification_read_state(const shell::AppHandle& app, account::AuthState& state,
                                             const std::optional<std::string>& locale, std::string_view uuid);
Result<DesktopNotificationReadAllSummary> mark_all_notifications_read_state(const shell::AppHandle& app,
                                                                            account::AuthState& state,
                                                                            const std::optional<std::string>& category,
                                                                            const std::optional<std::string>& locale);

}  // namespace zuvo::messages
