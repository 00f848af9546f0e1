/*
 * Sends the report request for one saved record and returns the status read from the reply. The
 * public functions check their arguments and end in request_report, which builds the call from a
 * row of constants, posts it and hands the reply to report_request_summary. The first step that
 * fails ends the request, with a code from the row or the error passed up from the call below.
 */
#include "reports/tool_report_requests.h"

#include "reports/report_requests.h"
#include "service/json_readers.h"

#include <utility>

namespace zuvo::reports {

using service::HttpMethod;

namespace {

// The first word is both the accepted module name and the path segment, so changing it changes
// both.
constexpr BiometricModuleWords kModules[] = {{"palmistry", "手相"}, {"physiognomy", "面相"}};

// The POST of {"id":n}, sent once, and the summary under the row's rule.
Result<DesktopDivinationGenerateSummary> request_report(const shell::AppHandle& app, account::AuthState& state,
                                                        const ReportRequestRow& row, std::string_view path_word,
                                                        std::string label, std::int64_t record_id,
                                                        const std::optional<std::string>& locale) {
  // The path word and label come as arguments because the palm and face row cannot supply them
  // alone. "jiemeng" gives "/v1/jiemeng/generate-report".
  auto call = report_call(app, state, HttpMethod::Post,
                          {.path = "/v1/" + std::string(path_word) + "/generate-report",
                           .label = std::move(label),
                           .cap = row.cap,
                           .timeout = row.timeout,
                           .network_code = row.network_code,
                           .failed_code = row.failed_code,
                           .invalid_code = row.invalid_code},
                          locale);
  if (!call) return std::move(call).take_error();
  // The call is moved away here, so another attempt would need a new report_call.
  auto data = post_report(std::move(*call), Json{{"id", record_id}});
  if (!data) return std::move(data).take_error();
  // `record_id` serves as the summary's default id and, under the Divination rule, as the id the
  // reply is checked against.
  auto summary = report_request_summary(row.rule, *data, record_id);
  // Reached under the Liuyao and Divination rules only. The other two always give a summary, so
  // their empty invalid_code is not returned from here.
  if (!summary) return fail(std::string(row.invalid_code));
  return std::move(*summary);
}

}  // namespace

std::optional<BiometricModuleWords> biometric_module_words(std::string_view module) {
  const std::string_view trimmed = service::trim_unicode_whitespace(module);
  for (const BiometricModuleWords& words : kModules) {
    // The copy holds views of the constants in kModules, not of `module`, so it outlives the
    // argument. " palmistry " matches, "Palmistry" does not.
    if (words.path_word == trimmed) return words;
  }
  return std::nullopt;
}

Result<DesktopDivinationGenerateSummary> generate_divination_report_request(const shell::AppHandle& app,
                                                                            account::AuthState& state,
                                                                            std::int64_t record_id,
                                                                            const std::optional<std::string>& locale,
                                                                            const ReportRequestRow& row) {
  // An id of 0 or below ends here with the row's own code, before anything is sent.
  if (record_id < 1) return fail(std::string(row.invalid_id_code));
  return request_report(app, state, row, row.path_word, std::string(row.label), record_id, locale);
}

Result<DesktopDivinationGenerateSummary> generate_tool_report_state(const shell::AppHandle& app,
                                                                    account::AuthState& state,
                                                                    const ReportRequestRow& row, std::int64_t record_id,
                                                                    const std::optional<std::string>& locale) {
  // Tool and Liuyao rows take this road too, whatever the callee's name. The palm and face row
  // must not: its empty path word would give "/v1//generate-report".
  return generate_divination_report_request(app, state, record_id, locale, row);
}

Result<DesktopDivinationGenerateSummary> generate_biometric_report_state(const shell::AppHandle& app,
                                                                         account::AuthState& state,
                                                                         const std::string& module,
                                                                         std::int64_t record_id,
                                                                         const std::optional<std::string>& locale) {
  // Checked before the id, so a call with both wrong reports the module.
  const auto words = biometric_module_words(module);
  if (!words) return fail(std::string(kInvalidBiometricModule));
  const ReportRequestRow& row = kBiometricReportRequest;
  if (record_id < 1) return fail(std::string(row.invalid_id_code));
  // For "palmistry" the label becomes "手相" + "报告生成" = "手相报告生成"; cap, timeout, codes and rule are
  // shared by both modules.
  return request_report(app, state, row, words->path_word, std::string(words->context_word) + std::string(row.label),
                        record_id, locale);
}

Result<DesktopDivinationGenerateSummary> generate_biometric_report(const shell::CommandEnv& env, std::string module,
                                                                   std::int64_t record_id,
                                                                   std::optional<std::string> locale) {
  // `module` and `locale` are held by value in this function, so the references passed on stay
  // valid for the whole call.
  return generate_biometric_report_state(env.app, env.states.get<account::AuthState>(), module, record_id, locale);
}

}  // namespace zuvo::reports
