/*
 * Turns the service's JSON for bazi and ziwei reports into summaries and pages, and writes those
 * back as JSON with camelCase keys. `public_bazi_report` and `public_ziwei_report` map one item
 * and refuse it when its id or type is unusable; gaps in other fields get a default or stay empty.
 * The list and page functions run these mappers over a reply, filter where the family calls for
 * it, and sort newest first. The type checks here also guard the arguments of the requests.
 */
#include "reports/chart_reports.h"

#include "reports/report_replies.h"
#include "service/json_readers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zuvo::reports {

using namespace service;

namespace {

// The accepted types of each family. A type missing here is refused as an argument and its items
// are dropped from replies, so a new report type has to be added to its list.
constexpr std::array kBaziTypes{kBaziAnalysis, kDayunAnalysis, kLiunianAnalysis, kLiuyueAnalysis, kLiuriAnalysis};
constexpr std::array kZiweiTypes{kZiweiAnalysis, kZiweiDayunAnalysis, kZiweiLiunianAnalysis, kZiweiLiuyueAnalysis};

// Limits handed to `json_text`. Only the index limit differs by family, 64 for bazi and 32 for
// ziwei; the type, name and title limits apply to both, whatever their names suggest.
constexpr std::size_t kTypeChars = 48;
constexpr std::size_t kBaziIndexChars = 64;
constexpr std::size_t kZiweiIndexChars = 32;
constexpr std::size_t kBaziNameChars = 120;
constexpr std::size_t kTitleChars = 200;

// An exact comparison: surrounding spaces make a type unknown, so callers trim user input first.
template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& set, std::string_view text) {
  return std::find(set.begin(), set.end(), text) != set.end();
}

// The fields both families read alike (everything but type, index, chart and status).
void read_common_fields(const Json& value, ChartReportSummary& summary) {
  summary.bazi_name = json_text(value, {"baziName", "bazi_name"}, kBaziNameChars);
  // The nested chart info is consulted only when the item carries no name itself. None of the
  // fields read here can cause a refusal.
  if (!summary.bazi_name) {
    if (const Json* info = json_field(value, {"baziInfo", "bazi_info"})) {
      summary.bazi_name = json_text(*info, {"name"}, kBaziNameChars);
    }
  }
  summary.created_at = json_text(value, {"createdAt", "created_at", "startTime", "start_time"}, kReportTimeChars);
  summary.estimated_end_time =
      json_text(value, {"estimatedEndTime", "estimated_end_time", "endTime", "end_time"}, kReportTimeChars);
  summary.title = json_text(value, {"title"}, kTitleChars);
}

// Keeps a status from -1 up to `highest` and reads everything else, a missing one included, as 0.
// With a highest of 3, a 3 stays 3 while 4 and -2 become 0; with 2, a 3 becomes 0 as well.
std::int64_t status_within(const Json& value, std::int64_t highest) {
  const auto status = json_i64(value, {"status"});
  return status && *status >= -1 && *status <= highest ? *status : 0;
}

// Written after a detail's content, so not a to_json of its own.
void put_summary_keys(Json& j, const ChartReportSummary& summary) {
  j["baziId"] = summary.bazi_id;
  j["baziName"] = or_null(summary.bazi_name);
  j["createdAt"] = or_null(summary.created_at);
  j["estimatedEndTime"] = or_null(summary.estimated_end_time);
  j["id"] = summary.id;
  j["reportIndex"] = summary.report_index;
  j["reportType"] = summary.report_type;
  j["status"] = summary.status;
  j["title"] = or_null(summary.title);
}

// The items must already be filtered, since their count goes into the page numbers, and that count
// has to be taken before the vector is moved. The limit comes before the page in the result, an
// order the compiler wouldn't catch if swapped.
ChartReportPage page_of(const Json& data, std::vector<ChartReportSummary> items, std::uint32_t page,
                        std::uint32_t limit, std::uint32_t max_limit) {
  sort_newest_first(items);
  const ReportPageNumbers numbers = report_page_numbers(data, page, limit, max_limit, items.size());
  return ChartReportPage{std::move(items), numbers.limit, numbers.page, numbers.total, numbers.total_pages};
}

}  // namespace

bool is_bazi_report_type(std::string_view text) {
  return one_of(kBaziTypes, text);
}

bool is_ziwei_report_type(std::string_view text) {
  return one_of(kZiweiTypes, text);
}

Result<std::string> normalized_ziwei_report_type(std::string_view text) {
  const std::string_view trimmed = trim_unicode_whitespace(text);
  if (!is_ziwei_report_type(trimmed)) return fail(std::string(kInvalidZiweiReportType));
  // `trimmed` is only a view into the caller's text, so the result is copied into a string of its
  // own.
  return std::string(trimmed);
}

void to_json(Json& j, const ChartReportSummary& summary) {
  j = Json::object();
  put_summary_keys(j, summary);
}

void to_json(Json& j, const DesktopBaziReportDetail& detail) {
  j = Json::object();
  // The content sits beside the summary's keys in one flat object, not in a nested one.
  j["answerContent"] = detail.answer_content;
  put_summary_keys(j, detail.summary);
}

