/*
 * Sends the two requests that ask the service to write a bazi report, one for a chart or period
 * and one for a single day. Each command takes the AuthState from the environment and hands over
 * to its `_state` twin, which normalizes the input, turns it into a JSON body and names the
 * endpoint. Both paths then meet in `request_report`, which builds the call and posts it. The
 * first step that fails ends the request, and its error is passed on unchanged.
 */
#include "reports/bazi_report_requests.h"

#include "reports/report_requests.h"

#include <utility>

namespace zuvo::reports {

using service::HttpMethod;

namespace {

// Sends a cleaned request's body to `endpoint`.
Result<BaziGenerateReportSummary> request_report(const shell::AppHandle& app, account::AuthState& state,
                                                 ReportEndpoint endpoint, const Json& body,
                                                 const std::optional<std::string>& locale) {
  // Building the call can fail by itself, and then nothing is posted.
  auto call = report_call(app, state, HttpMethod::Post, std::move(endpoint), locale);
  if (!call) return std::move(call).take_error();
  return post_report_request(std::move(*call), body);
}

}  // namespace

Result<BaziGenerateReportSummary> generate_bazi_report_state(const shell::AppHandle& app, account::AuthState& state,
                                                             BaziGenerateReportInput input,
                                                             const std::optional<std::string>& locale) {
  auto cleaned = normalized_bazi_generate_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  // The body argument is evaluated before `request_report` is entered, so the payload is complete
  // before the account state is first used. The temporary lives until the call returns, which is
  // why the helper can take it by reference.
  return request_report(app, state,
                        {.path = "/v1/deepseek/generateReport",
                         .label = "八字报告生成",
                         .network_code = "BAZI_REPORT_GENERATE_NETWORK_ERROR",
                         .failed_code = "BAZI_REPORT_GENERATE_FAILED",
                         .invalid_code = "BAZI_REPORT_GENERATE_INVALID_RESPONSE"},
                        bazi_generate_report_payload(*cleaned), locale);
}

Result<BaziGenerateReportSummary> generate_bazi_daily_report_state(const shell::AppHandle& app,
                                                                   account::AuthState& state,
                                                                   BaziGenerateDailyReportInput input,
                                                                   const std::optional<std::string>& locale) {
  auto cleaned = normalized_bazi_generate_daily_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  // The daily report has its own path, input type and BAZI_DAILY_ codes, so a caller can tell the
  // two failures apart, yet it answers with the same summary type as the other report.
  return request_report(app, state,
                        {.path = "/v1/deepseek/generateDailyReport",
                         .label = "八字流日报告生成",
                         .network_code = "BAZI_DAILY_REPORT_GENERATE_NETWORK_ERROR",
                         .failed_code = "BAZI_DAILY_REPORT_GENERATE_FAILED",
                         .invalid_code = "BAZI_DAILY_REPORT_GENERATE_INVALID_RESPONSE"},
                        bazi_generate_daily_report_payload(*cleaned), locale);
}

Result<BaziGenerateReportSummary> generate_bazi_report(const shell::CommandEnv& env, BaziGenerateReportInput input,
                                                       std::optional<std::string> locale) {
  return generate_bazi_report_state(env.app, env.states.get<account::AuthState>(), std::move(input), locale);
}

Result<BaziGenerateReportSummary> generate_bazi_daily_report(const shell::CommandEnv& env,
                                                             BaziGenerateDailyReportInput input,
                                                             std::optional<std::string> locale) {
  return generate_bazi_daily_report_state(env.app, env.states.get<account::AuthState>(), std::move(input), locale);
}

}  // namespace zuvo::reports
