// Reading the report on a saved record: the record of a tool report with its
// content, projected by the owning tool (shared by the tool hub's views, the
// divination workspace and the report archive), the progress and record of a
// palm or face report, and the state of a life K-line report. One GET each,
// repeated once by the pipeline; the arguments are checked before the session.
#pragma once

#include "account/session_store.h"
#include "platform/json.h"
#include "reports/report_sources.h"
#include "reports/tool_report_replies.h"
#include "shell/command_env.h"
#include "shell/deferred.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::reports {

// One tool report read's constants.
struct ToolReportRead {
  // The command's name. get_tool_report_state does not use it; the request is built from the other
  // members.
  std::string_view command;
  // Must begin with "/v1/" and end with a slash, because the id is appended as it is:
  // "/v1/jiemeng/report/" and 42 give "/v1/jiemeng/report/42".
  std::string_view path;  // the record id follows
  // Copied into the endpoint's own string when a call is made, so it serves as the context label
  // of the reply sentences.
  std::string_view label;
  // The answer for a record id below 1, given before a session is read or a request built.
  std::string_view invalid_id_code;
  // The endpoint keeps this and the next two codes as views, not copies, and they are needed when
  // the reply arrives. They must point at text that lasts that long, such as literals.
  std::string_view network_code;
  // Handed to the reply rules as their failed code.
  std::string_view failed_code;
  // Must not be empty: rules_for takes an empty code to mean that `data` may be absent. It is also
  // the answer when the projection refuses the record.
  std::string_view invalid_code;
  // A pointer to a member, not to a function: the projection table is filled outside this
  // constant, which can therefore only say which entry to use. The type admits just the
  // RecordProjection entries, so `bounded_field` cannot be named here.
  RecordProjection ReportProjections::*projection;
};

// The values are matched to the members by position. Seven of them are string views, so two codes
// in the wrong order would still compile; keep to the order of ToolReportRead. Being inline, the
// constant is one object with one address throughout the program, which lets it serve as a
// template argument and as an entry of kToolReportReads.
inline constexpr ToolReportRead kDreamReportRead{"get_dream_report",
                                                 "/v1/jiemeng/report/",
                                                 "解梦报告",
                                                 "INVALID_DREAM_RECORD_ID",
                                                 "DREAM_REPORT_NETWORK_ERROR",
                                                 "DREAM_REPORT_LOAD_FAILED",
                                                 "DREAM_REPORT_INVALID_RESPONSE",
                                                 &ReportProjections::dream};
// The projection in the last place must belong to the same tool as the path, since nothing else
// ties the two together.
inline constexpr ToolReportRead kHaomaReportRead{"get_haoma_report",
                                                 "/v1/haoma/report/",
                                                 "号码报告",
                                                 "INVALID_HAOMA_RECORD_ID",
                                                 "HAOMA_REPORT_NETWORK_ERROR",
                                                 "HAOMA_REPORT_LOAD_FAILED",
                                                 "HAOMA_REPORT_INVALID_RESPONSE",
                                                 &ReportProjections::haoma};
// The path word is "heyuan" while the command, the codes and the projection say "hehun"; the path
// cannot be derived from the other names.
inline constexpr ToolReportRead kHehunReportRead{"get_hehun_report",
                                                 "/v1/heyuan/report/",
                                                 "合婚报告",
                                                 "INVALID_HEHUN_RECORD_ID",
                                                 "HEHUN_REPORT_NETWORK_ERROR",
                                                 "HEHUN_REPORT_LOAD_FAILED",
                                                 "HEHUN_REPORT_INVALID_RESPONSE",
                                                 &ReportProjections::hehun};
// With this read, id 0 answers INVALID_HEHUO_RECORD_ID and sends nothing, while id 7 asks for
// "/v1/hehuo/report/7".
inline constexpr ToolReportRead kHehuoReportRead{"get_hehuo_report",
                                                 "/v1/hehuo/report/",
                                                 "合伙求财报告",
                                                 "INVALID_HEHUO_RECORD_ID",
                                                 "HEHUO_REPORT_NETWORK_ERROR",
                                                 "HEHUO_REPORT_LOAD_FAILED",
                                                 "HEHUO_REPORT_INVALID_RESPONSE",
                                                 &ReportProjections::hehuo};