void to_json(Json& j, const ChartReportPage& page) {
  j = Json::object();
  j["items"] = page.items;
  j["limit"] = page.limit;
  j["page"] = page.page;
  j["total"] = page.total;
  j["totalPages"] = page.total_pages;
}

// Maps one bazi item, or answers nothing when it has no id of at least 1 or no known bazi type.
std::optional<ChartReportSummary> public_bazi_report(const Json& value, std::int64_t fallback_bazi_id,
                                                     std::optional<std::string_view> fallback_type) {
  ChartReportSummary summary;
  const auto id = json_i64(value, {"id", "reportId", "report_id"});
  if (!id || *id < 1) return std::nullopt;
  summary.id = *id;

  auto type = json_text(value, {"reportType", "report_type", "type"}, kTypeChars);
  // The fallbacks apply only when no type was read; a type that is present but unknown is refused
  // below. Without a type from the caller, a report date marks the item as a daily report.
  if (!type) {
    if (fallback_type) {
      type = std::string(*fallback_type);
    } else if (value.contains("reportDate") || value.contains("report_date")) {
      type = std::string(kLiuriAnalysis);
    }
  }
  if (!type || !is_bazi_report_type(*type)) return std::nullopt;
  summary.report_type = std::move(*type);

  // A daily report may be indexed by its date, so the date names are tried after the index names;
  // with none of them the index is "0".
  summary.report_index =
      json_text(value, {"reportIndex", "report_index", "reportDate", "report_date"}, kBaziIndexChars).value_or("0");
  read_common_fields(value, summary);
  // A daily report ignores any chart id in the reply and keeps the summary's initial one. For
  // other types a missing id takes the fallback, and a negative one such as -5 becomes 0.
  if (summary.report_type != kLiuriAnalysis) {
    summary.bazi_id = std::max<std::int64_t>(json_i64(value, {"baziId", "bazi_id"}).value_or(fallback_bazi_id), 0);
  }
  summary.status = status_within(value, 3);
  return summary;
}

std::optional<ChartReportSummary> public_ziwei_report(const Json& value, std::optional<std::string_view> fallback_type) {
  ChartReportSummary summary;
  const auto id = json_i64(value, {"id", "reportId", "report_id"});
  if (!id || *id < 1) return std::nullopt;
  summary.id = *id;

  auto type = json_text(value, {"reportType", "report_type", "type"}, kTypeChars);
  if (!type && fallback_type) type = std::string(*fallback_type);
  if (!type || !is_ziwei_report_type(*type)) return std::nullopt;
  summary.report_type = std::move(*type);

  summary.report_index = json_text(value, {"reportIndex", "report_index"}, kZiweiIndexChars).value_or("0");
  read_common_fields(value, summary);
  // There is no fallback chart for ziwei reports: a missing or negative id becomes 0.
  summary.bazi_id = std::max<std::int64_t>(json_i64(value, {"baziId", "bazi_id"}).value_or(0), 0);
  summary.status = status_within(value, 2);
  return summary;
}

std::vector<ChartReportSummary> bazi_chart_reports(const Json& data, std::int64_t bazi_id) {
  // No fallback type is given, so an item with neither a type nor a report date is dropped.
  auto items = mapped_report_items(data, [bazi_id](const Json& item) {
    return public_bazi_report(item, bazi_id, std::nullopt);
  });
  // Daily reports belong to the account's own record only.
  if (bazi_id != 0) {
    std::erase_if(items, [](const ChartReportSummary& s) { return s.report_type == kLiuriAnalysis; });
  }
  sort_newest_first(items);
  return items;
}

ChartReportPage bazi_report_page(const Json& data, const std::string& report_type, std::uint32_t page,
                                 std::uint32_t limit) {
  auto items = mapped_report_items(data, [&](const Json& item) { return public_bazi_report(item, 0, report_type); });
  // Repeats the query's status filter on the mapped values, so items whose missing or odd status
  // was read as 0 go too.
  std::erase_if(items, [](const ChartReportSummary& s) { return s.status != 1 && s.status != 2; });
  return page_of(data, std::move(items), page, limit, kMaxBaziReportPageSize);
}

ChartReportPage ziwei_report_page(const Json& data, const std::string& report_type, std::uint32_t page,
                                  std::uint32_t limit) {
  auto items = mapped_report_items(data, [&](const Json& item) { return public_ziwei_report(item, report_type); });
  return page_of(data, std::move(items), page, limit, kMaxZiweiReportPageSize);
}

// Accepts a reply that wraps the report as {"report": {...}} as well as a bare one. The result
// refers into `data` and must not outlive it. A "report" key that is present is followed whatever
// its value, even null.
const Json& report_object(const Json& data) {
  if (data.is_object()) {
    if (auto it = data.find("report"); it != data.end()) return *it;
  }
  return data;
}

Json report_answer_content(const Json& report) {
  const Json* content = json_field(report, {"answerContent", "answer_content"});
  // Answers a copy of the content in whatever JSON form it came, or null when neither name is
  // found.
  return content != nullptr ? *content : Json(nullptr);
}

}  // namespace zuvo::reports
