/*
 * Reads the progress of a chart report, or the report itself, by its id. Each `_state` function
 * checks its arguments, builds a GET whose path ends in the report id, and attaches a mapper that
 * runs on the reply's data. Progress goes through `read_progress` and full reports through
 * `read_detail`; both rest on `read_report`, which passes transport and service errors on and
 * calls the mapper only on success. The commands at the end add nothing but the managed AuthState.
 */
#include "reports/chart_report_reads.h"

#include "reports/bazi_report_input.h"
#include "reports/report_requests.h"
#include "reports/ziwei_report_input.h"
#include "service/json_readers.h"

#include <utility>

namespace zuvo::reports {

using service::HttpMethod;

namespace {

// Wraps a code constant in an Error, which the argument checks below can return whatever result
// type their function has.
Error error(std::string_view code) {
  return fail(std::string(code));
}

// The trimmed type when it is a bazi type.
std::optional<std::string> bazi_type(const std::string& report_type) {
  std::string trimmed(service::trim_unicode_whitespace(report_type));
  // The caller decides which error an unknown type becomes, so this answers only nothing or the
  // trimmed text. Callers must go on with that text and not with the raw argument, since later
  // comparisons are exact.
  if (!is_bazi_report_type(trimmed)) return std::nullopt;
  return trimmed;
}

// The GET of `call` (with any query already added), then `data` mapped by
// `read`, a function of the data answering the reply.
template <class T, class Read>
Deferred<T> read_report(ReportCall call, Read read) {
  // `T` appears only in the result, so callers have to name it, while `Read` is deduced. The
  // mapper is moved into the continuation and must own what it uses, because the reply may arrive
  // after the caller's locals are gone.
  return get_report(std::move(call)).then([read = std::move(read)](Result<Json> data) -> Result<T> {
    if (!data) return std::move(data).take_error();
    return read(static_cast<const Json&>(*data));
  });
}

// A result: the report in `data` mapped by `map`; refused, the endpoint's invalid code.
template <class Map>
Deferred<DesktopBaziReportDetail> read_detail(ReportCall call, Map map) {
  // Copied out before `call` is moved away below, and owned by the continuation, which needs it
  // after the call has been handed over.
  const std::string invalid_code(call.endpoint.invalid_code);
  return read_report<DesktopBaziReportDetail>(
      std::move(call), [invalid_code, map = std::move(map)](const Json& data) -> Result<DesktopBaziReportDetail> {
        // A failure of the request itself never reaches this point, so the invalid code is used
        // only for a reply that arrived but could not be mapped to a report.
        auto detail = chart_report_detail(data, map);
        if (!detail) return fail(invalid_code);
        return std::move(*detail);
      });
}

// Shared by both families, which differ here only in their endpoint. The data goes to
// `public_report_progress`, and its answer is passed on as it is.
Deferred<DesktopZiweiReportProgress> read_progress(const shell::AppHandle& app, account::AuthState& state,
                                                   ReportEndpoint endpoint, const std::optional<std::string>& locale) {
  auto call = report_call(app, state, HttpMethod::Get, std::move(endpoint), locale);
  if (!call) return fail(call.error());
  return read_report<DesktopZiweiReportProgress>(
      std::move(*call), [](const Json& data) -> Result<DesktopZiweiReportProgress> {
        return public_report_progress(data);
      });
}

// Adds no separator, so the path given must end in a slash: "/v1/ziwei/progress/" with report 42
// gives "/v1/ziwei/progress/42".
std::string id_path(std::string_view path, std::int64_t report_id) {
  return std::string(path) + std::to_string(report_id);
}

}  // namespace

Deferred<DesktopZiweiReportProgress> get_bazi_report_progress_state(const shell::AppHandle& app,
                                                                    account::AuthState& state,
                                                                    std::int64_t report_id,
                                                                    const std::string& report_type,
                                                                    const std::optional<std::string>& locale) {
  if (report_id <= 0) return error(kInvalidBaziReportId);
  const auto type = bazi_type(report_type);
  if (!type) return error(kInvalidBaziReportType);
  // Daily reports have a progress path of their own. The type only selects the path and isn't
  // sent, so a wrong but valid type would ask the other endpoint about the same number.
  const std::string_view path = *type == kLiuriAnalysis ? "/v1/deepseek/daily/progress/" : "/v1/deepseek/progress/";
  return read_progress(app, state,
                       {.path = id_path(path, report_id),
                        .label = "八字报告进度",
                        .network_code = "BAZI_REPORT_PROGRESS_NETWORK_ERROR",
                        .failed_code = "BAZI_REPORT_PROGRESS_LOAD_FAILED",
                        .invalid_code = "BAZI_REPORT_PROGRESS_INVALID_RESPONSE"},
                       locale);
}

Deferred<DesktopZiweiReportProgress> get_ziwei_report_progress_state(const shell::AppHandle& app,
                                                                     account::AuthState& state,
                                                                     std::int64_t report_id,
                                                                     const std::optional<std::string>& locale) {
  if (report_id <= 0) return error(kInvalidZiweiReportId);
  // One path serves every ziwei type, so unlike the bazi reader this one takes no type.
  return read_progress(app, state,
                       {.path = id_path("/v1/ziwei/progress/", report_id),
                        .label = "紫微报告进度",
                        .network_code = "ZIWEI_PROGRESS_NETWORK_ERROR",
                        .failed_code = "ZIWEI_PROGRESS_LOAD_FAILED",
                        .invalid_code = "ZIWEI_PROGRESS_INVALID_RESPONSE"},
                       locale);
}

// Reads one bazi report. The type and chart id serve twice: they are checked before the request,
// and they fill in for a reply that leaves them out.
Deferred<DesktopBaziReportDetail> get_bazi_report_state(const shell::AppHandle& app, account::AuthState& state,
                                                        std::int64_t bazi_id, std::int64_t report_id,
                                                        const std::string& report_type,
                                                        const std::optional<std::string>& locale) {
  // The two ids have different lower bounds: report ids start at 1, while chart id 0 is allowed.
  if (report_id <= 0 || bazi_id < 0) return error(kInvalidBaziReportId);
  auto type = bazi_type(report_type);
  if (!type) return error(kInvalidBaziReportType);
  // A daily report is tied to the account's own record, which is chart 0. Asking for daily report
  // 42 with chart 7 therefore fails here with its own code, while the same request with chart 0
  // goes on.
  if (*type == kLiuriAnalysis && bazi_id != 0) return error(kInvalidBaziDailyReportProfile);

  auto call = report_call(app, state, HttpMethod::Get,
                          {.path = id_path("/v1/deepseek/getReport/", report_id),
                           .label = "八字报告",
                           .cap = kReportTextCap,
                           .network_code = "BAZI_REPORT_NETWORK_ERROR",
                           .failed_code = "BAZI_REPORT_LOAD_FAILED",
                           .invalid_code = "BAZI_REPORT_INVALID_RESPONSE"},
                          locale);
  if (!call) return fail(call.error());
  // The query needs the type before the next statement moves it into the mapper.
  call->request.query("type", *type);
  // The lambda owns the type, and `public_bazi_report` only views it during the call. A type named
  // in the reply wins over this one, so the answer can carry another bazi type than the one
  // requested.
  return read_detail(std::move(*call), [bazi_id, type = std::move(*type)](const Json& report) {
    return public_bazi_report(report, bazi_id, type);
  });
}

Deferred<DesktopBaziReportDetail> get_ziwei_report_state(const shell::AppHandle& app, account::AuthState& state,
                                                         std::int64_t report_id,
                                                         const std::optional<std::string>& locale) {
  if (report_id <= 0) return error(kInvalidZiweiReportId);
  auto call = report_call(app, state, HttpMethod::Get,
                          {.path = id_path("/v1/ziwei/getReport/", report_id),
                           .label = "紫微报告",
                           .cap = kReportTextCap,
                           .network_code = "ZIWEI_REPORT_NETWORK_ERROR",
                           .failed_code = "ZIWEI_REPORT_LOAD_FAILED",
                           .invalid_code = "ZIWEI_REPORT_INVALID_RESPONSE"},
                          locale);
  if (!call) return fail(call.error());
  // The caller gives no type and none is sent, so there is nothing to fall back on: a reply that
  // doesn't name a known ziwei type is refused and ends as ZIWEI_REPORT_INVALID_RESPONSE.
  return read_detail(std::move(*call), [](const Json& report) { return public_ziwei_report(report, std::nullopt); });
}

Deferred<DesktopZiweiReportProgress> get_bazi_report_progress(const shell::CommandEnv& env, std::int64_t report_id,
                                                              std::string report_type,
                                                              std::optional<std::string> locale) {
  return get_bazi_report_progress_state(env.app, env.states.get<account::AuthState>(), report_id, report_type, locale);
}

Deferred<DesktopZiweiReportProgress> get_ziwei_report_progress(const shell::CommandEnv& env, std::int64_t report_id,
                                                               std::optional<std::string> locale) {
  return get_ziwei_report_progress_state(env.app, env.states.get<account::AuthState>(), report_id, locale);
}

Deferred<DesktopBaziReportDetail> get_bazi_report(const shell::CommandEnv& env, std::int64_t bazi_id,
                                                  std::int64_t report_id, std::string report_type,
                                                  std::optional<std::string> locale) {
  return get_bazi_report_state(env.app, env.states.get<account::AuthState>(), bazi_id, report_id, report_type,
                               locale);
}

Deferred<DesktopBaziReportDetail> get_ziwei_report(const shell::CommandEnv& env, std::int64_t report_id,
                                                   std::optional<std::string> locale) {
  return get_ziwei_report_state(env.app, env.states.get<account::AuthState>(), report_id, locale);
}

}  // namespace zuvo::reports
