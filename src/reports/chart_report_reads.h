// Following a chart report and reading it once finished: the progress of a
// bazi or ziwei report and the finished report with its content. Arguments
// are checked before the session is read; each GET is repeated once by the
// pipeline on a transport failure or a passing server error.
#pragma once

#include "account/session_store.h"
#include "reports/chart_reports.h"
#include "reports/report_replies.h"
#include "shell/command_env.h"
#include "shell/deferred.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::reports {

Deferred<DesktopZiweiReportProgress> get_bazi_report_progress(const shell::CommandEnv& env, std::int64_t report_id,
                                                              std::string report_type,
                                                              std::optional<std::string> locale);
Deferred<DesktopZiweiReportProgress> get_ziwei_report_progress(const shell::CommandEnv& env, std::int64_t report_id,
                                                               std::optional<std::string> locale);
Deferred<DesktopBaziReportDetail> get_bazi_report(const shell::CommandEnv& env, std::int64_t bazi_id,
                                                  std::int64_t report_id, std::string report_type,
                                                  std::optional<std::string> locale);
Deferred<DesktopBaziReportDetail> get_ziwei_report(const shell::CommandEnv& env, std::int64_t report_id,
                                                   std::optional<std::string> locale);

// The same on a given state.
Deferred<DesktopZiweiReportProgress> get_bazi_report_progress_state(const shell::AppHandle& app,
                                                                    account::AuthState& state,
                                                                    std::int64_t report_id,
                                                                    const std::string& report_type,
                                                                    const std::optional<std::string>& locale);
Deferred<DesktopZiweiReportProgress> get_ziwei_report_progress_state(const shell::AppHandle& app,
                                                                     account::AuthState& state,
                                                                     std::int64_t report_id,
                                                                     const std::optional<std::string>& locale);
Deferred<DesktopBaziReportDetail> get_bazi_report_state(const shell::AppHandle& app, account::AuthState& state,
                                                        std::int64_t bazi_id, std::int64_t report_id,
                                                        const std::string& report_type,
                                                        const std::optional<std::string>& locale);
Deferred<DesktopBaziReportDetail> get_ziwei_report_state(const shell::AppHandle& app, account::AuthState& state,
                                                         std::int64_t report_id,
                                                         const std::optional<std::string>& locale);

}  // namespace zuvo::reports
