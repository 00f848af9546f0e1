// Reports on a bazi or ziwei chart as the page sees them: the report types,
// the summary of one report (the same record for both families), a finished
// report with its content, a page of reports, and the mappers that turn one
// report object of the service into a summary.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::reports {

inline constexpr std::string_view kBaziAnalysis = "bazi_analysis";
inline constexpr std::string_view kDayunAnalysis = "dayun_analysis";
inline constexpr std::string_view kLiunianAnalysis = "liunian_analysis";
inline constexpr std::string_view kLiuyueAnalysis = "liuyue_analysis";
inline constexpr std::string_view kLiuriAnalysis = "liuri_analysis";  // the daily report, own record only
inline constexpr std::string_view kZiweiAnalysis = "ziwei_analysis";
inline constexpr std::string_view kZiweiDayunAnalysis = "ziwei_dayun_analysis";
inline constexpr std::string_view kZiweiLiunianAnalysis = "ziwei_liunian_analysis";
inline constexpr std::string_view kZiweiLiuyueAnalysis = "ziwei_liuyue_analysis";

inline constexpr std::string_view kInvalidZiweiReportType = "INVALID_ZIWEI_REPORT_TYPE";

// Page sizes of the two paged lists: when none is asked for, and the most.
inline constexpr std::uint32_t kBaziReportPageSize = 30;
inline constexpr std::uint32_t kMaxBaziReportPageSize = 50;
inline constexpr std::uint32_t kZiweiReportPageSize = 50;
inline constexpr std::uint32_t kMaxZiweiReportPageSize = 100;

// Exactly one of the five bazi types (no trimming, letter case counts).
bool is_bazi_report_type(std::string_view text);
// Exactly one of the four ziwei types.
bool is_ziwei_report_type(std::string_view text);
// The trimmed text when it is a ziwei type, else "INVALID_ZIWEI_REPORT_TYPE".
Result<std::string> normalized_ziwei_report_type(std::string_view text);

// One chart report; absent texts are written as null.
struct ChartReportSummary {
  std::int64_t bazi_id = 0;
  std::optional<std::string> bazi_name;
  std::optional<std::string> created_at;
  std::optional<std::string> estimated_end_time;
  std::int64_t id = 0;
  std::string report_index = "0";
  std::string report_type;
  std::int64_t status = 0;
  std::optional<std::string> title;
};
using DesktopBaziReportSummary = ChartReportSummary;
using DesktopZiweiReportSummary = ChartReportSummary;

// A finished report: its content as the service sent it, then the summary's keys.
struct DesktopBaziReportDetail {
  Json answer_content;  // null when the service sent none
  ChartReportSummary summary;
};

struct ChartReportPage {
  std::vector<ChartReportSummary> items;
  std::uint32_t limit = 1;
  std::uint32_t page = 1;
  std::uint64_t total = 0;
  std::uint32_t total_pages = 0;
};
using DesktopBaziReportPage = ChartReportPage;
using DesktopZiweiReportPage = ChartReportPage;

void to_json(Json& j, const ChartReportSummary& summary);
void to_json(Json& j, const DesktopBaziReportDetail& detail);
void to_json(Json& j, const ChartReportPage& page);

// One bazi report object, or nothing when it has no id of at least 1 or no
// bazi type. A missing type takes `fallback_type`, else `liuri_analysis`
// when the object names a report date; a type that was read is never
// replaced. Daily reports always belong to chart 0.
std::optional<ChartReportSummary> public_bazi_report(const Json& value, std::int64_t fallback_bazi_id,
                                                     std::optional<std::string_view> fallback_type);
// One ziwei report object, or nothing (no id, or no ziwei type).
std::optional<ChartReportSummary> public_ziwei_report(const Json& value, std::optional<std::string_view> fallback_type);

// The lists, mapped, filtered and sorted newest first (equal ids in the
// service's order). A chart's list keeps daily reports only for chart 0; a
// bazi page keeps the reports being written or finished (status 1 or 2).
std::vector<ChartReportSummary> bazi_chart_reports(const Json& data, std::int64_t bazi_id);
ChartReportPage bazi_report_page(const Json& data, const std::string& report_type, std::uint32_t page,
                                 std::uint32_t limit);
ChartReportPage ziwei_report_page(const Json& data, const std::string& report_type, std::uint32_t page,
                                  std::uint32_t limit);

// A result's report: `data`'s "report" when that key is present (whatever it
// holds), else `data`; mapped by `map`, with the content under
// "answerContent" or "answer_content". Nothing when the mapper refuses.
template <class Map>
std::optional<DesktopBaziReportDetail> chart_report_detail(const Json& data, Map&& map);

const Json& report_object(const Json& data);
Json report_answer_content(const Json& report);

template <class Map>
std::optional<DesktopBaziReportDetail> chart_report_detail(const Json& data, Map&& map) {
  const Json& report = report_object(data);
  std::optional<ChartReportSummary> summary = map(report);
  if (!summary) return std::nullopt;
  return DesktopBaziReportDetail{report_answer_content(report), std::move(*summary)};
}

}  // namespace zuvo::reports
