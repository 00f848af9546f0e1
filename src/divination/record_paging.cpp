/*
 * Reads the loosely shaped replies of the service into page parts. divination_page_values picks
 * the item array and the object holding the paging fields, both as pointers into the reply, so the
 * reply must outlive them. The assembling template in the header projects and sorts the items,
 * then passes their ids and the unfiltered count to divination_pagination. Delete replies take a
 * separate path through summary_ids, one list at a time. Missing or odd fields lead to empty lists
 * or fallbacks, not to an error.
 */
#include "divination/record_paging.h"

#include "service/json_readers.h"

#include <algorithm>
#include <limits>

namespace zuvo::divination {

using service::json_field;
using service::json_i64;

namespace {

// A delete list: integers of at least 1 in the service's order, 50 at most.
std::vector<std::int64_t> summary_ids(const Json& data, std::string_view key) {
  std::vector<std::int64_t> ids;
  if (!data.is_object()) return ids;
  auto list = data.find(key);
  if (list == data.end() || !list->is_array()) return ids;
  for (const Json& element : *list) {
    // The cap counts accepted ids, not elements seen, so malformed entries use up no place.
    if (ids.size() == kMaxSummaryIds) break;
    if (element.is_number_unsigned()) {
      const auto u = element.get<std::uint64_t>();
      // The upper bound must be checked before the cast: 2^63 does not fit the signed type and is
      // passed over.
      if (u >= 1 && u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        ids.push_back(static_cast<std::int64_t>(u));
      }
    } else if (element.is_number_integer() && element.get<std::int64_t>() >= 1) {
      ids.push_back(element.get<std::int64_t>());
    }
  }
  return ids;
}

const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A boolean under the first of `keys` present; anything else, or no key,
// gives the fallback.
bool paging_flag(const Json& paging, bool fallback) {
  // Presence decides, not type: a null `hasMore` gives the fallback even if `has_more` holds a
  // boolean.
  const Json* flag = member(paging, "hasMore");
  if (flag == nullptr) flag = member(paging, "has_more");
  return flag != nullptr && flag->is_boolean() ? flag->get<bool>() : fallback;
}

}  // namespace

void to_json(Json& j, const DesktopLiuyaoDeleteSummary& summary) {
  j = Json::object();
  j["archived"] = summary.archived;
  j["deleted"] = summary.deleted;
  j["notFound"] = summary.not_found;
  j["skipped"] = summary.skipped;
}

DesktopLiuyaoDeleteSummary delete_summary_from(const Json& data) {
  return DesktopLiuyaoDeleteSummary{summary_ids(data, "archived"), summary_ids(data, "deleted"),
                                    summary_ids(data, "notFound"), summary_ids(data, "skipped")};
}

std::uint32_t divination_page_size(std::optional<std::uint32_t> limit) {
  if (!limit) return kDefaultPageSize;
  return std::clamp<std::uint32_t>(*limit, 1, kMaxPageSize);
}

DivinationPageValues divination_page_values(const Json& reply, ItemLocation location) {
  if (!reply.is_object()) return {nullptr, &reply};
  const Json* data = member(reply, "data");
  // The key alone makes `data` the base; with {"data":{"items":null}} a top-level `items` is no
  // longer looked at.
  const bool data_holds_items = data != nullptr && data->is_object() && data->contains("items");
  const Json& base = data_holds_items ? *data : reply;

  DivinationPageValues values;
  if (location == ItemLocation::ContainerOnly) {
    const Json* items = member(base, "items");
    if (items != nullptr && items->is_array()) values.items = items;
    const Json* paging = member(base, "pagination");
    values.paging = paging != nullptr ? paging : &base;
    return values;
  }
  // Arrays only, in this order. For {"data":[...]} the base is the reply itself, so its `data` is
  // taken as the list.
  for (const Json* candidate : {member(base, "items"), member(base, "data"), data}) {
    if (candidate != nullptr && candidate->is_array()) {
      values.items = candidate;
      break;
    }
  }
  const Json* paging = member(base, "pagination");
  if (paging == nullptr) paging = member(reply, "pagination");
  values.paging = paging != nullptr ? paging : &base;
  return values;
}

DivinationPaging divination_pagination(const Json& paging, std::uint32_t asked, std::span<const std::int64_t> ids,
                                       std::size_t raw_items) {
  DivinationPaging out;
  std::uint32_t limit = asked;
  // The range is checked before the narrowing cast, as 4294967296 would become 0. Outside it the
  // asked size stays; a given 0 passes and is clamped to 1.
  if (auto given = json_i64(paging, {"limit"}); given && *given >= 0 && *given <= 4'294'967'295) {
    limit = static_cast<std::uint32_t>(*given);
  }
  out.limit = std::clamp<std::uint32_t>(limit, 1, kMaxPageSize);

  const auto count = static_cast<std::uint64_t>(ids.size());
  const auto total = json_i64(paging, {"total"});
  // The total is never below the number of records on the page.
  out.total = total && *total >= 0 ? std::max(static_cast<std::uint64_t>(*total), count) : count;

  if (auto last = json_i64(paging, {"lastId", "last_id"}); last && *last >= 1) {
    out.last_id = *last;
  } else if (!ids.empty()) {
    // The ids run from highest to lowest, so the back one is the lowest. An empty page without a
    // usable cursor leaves last_id unset.
    out.last_id = ids.back();
  }
  out.has_more = paging_flag(paging, raw_items == out.limit);
  return out;
}

}  // namespace zuvo::divination
