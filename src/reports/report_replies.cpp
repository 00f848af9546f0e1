/*
 * Turns loosely typed service JSON into report summaries, progress and page numbers, and writes
 * the first two back out as JSON. Values are looked up under alternative key spellings, and
 * integers are checked for range before they are narrowed. A page number or count that is out of
 * range counts as absent, so the caller's fallback takes over. The functions share no state and
 * may be called in any order.
 */
#include "reports/report_replies.h"

#include "service/json_readers.h"

#include <cmath>
#include <limits>

namespace zuvo::reports {

using namespace service;

namespace {

constexpr std::uint64_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

// Without the sign test the cast would turn -1 into 18446744073709551615.
std::optional<std::uint64_t> non_negative(const Json& data, std::initializer_list<std::string_view> keys) {
  const auto value = json_i64(data, keys);
  if (!value || *value < 0) return std::nullopt;
  return static_cast<std::uint64_t>(*value);
}

// A value above 4294967295 is refused, not wrapped: 4294967297 would otherwise narrow to 1.
std::optional<std::uint32_t> u32_field(const Json& source, std::initializer_list<std::string_view> keys) {
  const auto value = json_i64(source, keys);
  if (!value || *value < 0 || static_cast<std::uint64_t>(*value) > kMaxU32) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

}  // namespace

void to_json(Json& j, const BaziGenerateReportSummary& summary) {
  j = Json::object();
  j["estimatedEndTime"] = or_null(summary.estimated_end_time);
  j["reportId"] = summary.report_id;
}

std::optional<BaziGenerateReportSummary> generate_report_summary(const Json& data) {
  const auto id = json_i64(data, {"reportId", "report_id", "id"});
  if (!id || *id < 1) return std::nullopt;
  return BaziGenerateReportSummary{json_text(data, {"estimatedEndTime", "estimated_end_time"}, kReportTimeChars), *id};
}

void to_json(Json& j, const DesktopZiweiReportProgress& progress) {
  j = Json::object();
  j["elapsedSeconds"] = or_null(progress.elapsed_seconds);
  j["estimatedEndTime"] = or_null(progress.estimated_end_time);
  j["progressPercentage"] = progress.progress_percentage;
  j["remainingSeconds"] = or_null(progress.remaining_seconds);
  j["status"] = progress.status;
}

std::uint8_t rounded_percentage(double value) {
  // NaN compares false with both limits below, so without this test it would reach the cast.
  if (std::isnan(value)) return 0;
  // Clamp before converting: a huge or infinite value must not reach the cast.
  const double rounded = std::round(value);
  if (rounded <= 0) return 0;
  if (rounded >= 100) return 100;
  return static_cast<std::uint8_t>(rounded);
}

DesktopZiweiReportProgress public_report_progress(const Json& data) {
  DesktopZiweiReportProgress progress;
  const auto status = json_i64(data, {"status"});
  // A status outside the range, such as 3, reads as 0. This is settled before the percentage,
  // whose fallback looks at the corrected status.
  progress.status = status && *status >= -1 && *status <= 2 ? *status : 0;
  const auto percentage = json_f64(data, {"progressPercentage", "progress_percentage", "progress"});
  progress.progress_percentage = percentage ? rounded_percentage(*percentage) : (progress.status == 2 ? 100 : 0);
  progress.elapsed_seconds = non_negative(data, {"elapsedSeconds", "elapsed_seconds"});
  progress.estimated_end_time = json_text(data, {"estimatedEndTime", "estimated_end_time"}, kReportTimeChars);
  progress.remaining_seconds = non_negative(data, {"remainingSeconds", "remaining_seconds"});
  return progress;
}

// The pointer is borrowed, so `data` must outlive its use.
const Json* report_list(const Json& data) {
  if (data.is_array()) return &data;
  const Json* list = json_field(data, {"list", "reports", "items"});
  return list != nullptr && list->is_array() ? list : nullptr;
}

std::uint32_t requested_page_size(std::optional<std::uint32_t> limit, std::uint32_t fallback, std::uint32_t max) {
  if (!limit) return fallback;
  // `max` must be at least 1, as std::clamp needs ordered bounds.
  return std::clamp<std::uint32_t>(*limit, 1, max);
}

std::uint32_t requested_page(std::optional<std::uint32_t> page) {
  return page && *page > 0 ? *page : 1;
}

ReportPageNumbers report_page_numbers(const Json& data, std::uint32_t page, std::uint32_t limit,
                                      std::uint32_t max_limit, std::size_t item_count) {
  const Json* pagination = json_field(data, {"pagination"});
  // The two places are not mixed: with "pagination" present, a "total" beside it is not consulted.
  const Json& source = pagination != nullptr ? *pagination : data;
  ReportPageNumbers numbers;
  // The lower bound of 1 also keeps the division below from dividing by zero.
  numbers.limit = std::clamp<std::uint32_t>(u32_field(source, {"limit"}).value_or(limit), 1, max_limit);
  numbers.page = std::max<std::uint32_t>(u32_field(source, {"page"}).value_or(page), 1);
  numbers.total = non_negative(source, {"total"}).value_or(item_count);
  if (auto pages = u32_field(source, {"totalPages", "total_pages"})) {
    numbers.total_pages = *pages;
  } else {
    // Rounds up: 41 items at 20 a page give 2 + 1 = 3 pages, and 0 items give 0. The minimum keeps
    // the narrowing from wrapping.
    const std::uint64_t computed = numbers.total / numbers.limit + (numbers.total % numbers.limit != 0 ? 1 : 0);
    numbers.total_pages = static_cast<std::uint32_t>(std::min(computed, kMaxU32));
  }
  return numbers;
}

}  // namespace zuvo::reports
