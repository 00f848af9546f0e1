// Report requests on a saved record of the tool hub or the divination
// workspace: one POST of {"id":n} to the tool's generate-report path, sent
// once, answered with the report's status under the tool's status rule. Each
// command is one row of constants; the record id (and, for palm and face
// readings, the module first) is checked before the session is read.
#pragma once

#include "account/session_store.h"
#include "reports/tool_report_replies.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::reports {

inline constexpr std::string_view kInvalidDivinationRecordId = "INVALID_DIVINATION_RECORD_ID";
inline constexpr std::string_view kInvalidBiometricModule = "INVALID_BIOMETRIC_MODULE";

// One request command's constants. The palm and face row leaves the path
// word to the module and holds the label after the module's word.
struct ReportRequestRow {
  std::string_view command;
  std::string_view path_word;  // "/v1/{path word}/generate-report"
  std::string_view label;
  std::string_view invalid_id_code;
  std::string_view network_code;
  std::string_view failed_code;
  std::string_view invalid_code;  // empty: `data` may be absent
  std::chrono::milliseconds timeout;
  std::size_t cap;
  StatusRule rule;
};

namespace detail {

inline constexpr std::size_t kMiB = 1'048'576;

constexpr ReportRequestRow tool_row(std::string_view command, std::string_view word, std::string_view label,
                                    std::string_view invalid_id, std::string_view network, std::string_view failed) {
  return {command, word, label, invalid_id, network, failed, {}, std::chrono::seconds(20), kMiB, StatusRule::Tool};
}

constexpr ReportRequestRow divination_row(std::string_view command, std::string_view word, std::string_view label,
                                          std::string_view network, std::string_view failed, std::string_view invalid) {
  return {command,  word,
          label,    kInvalidDivinationRecordId,
          network,  failed,
          invalid,  std::chrono::seconds(60),
          4 * kMiB, StatusRule::Divination};
}

}  // namespace detail

inline constexpr ReportRequestRow kBiometricReportRequest{"generate_biometric_report",
                                                          {},
                                                          "报告生成",
                                                          "INVALID_BIOMETRIC_RECORD_ID",
                                                          "BIOMETRIC_GENERATE_NETWORK_ERROR",
                                                          "BIOMETRIC_GENERATE_FAILED",
                                                          {},
                                                          std::chrono::seconds(20),
                                                          detail::kMiB,
                                                          StatusRule::PalmFace};
inline constexpr ReportRequestRow kDreamReportRequest =
    detail::tool_row("generate_dream_report", "jiemeng", "解梦报告生成", "INVALID_DREAM_RECORD_ID",
                     "DREAM_GENERATE_NETWORK_ERROR", "DREAM_GENERATE_FAILED");
inline constexpr ReportRequestRow kHaomaReportRequest =
    detail::tool_row("generate_haoma_report", "haoma", "号码报告生成", "INVALID_HAOMA_RECORD_ID",
                     "HAOMA_GENERATE_NETWORK_ERROR", "HAOMA_GENERATE_FAILED");
inline constexpr ReportRequestRow kHehunReportRequest =
    detail::tool_row("generate_hehun_report", "heyuan", "合婚报告生成", "INVALID_HEHUN_RECORD_ID",
                     "HEHUN_GENERATE_NETWORK_ERROR", "HEHUN_GENERATE_FAILED");
inline constexpr ReportRequestRow kHehuoReportRequest =
    detail::tool_row("generate_hehuo_report", "hehuo", "合伙求财报告生成", "INVALID_HEHUO_RECORD_ID",
                     "HEHUO_GENERATE_NETWORK_ERROR", "HEHUO_GENERATE_FAILED");
inline constexpr ReportRequestRow kKlineReportRequest =
    detail::tool_row("generate_kline_report", "kline", "人生K线报告生成", "INVALID_KLINE_RECORD_ID",
                     "KLINE_GENERATE_NETWORK_ERROR", "KLINE_GENERATE_FAILED");
inline constexpr ReportRequestRow kLiuyaoReportRequest{"generate_liuyao_report",
                                                       "liuyao",
                                                       "六爻报告生成",
                                                       "INVALID_LIUYAO_RECORD_ID",
                                                       "LIUYAO_GENERATE_NETWORK_ERROR",
                                                       "LIUYAO_GENERATE_FAILED",
                                                       "LIUYAO_GENERATE_INVALID_RESPONSE",
                                                       std::chrono::seconds(20),
                                                       4 * detail::kMiB,
                                                       StatusRule::Liuyao};
