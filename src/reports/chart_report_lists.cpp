/*
 * Fetches lists of chart reports and maps them to summaries or pages. The list for one chart is a
 * POST answered directly as a Result; the two lists by type are GETs that share `fetch_page` and
 * answer through a Deferred. Each `_state` function checks its arguments, builds the call and
 * leaves the mapping to `bazi_chart_reports`, `bazi_report_page` or `ziwei_report_page`. The
 * commands at the end only supply the managed AuthState and pack their loose arguments into a
 * ReportTypeQuery.
 */
#include "reports/chart_report_lists.h"

#include "reports/bazi_report_input.h"
#include "reports/report_replies.h"
#include "reports/report_requests.h"
#include "service/json_readers.h"

#include <utility>

namespace zuvo::reports {

using service::HttpMethod;

namespace {

// The GET of one page of `type`, its `data` turned into the page by `to_page`.
template <class ToPage>
Deferred<ChartReportPage> fetch_page(ReportCall call, std::string type, std::uint32_t page, std::uint32_t limit,
                                     ToPage to_page) {
  // The continuation holds the type, page and limit by value because it may run after the function
  // that started the request has returned. A failed GET skips `to_page` and passes its error on.
  return get_report(std::move(call))
      .then([type = std::move(type), page, limit, to_page](Result<Json> data) -> Result<ChartReportPage> {
        if (!data) return std::move(data).take_error();
        return to_page(static_cast<const Json&>(*data), type, page, limit);
      });
}

}  // namespace

Result<std::vector<ChartReportSummary>> list_bazi_reports_state(const shell::AppHandle& app,
                                                                account::AuthState& state, std::int64_t bazi_id,
                                                                const std::optional<std::string>& locale) {
  // Zero is a valid id here: it stands for the account's own record, the only one whose list keeps
  // daily reports. Only negative ids are refused.
  if (bazi_id < 0) return fail(std::string(kInvalidBaziReportId));
  auto call = report_call(app, state, HttpMethod::Post,
                          {.path = "/v1/deepseek/getReports",
                           .label = "八字报告列表",
                           .cap = kReportTextCap,
                           .network_code = "BAZI_REPORTS_NETWORK_ERROR",
                           .failed_code = "BAZI_REPORTS_LOAD_FAILED"},
                          locale);
  if (!call) return std::move(call).take_error();
  // The outer braces hold one key and value pair, which makes a JSON object: for chart 7 the body
  // is {"bazi_id":7}.
  auto data = post_report(std::move(*call), Json{{"bazi_id", bazi_id}});
  if (!data) return std::move(data).take_error();
  // The id is passed along so that an item which doesn't name its chart is given the one that was
  // asked for.
  return bazi_chart_reports(*data, bazi_id);
}

Deferred<ChartReportPage> list_bazi_reports_by_type_state(const shell::AppHandle& app, account::AuthState& state,
                                                          ReportTypeQuery query,
                                                          const std::optional<std::string>& locale) {
  std::string type(service::trim_unicode_whitespace(query.report_type));
  if (!is_bazi_report_type(type)) return fail(std::string(kInvalidBaziReportType));
  // Limit and page are settled once, so the numbers sent in the query are the same ones
  // `bazi_report_page` later works with when it numbers the page.
  const std::uint32_t limit = requested_page_size(query.limit, kBaziReportPageSize, kMaxBaziReportPageSize);
  const std::uint32_t page = requested_page(query.page);
  auto call = report_call(app, state, HttpMethod::Get,
                          {.path = "/v1/deepseek/getReportsByType",
                           .label = "八字分类报告列表",
                           .cap = kReportTextCap,
                           .network_code = "BAZI_REPORTS_NETWORK_ERROR",
                           .failed_code = "BAZI_REPORTS_LOAD_FAILED"},
                          locale);
  if (!call) return fail(call.error());
  // The type must be added to the query before it is moved into `fetch_page` below. The status
  // filter asks for 1 and 2, the same two values `bazi_report_page` keeps; change both together,
  // or items the service sends will be dropped on arrival.
  call->request.query("type", type)
      .query("page", std::to_string(page))
      .query("limit", std::to_string(limit))
      .query("status", "1,2");
  return fetch_page(std::move(*call), std::move(type), page, limit, bazi_report_page);
}

Deferred<ChartReportPage> list_ziwei_reports_state(const shell::AppHandle& app, account::AuthState& state,
                                                   ReportTypeQuery query, const std::optional<std::string>& locale) {
  // Here the session comes before the type.
  auto snapshot = account::stored_session_snapshot(state);
  // With no usable session and a wrong type at once, the caller gets the session's error, whereas
  // the bazi list by type would report the type.
  if (!snapshot) return std::move(snapshot).take_error();
  auto type = normalized_ziwei_report_type(query.report_type);
  if (!type) return std::move(type).take_error();
  const std::uint32_t limit = requested_page_size(query.limit, kZiweiReportPageSize, kMaxZiweiReportPageSize);
  const std::uint32_t page = requested_page(query.page);
  // The snapshot taken above is moved into the call, so the session that passed the first check is
  // the one the request uses.
  auto call = report_call(app, std::move(*snapshot), HttpMethod::Get,
                          {.path = "/v1/ziwei/getReportsByType",
                           .label = "紫微报告列表",
                           .cap = kReportTextCap,
                           .network_code = "ZIWEI_REPORTS_NETWORK_ERROR",
                           .failed_code = "ZIWEI_REPORTS_LOAD_FAILED"},
                          locale);
  if (!call) return fail(call.error());
  // No status is asked for here, and `ziwei_report_page` doesn't filter by status either.
  call->request.query("type", *type).query("page", std::to_string(page)).query("limit", std::to_string(limit));
  return fetch_page(std::move(*call), std::move(*type), page, limit, ziwei_report_page);
}

Result<std::vector<ChartReportSummary>> list_bazi_reports(const shell::CommandEnv& env, std::int64_t bazi_id,
                                                          std::optional<std::string> locale) {
  return list_bazi_reports_state(env.app, env.states.get<account::AuthState>(), bazi_id, locale);
}

Deferred<ChartReportPage> list_bazi_reports_by_type(const shell::CommandEnv& env, std::string report_type,
                                                    std::optional<std::uint32_t> limit,
                                                    std::optional<std::string> locale,
                                                    std::optional<std::uint32_t> page) {
  return list_bazi_reports_by_type_state(env.app, env.states.get<account::AuthState>(),
                                         ReportTypeQuery{std::move(report_type), limit, page}, locale);
}

Deferred<ChartReportPage> list_ziwei_reports(const shell::CommandEnv& env, std::string report_type,
                                             std::optional<std::uint32_t> limit, std::optional<std::string> locale,
                                             std::optional<std::uint32_t> page) {
  return list_ziwei_reports_state(env.app, env.states.get<account::AuthState>(),
                                  ReportTypeQuery{std::move(report_type), limit, page}, locale);
}

}  // namespace zuvo::reports
