// The frame's pure parts shared by every tool record family: the family
// table (path, code word, context labels), the list filters in their order of
// checking, the keyset page read from the service's loosely shaped list
// replies, and the delete id rule. The requests are in tool_records.h.
#pragma once

#include "platform/json.h"
#include "service/record_page.h"
#include "shell/result.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zuvo::tools {

inline constexpr std::uint32_t kDefaultToolPageSize = 30;
inline constexpr std::uint32_t kMaxToolPageSize = 50;
inline constexpr std::size_t kMaxDeletedIds = 100;

using QueryPair = std::pair<std::string, std::string>;

// What one family plugs into the frame.
struct ToolFamily {
  std::string word;        // the code word: "TAOHUA" gives "INVALID_TAOHUA_CURSOR", "TAOHUA_SAVE_FAILED"
  std::string path;        // after "/v1/"
  std::string list_label;  // context labels of the reply sentences
  std::string save_label;
  std::string delete_label;
  bool date_filters = true;              // `startDate` and `endDate` date keys
  std::vector<QueryPair> leading_query;  // sent before `limit`
  std::vector<QueryPair> fixed_query;    // sent right after `limit`

  // "<WORD>_<suffix>", e.g. code("SAVE_FAILED").
  std::string code(std::string_view suffix) const;
  // "INVALID_<WORD>_<what>", e.g. invalid("CURSOR").
  std::string invalid(std::string_view what) const;
};

enum class ToolKind { Kline, Dream, Taohua, Haoma, Hehun, Hehuo, Qiming };

// The family table's row of a record-based tool.
const ToolFamily& tool_family(ToolKind kind);

using service::RecordCursorPage;

// A status filter as the page sent it: none, one report status, or a comma list.
using ToolStatusFilter = std::variant<std::monostate, std::int8_t, std::optional<std::string>>;

// The list filters every family shares, as the page sent them.
struct ToolListQuery {
  std::optional<std::int64_t> last_id{};
  std::optional<std::uint32_t> limit{};
  ToolStatusFilter status{};
  std::optional<std::string> start_date{};
  std::optional<std::string> end_date{};
};

// A checked list request: the page size and the query keys after the
// family's fixed keys, in their order.
struct ToolListPlan {
  std::uint32_t page_size = kDefaultToolPageSize;
  std::vector<QueryPair> query;
};

// The family's own filter, checked after the status: it fails with its code
// or answers the keys it sends right after `status`.
using ToolListHook = std::function<Result<std::vector<QueryPair>>()>;

// The page size asked for: 30 when absent, at least 1, at most 50.
std::uint32_t tool_page_size(std::optional<std::uint32_t> limit);

// The list checks in their order: cursor, status, the family's hook, dates
// and their range. Nothing is read from the session here.
Result<ToolListPlan> checked_tool_list(const ToolFamily& family, const ToolListQuery& query,
                                       const ToolListHook& family_filter = {});

// Where a list reply keeps its items and its paging fields.
struct ToolPageValues {
  const Json* items = nullptr;   // an array, or null when there are none
  const Json* paging = nullptr;  // never null; points into the reply
};
ToolPageValues tool_page_values(const Json& reply);

struct ToolPaging {
  bool has_more = false;
  std::optional<std::int64_t> last_id;
  std::uint32_t limit = kDefaultToolPageSize;
  std::uint64_t total = 0;
};

// The paging fields for `kept` records out of the service's `items`. Without
// a usable cursor of the service, the cursor is the smallest positive id the
// service sent, dropped items included; without a boolean `hasMore`, the
// page counts as full when the service sent `limit` items (dropped ones
// count: a malformed item must not end the paging) and a cursor exists.
ToolPaging tool_paging(const Json& paging, const Json* items, std::uint32_t asked, std::size_t kept);

// Reads a whole list reply: projects every item (`project(const Json&) ->
// std::optional<Record>`, dropping what gives nothing), sorts the records by
// id, highest first, keeping the service's order among equal ids, and fills
// the page.
template <class Record, class Project>
RecordCursorPage<Record> tool_record_page(const Json& reply, std::uint32_t asked, Project&& project) {
  const ToolPageValues values = tool_page_values(reply);
  RecordCursorPage<Record> page;
  if (values.items != nullptr) {
    page.items.reserve(values.items->size());
    for (const Json& item : *values.items) {
      if (auto record = project(item)) page.items.push_back(std::move(*record));
    }
  }
  std::stable_sort(page.items.begin(), page.items.end(), [](const Record& a, const Record& b) { return a.id > b.id; });
  const ToolPaging paging = tool_paging(*values.paging, values.items, asked, page.items.size());
  page.has_more = paging.has_more;
  page.last_id = paging.last_id;
  page.limit = paging.limit;
  page.total = paging.total;
  return page;
}

// 1 to 100 ids, each at least 1, none twice.
bool valid_tool_record_ids(std::span<const std::int64_t> ids);

}  // namespace zuvo::tools
