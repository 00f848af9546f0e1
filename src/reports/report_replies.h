// Reading what the report service answers, shared by every kind of report:
// the summary of a new report request, the progress of a report, the list
// inside a reply, the page numbers of a paged list, and the order of items.
// Pure functions over the envelope's `data`; they never fail: what cannot be
// read falls back as each one says.
#pragma once

#include "platform/json.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zuvo::reports {

// A reply value that may be absent: written as null then.
template <class T>
Json or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Longest service text kept for report times (never shortened: dropped).
inline constexpr std::size_t kReportTimeChars = 128;

// The reply to a report request: keys `estimatedEndTime` (text or null), `reportId`.
struct BaziGenerateReportSummary {
  std::optional<std::string> estimated_end_time;
  std::int64_t report_id = 0;
};
void to_json(Json& j, const BaziGenerateReportSummary& summary);

// The id under "reportId", "report_id", "id" (the first present decides; at
// least 1) and the estimate under "estimatedEndTime", "estimated_end_time";
// nothing without a usable id.
std::optional<BaziGenerateReportSummary> generate_report_summary(const Json& data);

// How far a report has come; every key always written.
struct DesktopZiweiReportProgress {
  std::optional<std::uint64_t> elapsed_seconds;
  std::optional<std::string> estimated_end_time;
  std::uint8_t progress_percentage = 0;
  std::optional<std::uint64_t> remaining_seconds;
  std::int64_t status = 0;  // -1 to 2
};
void to_json(Json& j, const DesktopZiweiReportProgress& progress);

// The progress of a report from `data`, whatever its type (a `data` that is
// no object gives status 0, 0 % and nulls). Without a readable percentage a
// finished report (status 2) counts as 100 %.
DesktopZiweiReportProgress public_report_progress(const Json& data);

// A percentage rounded half away from zero and held to 0-100; NaN gives 0.
std::uint8_t rounded_percentage(double value);

// The list inside a reply's `data`: `data` itself when it is an array, else
// the first present of "list", "reports", "items" when that is an array;
// nothing otherwise (an empty list).
const Json* report_list(const Json& data);

// Each list element mapped by `map` (Json -> optional summary); refused elements dropped.
template <class Map>
auto mapped_report_items(const Json& data, Map&& map)
    -> std::vector<typename std::invoke_result_t<Map&, const Json&>::value_type> {
  std::vector<typename std::invoke_result_t<Map&, const Json&>::value_type> items;
  if (const Json* list = report_list(data)) {
    for (const Json& element : *list) {
      if (auto item = map(element)) items.push_back(std::move(*item));
    }
  }
  return items;
}

// Highest id first; equal ids keep the service's order.
template <class Item>
void sort_newest_first(std::vector<Item>& items) {
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.id > b.id; });
}

// The page size asked for: `fallback` when none is given, 0 becomes 1, at most `max`.
std::uint32_t requested_page_size(std::optional<std::uint32_t> limit, std::uint32_t fallback, std::uint32_t max);
// The page asked for: 1 when none is given or 0.
std::uint32_t requested_page(std::optional<std::uint32_t> page);

struct ReportPageNumbers {
  std::uint32_t limit = 1;
  std::uint32_t page = 1;
  std::uint64_t total = 0;
  std::uint32_t total_pages = 0;
};

// The page numbers of a reply, read from `data`'s "pagination" when that key
// is present (whatever it holds), else from `data`; each number falls back to
// the request (`page`, `limit`) or to `item_count` (the items kept), and the
// limit is held to 1-`max_limit`.
ReportPageNumbers report_page_numbers(const Json& data, std::uint32_t page, std::uint32_t limit,
                                      std::uint32_t max_limit, std::size_t item_count);

}  // namespace zuvo::reports