inline constexpr ReportRequestRow kMeihuaReportRequest = detail::divination_row(
    "generate_meihua_report", "meihua-yishu", "梅花易数报告生成", "MEIHUA_GENERATE_NETWORK_ERROR",
    "MEIHUA_GENERATE_FAILED", "MEIHUA_GENERATE_INVALID_RESPONSE");
inline constexpr ReportRequestRow kQimenReportRequest =
    detail::divination_row("generate_qimen_report", "qimen", "奇门遁甲报告生成", "QIMEN_GENERATE_NETWORK_ERROR",
                           "QIMEN_GENERATE_FAILED", "QIMEN_GENERATE_INVALID_RESPONSE");
inline constexpr ReportRequestRow kQimingReportRequest =
    detail::tool_row("generate_qiming_report", "qiming", "起名报告生成", "INVALID_QIMING_RECORD_ID",
                     "QIMING_GENERATE_NETWORK_ERROR", "QIMING_GENERATE_FAILED");
inline constexpr ReportRequestRow kTaohuaReportRequest =
    detail::tool_row("generate_taohua_report", "taohua", "桃花报告生成", "INVALID_TAOHUA_RECORD_ID",
                     "TAOHUA_GENERATE_NETWORK_ERROR", "TAOHUA_GENERATE_FAILED");
inline constexpr ReportRequestRow kXiaoLiuRenReportRequest = detail::divination_row(
    "generate_xiao_liu_ren_report", "xiao-liu-ren", "小六壬报告生成", "XIAOLIU_GENERATE_NETWORK_ERROR",
    "XIAOLIU_GENERATE_FAILED", "XIAOLIU_GENERATE_INVALID_RESPONSE");

// The twelve rows in the order of the command table.
inline constexpr const ReportRequestRow* kReportRequestRows[] = {
    &kBiometricReportRequest, &kDreamReportRequest,  &kHaomaReportRequest,  &kHehunReportRequest,
    &kHehuoReportRequest,     &kKlineReportRequest,  &kLiuyaoReportRequest, &kMeihuaReportRequest,
    &kQimenReportRequest,     &kQimingReportRequest, &kTaohuaReportRequest, &kXiaoLiuRenReportRequest};

// A palm or face module: its path word and the word its labels begin with.
struct BiometricModuleWords {
  std::string_view path_word;     // "palmistry" or "physiognomy"
  std::string_view context_word;  // "手相" or "面相"
};
// The trimmed module, letter case as it stands; nothing for anything else.
std::optional<BiometricModuleWords> biometric_module_words(std::string_view module);

// The shared road of the meihua, qimen and xiao liu ren requests.
Result<DesktopDivinationGenerateSummary> generate_divination_report_request(const shell::AppHandle& app,
                                                                            account::AuthState& state,
                                                                            std::int64_t record_id,
                                                                            const std::optional<std::string>& locale,
                                                                            const ReportRequestRow& row);

// Any row but the palm and face one, on a given state.
Result<DesktopDivinationGenerateSummary> generate_tool_report_state(const shell::AppHandle& app,
                                                                    account::AuthState& state,
                                                                    const ReportRequestRow& row, std::int64_t record_id,
                                                                    const std::optional<std::string>& locale);
Result<DesktopDivinationGenerateSummary> generate_biometric_report_state(const shell::AppHandle& app,
                                                                         account::AuthState& state,
                                                                         const std::string& module,
                                                                         std::int64_t record_id,
                                                                         const std::optional<std::string>& locale);

// The command of a row other than the palm and face one (which reads its
// module first): `generate_dream_report` is generate_report<kDreamReportRequest>,
// and so on; the meihua, qimen and xiao liu ren rows reach
// generate_divination_report_request with their row.
template <const ReportRequestRow& Row>
Result<DesktopDivinationGenerateSummary> generate_report(const shell::CommandEnv& env, std::int64_t record_id,
                                                         std::optional<std::string> locale) {
  return generate_tool_report_state(env.app, env.states.get<account::AuthState>(), Row, record_id, locale);
}

Result<DesktopDivinationGenerateSummary> generate_biometric_report(const shell::CommandEnv& env, std::string module,
                                                                   std::int64_t record_id,
                                                                   std::optional<std::string> locale);

}  // namespace zuvo::reports
