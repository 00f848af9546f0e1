// The reading of the points history reply and its page for the page: no
// session or network here.
#include "account/account_points.h"

#include "service/json_readers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zuvo::account {

using namespace service;

namespace {

constexpr double kMaxAmount = 1'000'000'000;

}  // namespace

std::optional<AccountPointsEnvelope> decode_account_points_envelope(const Json& body) {
  auto envelope = decode_api_envelope(body);
  if (!envelope) return std::nullopt;
  AccountPointsEnvelope out{std::move(*envelope), nullptr};
  if (auto pagination = body.find("pagination"); pagination != body.end()) out.pagination = *pagination;
  return out;
}

void to_json(Json& j, const DesktopAccountPointsRecord& r) {
  j = Json::object();
  j["action"] = r.action;
  j["actionType"] = r.action_type;
  j["amount"] = r.amount;
  j["createdAt"] = r.created_at;
  j["id"] = r.id;
  j["note"] = r.note;
}

void to_json(Json& j, const DesktopAccountPointsPage& page) {
  j = Json::object();
  j["hasMore"] = page.has_more;
  j["items"] = page.items;
  j["lastId"] = page.last_id ? Json(*page.last_id) : Json(nullptr);
  j["limit"] = page.limit;
}

std::optional<DesktopAccountPointsRecord> public_account_points_record(const Json& item) {
  DesktopAccountPointsRecord r;
  auto id = json_text(item, {"id"}, 32);
  if (!id) return std::nullopt;
  const auto action = json_i64(item, {"action"});
  if (action != 0 && action != 1) return std::nullopt;
  r.action = static_cast<std::uint8_t>(*action);
  r.action_type = json_text(item, {"actionType", "action_type"}, 100).value_or("");
  r.amount = std::min(std::fabs(json_f64(item, {"amount"}).value_or(0)), kMaxAmount);
  auto created_at = json_text(item, {"createdAt", "created_at"}, 128);
  if (!created_at) return std::nullopt;
  r.created_at = std::move(*created_at);
  r.id = std::move(*id);
  r.note = json_text(item, {"note"}, 300).value_or(r.action_type);
  return r;
}

DesktopAccountPointsPage account_points_page(const Json& data, const Json& pagination, std::uint8_t page_size) {
  DesktopAccountPointsPage page;
  page.limit = page_size;
  if (const Json* items = json_field(data, {"items"}); items != nullptr && items->is_array()) {
    for (const Json& item : *items) {
      if (page.items.size() >= page_size) break;
      if (auto record = public_account_points_record(item)) page.items.push_back(std::move(*record));
    }
  }
  if (auto cursor = json_i64(pagination, {"lastId", "last_id"}); cursor && *cursor > 0) {
    page.last_id = cursor;
  } else if (!page.items.empty()) {
    // A cursor taken from a record id need not be positive.
    page.last_id = parse_decimal_i64(page.items.back().id);
  }
  const Json* has_more = json_field(pagination, {"hasMore", "has_more"});
  page.has_more = has_more != nullptr && has_more->is_boolean() ? has_more->get<bool>()
                                                               : page.items.size() == page_size;
  return page;
}

}  // namespace zuvo::account
