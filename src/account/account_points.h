// The points history: one page of earnings and spendings, in the service's
// order, behind a keyset cursor and an optional direction filter.
#pragma once

#include "account/session_store.h"
#include "platform/json.h"
#include "service/http_response.h"
#include "service/reply.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::account {

// The reply of the points history: the envelope with `pagination` beside
// `data`, read strictly (`error` a JSON integer, a key given twice refused).
struct AccountPointsEnvelope {
  service::ApiEnvelope envelope;
  Json pagination;  // null when absent
};

std::optional<AccountPointsEnvelope> decode_account_points_envelope(const Json& body);

struct DesktopAccountPointsRecord {
  std::uint8_t action = 0;  // 1 an earning, 0 a spending
  std::string action_type;
  double amount = 0;  // the magnitude, at most 1,000,000,000
  std::string created_at;
  std::string id;
  std::string note;
};

struct DesktopAccountPointsPage {
  bool has_more = false;
  std::vector<DesktopAccountPointsRecord> items;
  std::optional<std::int64_t> last_id;
  std::uint8_t limit = 20;
};

void to_json(Json& j, const DesktopAccountPointsRecord& record);
void to_json(Json& j, const DesktopAccountPointsPage& page);

// One server item, or nothing when it lacks an id, a creation time or an
// action of 0 or 1.
std::optional<DesktopAccountPointsRecord> public_account_points_record(const Json& item);

// The page of a decoded reply's `data` and `pagination` for a page size.
DesktopAccountPointsPage account_points_page(const Json& data, const Json& pagination, std::uint8_t page_size);

struct AccountPointsQuery {
  std::optional<std::uint8_t> action;
  std::optional<std::int64_t> last_id;
  std::optional<std::uint8_t> limit;
  std::optional<std::string> locale;
};

Deferred<DesktopAccountPointsPage> list_account_points(const shell::CommandEnv& env, std::optional<std::uint8_t> action,
                                                       std::optional<std::int64_t> last_id,
                                                       std::optional<std::uint8_t> limit,
                                                       std::optional<std::string> locale);
Deferred<DesktopAccountPointsPage> list_account_points_state(const shell::AppHandle& app, AuthState& state,
                                                             const AccountPointsQuery& query);

}  // namespace zuvo::account
