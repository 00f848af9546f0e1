// The keyset-paged record lists and the delete summary every divination
// record family answers, read from the loosely shaped replies of the
// service. Pure: the requests themselves are in record_requests.h.
#pragma once

#include "platform/json.h"
#include "service/record_page.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zuvo::divination {

inline constexpr std::uint32_t kDefaultPageSize = 20;
inline constexpr std::uint32_t kMaxPageSize = 50;
inline constexpr std::size_t kMaxSummaryIds = 50;

// One page of records, highest id first; `lastId` is the cursor of the next.
using service::RecordCursorPage;

// The reply of the four divination deletes: the ids as the service sorted
// them, at most 50 per list.
struct DesktopLiuyaoDeleteSummary {
  std::vector<std::int64_t> archived;
  std::vector<std::int64_t> deleted;
  std::vector<std::int64_t> not_found;
  std::vector<std::int64_t> skipped;
};

void to_json(Json& j, const DesktopLiuyaoDeleteSummary& summary);

// The four lists of a delete reply's `data`: JSON integers of at least 1,
// anything else passed over.
DesktopLiuyaoDeleteSummary delete_summary_from(const Json& data);

// The page size asked for: 20 when absent, at least 1, at most 50.
std::uint32_t divination_page_size(std::optional<std::uint32_t> limit);

// Where a list reply keeps its items and paging fields.
enum class ItemLocation {
  // meihua, qimen, xiao liu ren: `data`.`items`, `data` as a list, or
  // top-level `items`; paging in `pagination` at either level or beside the items.
  Generic,
  // liuyao: only the container's `items` and `pagination`.
  ContainerOnly,
};

struct DivinationPageValues {
  const Json* items = nullptr;  // an array, or null when there are none
  const Json* paging = nullptr;  // never null; points into the reply
};

DivinationPageValues divination_page_values(const Json& reply, ItemLocation location);

struct DivinationPaging {
  std::optional<std::int64_t> last_id;
  std::uint32_t limit = kDefaultPageSize;
  bool has_more = false;
  std::uint64_t total = 0;
};

// The paging fields for a page of records (`ids` in page order). Without a
// `hasMore` of the service, a page is taken as full when the service sent
// `limit` items, `raw_items` counting those that were dropped too: a
// malformed item must not end the paging.
DivinationPaging divination_pagination(const Json& paging, std::uint32_t asked, std::span<const std::int64_t> ids,
                                       std::size_t raw_items);

// Projects every item (dropping those that give no record), sorts the
// records by id, highest first, and fills the page.
template <class Record, class Project>
RecordCursorPage<Record> assemble_divination_page(const Json& reply, std::uint32_t asked, ItemLocation location,
                                                  Project&& project) {
  const DivinationPageValues values = divination_page_values(reply, location);
  RecordCursorPage<Record> page;
  std::size_t raw_items = 0;
  if (values.items != nullptr) {
    raw_items = values.items->size();
    for (const Json& item : *values.items) {
      if (auto record = project(item)) page.items.push_back(std::move(*record));
    }
  }
  std::stable_sort(page.items.begin(), page.items.end(), [](const Record& a, const Record& b) { return a.id > b.id; });
  std::vector<std::int64_t> ids;
  ids.reserve(page.items.size());
  for (const Record& record : page.items) ids.push_back(record.id);
  const DivinationPaging paging = divination_pagination(*values.paging, asked, ids, raw_items);
  page.has_more = paging.has_more;
  page.last_id = paging.last_id;
  page.limit = paging.limit;
  page.total = paging.total;
  return page;
}

}  // namespace zuvo::divination