// A reply whose record the `qiming` projection refuses answers QIMING_REPORT_INVALID_RESPONSE, the
// same code the endpoint carries.
inline constexpr ToolReportRead kQimingReportRead{"get_qiming_report",
                                                  "/v1/qiming/report/",
                                                  "起名报告",
                                                  "INVALID_QIMING_RECORD_ID",
                                                  "QIMING_REPORT_NETWORK_ERROR",
                                                  "QIMING_REPORT_LOAD_FAILED",
                                                  "QIMING_REPORT_INVALID_RESPONSE",
                                                  &ReportProjections::qiming};
// A further read of this kind needs its own constant and an entry in kToolReportReads below; the
// array does not pick up constants by itself.
inline constexpr ToolReportRead kTaohuaReportRead{"get_taohua_report",
                                                  "/v1/taohua/report/",
                                                  "桃花报告",
                                                  "INVALID_TAOHUA_RECORD_ID",
                                                  "TAOHUA_REPORT_NETWORK_ERROR",
                                                  "TAOHUA_REPORT_LOAD_FAILED",
                                                  "TAOHUA_REPORT_INVALID_RESPONSE",
                                                  &ReportProjections::taohua};

// The six reads with the target search, in the order of the command table.
inline constexpr const ToolReportRead* kToolReportReads[] = {&kDreamReportRead, &kHaomaReportRead,  &kHehunReportRead,
                                                             &kHehuoReportRead, &kQimingReportRead, &kTaohuaReportRead};

// A read of the table on a given state: the owning tool's record as JSON.
Deferred<Json> get_tool_report_state(const shell::AppHandle& app, account::AuthState& state, const ToolReportRead& read,
                                     std::int64_t record_id, const std::optional<std::string>& locale);
// Kept out of the table because it goes through the divination record fetch and projects the data
// directly, without report_target.
Deferred<Json> get_qimen_report_state(const shell::AppHandle& app, account::AuthState& state, std::int64_t record_id,
                                      const std::optional<std::string>& locale);
// Checks the module first and the id second; each has its own code, and both come before the
// session.
Deferred<DesktopBiometricProgress> get_biometric_progress_state(const shell::AppHandle& app, account::AuthState& state,
                                                                const std::string& module, std::int64_t record_id,
                                                                const std::optional<std::string>& locale);
// Checks only the module itself and leaves the record id to the fetch. The locale is normalised
// before it is handed over, as the fetch expects.
Deferred<Json> get_biometric_report_state(const shell::AppHandle& app, account::AuthState& state,
                                          const std::string& module, std::int64_t record_id,
                                          const std::optional<std::string>& locale);
// Answers an update parsed from the data, not a projected record, so it needs no entry of
// ReportProjections.
Deferred<DesktopKlineReportUpdate> get_kline_report_state(const shell::AppHandle& app, account::AuthState& state,
                                                          std::int64_t record_id,
                                                          const std::optional<std::string>& locale);

// The command of a read of the table: `get_dream_report` is
// get_tool_report<kDreamReportRead>, and so on.
template <const ToolReportRead& Read>
Deferred<Json> get_tool_report(const shell::CommandEnv& env, std::int64_t record_id,
                               std::optional<std::string> locale) {
  // `Read` refers to a constant with static lifetime, so its codes remain valid for a reply that
  // arrives after this function has returned.
  return get_tool_report_state(env.app, env.states.get<account::AuthState>(), Read, record_id, locale);
}

// This and the commands below take the AuthState from `env.states` and forward to the _state
// function of the same name.
Deferred<Json> get_qimen_report(const shell::CommandEnv& env, std::int64_t record_id,
                                std::optional<std::string> locale);
// `module` is taken by value and looked up before the command returns, so the caller need not keep
// it until the answer arrives.
Deferred<DesktopBiometricProgress> get_biometric_progress(const shell::CommandEnv& env, std::string module,
                                                          std::int64_t record_id, std::optional<std::string> locale);
// Answers the projected record as JSON, where get_biometric_progress answers a typed value.
Deferred<Json> get_biometric_report(const shell::CommandEnv& env, std::string module, std::int64_t record_id,
                                    std::optional<std::string> locale);
// An id below 1 is an error in the Deferred, not an empty update.
Deferred<DesktopKlineReportUpdate> get_kline_report(const shell::CommandEnv& env, std::int64_t record_id,
                                                    std::optional<std::string> locale);

}  // namespace zuvo::reports
