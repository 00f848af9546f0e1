/*
 * Fetches the report or progress of one saved record and turns the reply's data into the command's
 * answer. The commands at the end take the session state out of the environment and call the
 * matching _state function. That function checks its arguments, then starts a GET through
 * read_data or through an entry of report_fetches(). A callback projects or parses the data once
 * it arrives, and a failure at an earlier step skips it and is passed on as the answer.
 */
#include "reports/tool_report_reads.h"

#include "reports/report_requests.h"
#include "reports/tool_report_requests.h"
#include "service/json_readers.h"

#include <utility>

namespace zuvo::reports {

using service::HttpMethod;

namespace {

// Used twice, like the biometric progress code below: as the endpoint's invalid code, and as the
// callback's answer when data arrives but cannot be read. The caller sees one code for both cases.
constexpr std::string_view kInvalidKlineReport = "KLINE_REPORT_INVALID_RESPONSE";
constexpr std::string_view kInvalidBiometricProgress = "BIOMETRIC_PROGRESS_INVALID_RESPONSE";
// Answers a failed projection only; the fetch behind biometric_report_value is not given this
// code.
constexpr std::string_view kInvalidBiometricReport = "BIOMETRIC_REPORT_INVALID_RESPONSE";

Error error(std::string_view code) {
  return fail(std::string(code));
}

// A record projected with its content; nothing from the projection is `invalid`.
Result<Json> projected(const Json& target, RecordProjection project, std::string_view invalid) {
  // `true` asks for the report content as well. `project` must not be null, and the entries of
  // ReportProjections are null until the table is filled.
  auto record = project(target, true);
  if (!record) return error(invalid);
  return std::move(*record);
}

// The GET of `endpoint`, then `data` mapped by `read` (data -> Result<T>).
template <class T, class Read>
Deferred<T> read_data(const shell::AppHandle& app, account::AuthState& state, ReportEndpoint endpoint,
                      const std::optional<std::string>& locale, Read read) {
  // `locale` is used here, before the function returns; the callback does not capture it.
  auto call = report_call(app, state, HttpMethod::Get, std::move(endpoint), locale);
  // When the call cannot be prepared, for instance because the session snapshot fails, that error
  // is the answer and no GET is sent.
  if (!call) return std::move(call).take_error();
  // `read` is moved into the callback, which can run after this function has returned. Whatever
  // `read` captures must therefore be held by value or outlive the reply.
  return get_report(std::move(*call)).then([read = std::move(read)](Result<Json> data) -> Result<T> {
    if (!data) return std::move(data).take_error();
    return read(static_cast<const Json&>(*data));
  });
}

}  // namespace

Deferred<Json> get_tool_report_state(const shell::AppHandle& app, account::AuthState& state, const ToolReportRead& read,
                                     std::int64_t record_id, const std::optional<std::string>& locale) {
  // Checked before report_call, so an id of 0 or below answers the read's own code without
  // touching the session.
  if (record_id < 1) return error(read.invalid_id_code);
  // The read names only a member of the table; the function itself is looked up on each call. For
  // kDreamReportRead this yields report_projections().dream.
  const RecordProjection project = report_projections().*read.projection;
  // The callback copies the projection and the code and does not hold on to `read`, which is a
  // reference. The copied code is still a view, so its text must outlive the reply, as the
  // literals of the table do. report_target picks the record out of the data before it is
  // projected.
  return read_data<Json>(app, state,
                         {.path = std::string(read.path) + std::to_string(record_id),
                          .label = std::string(read.label),
                          .cap = kReportTextCap,
                          .network_code = read.network_code,
                          .failed_code = read.failed_code,
                          .invalid_code = read.invalid_code},
                         locale, [project, invalid = read.invalid_code](const Json& data) {
                           return projected(report_target(data), project, invalid);
                         });
}

Deferred<Json> get_qimen_report_state(const shell::AppHandle& app, account::AuthState& state, std::int64_t record_id,
                                      const std::optional<std::string>& locale) {
  if (record_id < 1) return error("INVALID_QIMEN_RECORD_ID");
  constexpr std::string_view kInvalid = "QIMEN_REPORT_INVALID_RESPONSE";
  // The path goes in without "/v1/", unlike the endpoints given to read_data: id 42 gives
  // "qimen/report/42".
  return report_fetches()
      .divination_record(app, state, locale,
                         {.path = "qimen/report/" + std::to_string(record_id),
                          .network_code = "QIMEN_REPORT_NETWORK_ERROR",
                          .failed_code = "QIMEN_REPORT_LOAD_FAILED",
                          .invalid_code = kInvalid,
                          .label = "奇门遁甲报告"})
      .then([](Result<Json> data) -> Result<Json> {
        if (!data) return std::move(data).take_error();
        // No target search: a wrapped record does not project.
        return projected(*data, report_projections().qimen, kInvalid);
      });
}

Deferred<DesktopBiometricProgress> get_biometric_progress_state(const shell::AppHandle& app, account::AuthState& state,
                                                                const std::string& module, std::int64_t record_id,
                                                                const std::optional<std::string>& locale) {
  // One lookup supplies both the path segment and the label's word. The module is tested before
  // the id, so an unknown module with id 0 answers kInvalidBiometricModule.
  const auto words = biometric_module_words(module);
  if (!words) return error(kInvalidBiometricModule);
  if (record_id < 1) return error("INVALID_BIOMETRIC_RECORD_ID");
  return read_data<DesktopBiometricProgress>(
      app, state,
      {.path = "/v1/" + std::string(words->path_word) + "/progress/" + std::to_string(record_id),
       .label = std::string(words->context_word) + "报告进度",
       .network_code = "BIOMETRIC_PROGRESS_NETWORK_ERROR",
       .failed_code = "BIOMETRIC_PROGRESS_FAILED",
       .invalid_code = kInvalidBiometricProgress},
      locale, [record_id](const Json& data) -> Result<DesktopBiometricProgress> {
        // The requested id is captured by value and goes into the reading together with the data;
        // no result from it becomes the invalid-response code.
        auto progress = public_biometric_progress(data, record_id);
        if (!progress) return error(kInvalidBiometricProgress);
        return std::move(*progress);
      });
}

Deferred<Json> get_biometric_report_state(const shell::AppHandle& app, account::AuthState& state,
                                          const std::string& module, std::int64_t record_id,
                                          const std::optional<std::string>& locale) {
  // The fetch receives `path_word` from this lookup, not the caller's own text, so an unknown
  // module never gets as far as the fetch.
  const auto words = biometric_module_words(module);
  if (!words) return error(kInvalidBiometricModule);
  // The fetch checks the record id before it reads the session.
  return report_fetches()
      .biometric_report_value(app, state, words->path_word, record_id, service::normalized_locale(locale))
      .then([](Result<Json> data) -> Result<Json> {
        if (!data) return std::move(data).take_error();
        // The record is taken with record_or_self here, not with report_target as in the table
        // reads, and then projected with its content.
        return projected(record_or_self(*data), report_projections().biometric, kInvalidBiometricReport);
      });
}

Deferred<DesktopKlineReportUpdate> get_kline_report_state(const shell::AppHandle& app, account::AuthState& state,
                                                          std::int64_t record_id,
                                                          const std::optional<std::string>& locale) {
  if (record_id < 1) return error("INVALID_KLINE_RECORD_ID");
  // The cap is raised to kReportTextCap, 4 MiB; the biometric progress read leaves it at the
  // default of 1 MiB.
  return read_data<DesktopKlineReportUpdate>(app, state,
                                             {.path = "/v1/kline/report/" + std::to_string(record_id),
                                              .label = "人生K线报告",
                                              .cap = kReportTextCap,
                                              .network_code = "KLINE_REPORT_NETWORK_ERROR",
                                              .failed_code = "KLINE_REPORT_LOAD_FAILED",
                                              .invalid_code = kInvalidKlineReport},
                                             locale, [record_id](const Json& data) -> Result<DesktopKlineReportUpdate> {
                                               // An update that cannot be read answers the same
                                               // code as a reply without data.
                                               auto update = public_kline_report_update(data, record_id);
                                               if (!update) return error(kInvalidKlineReport);
                                               return std::move(*update);
                                             });
}

Deferred<Json> get_qimen_report(const shell::CommandEnv& env, std::int64_t record_id,
                                std::optional<std::string> locale) {
  // The id is passed on as given; the _state function does the checking.
  return get_qimen_report_state(env.app, env.states.get<account::AuthState>(), record_id, locale);
}

Deferred<DesktopBiometricProgress> get_biometric_progress(const shell::CommandEnv& env, std::string module,
                                                          std::int64_t record_id, std::optional<std::string> locale) {
  // `module` and `locale` end with this call. The progress read uses both before it returns, and
  // its callbacks keep only the record id.
  return get_biometric_progress_state(env.app, env.states.get<account::AuthState>(), module, record_id, locale);
}

Deferred<Json> get_biometric_report(const shell::CommandEnv& env, std::string module, std::int64_t record_id,
                                    std::optional<std::string> locale) {
  // An unknown module is refused in the _state function, while the id is left to the fetch.
  return get_biometric_report_state(env.app, env.states.get<account::AuthState>(), module, record_id, locale);
}

Deferred<DesktopKlineReportUpdate> get_kline_report(const shell::CommandEnv& env, std::int64_t record_id,
                                                    std::optional<std::string> locale) {
  // An id below 1 comes back as INVALID_KLINE_RECORD_ID from the call below, before the session is
  // read.
  return get_kline_report_state(env.app, env.states.get<account::AuthState>(), record_id, locale);
}

}  // namespace zuvo::reports
