#include "reports/ziwei_report_requests.h"

#include "reports/report_requests.h"

#include <chrono>
#include <utility>

namespace zuvo::reports {

using service::HttpMethod;

namespace {

// A reading is written while the caller waits: longer than a report request.
constexpr std::chrono::milliseconds kPalaceReadingTimeout{45'000};
constexpr std::string_view kInvalidReading = "ZIWEI_PALACE_READING_INVALID_RESPONSE";

}  // namespace

Result<BaziGenerateReportSummary> generate_ziwei_report_state(const shell::AppHandle& app, account::AuthState& state,
                                                              ZiweiGenerateReportInput input,
                                                              const std::optional<std::string>& locale) {
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  auto cleaned = normalized_ziwei_generate_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  auto call = report_call(app, std::move(*snapshot), HttpMethod::Post,
                          {.path = "/v1/ziwei/generateReport",
                           .label = "紫微报告生成",
                           .network_code = "ZIWEI_GENERATE_NETWORK_ERROR",
                           .failed_code = "ZIWEI_GENERATE_FAILED",
                           .invalid_code = "ZIWEI_GENERATE_INVALID_RESPONSE"},
                          locale);
  if (!call) return std::move(call).take_error();
  return post_report_request(std::move(*call), ziwei_generate_report_payload(*cleaned));
}

Result<ZiweiPalaceReading> get_ziwei_palace_reading_state(const shell::AppHandle& app, account::AuthState& state,
                                                          ZiweiPalaceReadingInput input,
                                                          const std::optional<std::string>& locale) {
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  auto cleaned = normalized_ziwei_palace_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  auto call = report_call(app, std::move(*snapshot), HttpMethod::Post,
                          {.path = "/v1/ziwei/palaceReading",
                           .label = "紫微单宫解读",
                           .cap = kReportTextCap,
                           .timeout = kPalaceReadingTimeout,
                           .network_code = "ZIWEI_PALACE_READING_NETWORK_ERROR",
                           .failed_code = "ZIWEI_PALACE_READING_FAILED",
                           .invalid_code = kInvalidReading},
                          locale);
  if (!call) return std::move(call).take_error();
  auto data = post_report(std::move(*call), ziwei_palace_reading_payload(*cleaned));
  if (!data) return std::move(data).take_error();
  auto reading = ziwei_palace_reading_text(*data);
  if (!reading) return fail(std::string(kInvalidReading));
  return ZiweiPalaceReading{std::move(*reading)};
}

Result<BaziGenerateReportSummary> generate_ziwei_report(const shell::CommandEnv& env, ZiweiGenerateReportInput input,
                                                        std::optional<std::string> locale) {
  return generate_ziwei_report_state(env.app, env.states.get<account::AuthState>(), std::move(input), locale);
}

Result<ZiweiPalaceReading> get_ziwei_palace_reading(const shell::CommandEnv& env, ZiweiPalaceReadingInput input,
                                                    std::optional<std::string> locale) {
  return get_ziwei_palace_reading_state(env.app, env.states.get<account::AuthState>(), std::move(input), locale);
}

}  // namespace zuvo::reports
