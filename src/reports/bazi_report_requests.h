// Asking the service to write a bazi report: on the natal chart, the current
// luck pillar, year or month (`generate_bazi_report`), or on one day of the
// account's own chart (`generate_bazi_daily_report`). The input is checked
// whole before the session is read; the POST is sent once.
#pragma once

#include "account/session_store.h"
#include "reports/bazi_report_input.h"
#include "reports/report_replies.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <optional>
#include <string>

namespace zuvo::reports {

Result<BaziGenerateReportSummary> generate_bazi_report(const shell::CommandEnv& env, BaziGenerateReportInput input,
                                                       std::optional<std::string> locale);
Result<BaziGenerateReportSummary> generate_bazi_daily_report(const shell::CommandEnv& env,
                                                             BaziGenerateDailyReportInput input,
                                                             std::optional<std::string> locale);

// The same on a given state (the commands pass the managed AuthState).
Result<BaziGenerateReportSummary> generate_bazi_report_state(const shell::AppHandle& app, account::AuthState& state,
                                                             BaziGenerateReportInput input,
                                                             const std::optional<std::string>& locale);
Result<BaziGenerateReportSummary> generate_bazi_daily_report_state(const shell::AppHandle& app,
                                                                   account::AuthState& state,
                                                                   BaziGenerateDailyReportInput input,
                                                                   const std::optional<std::string>& locale);

}  // namespace zuvo::reports
