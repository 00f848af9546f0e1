// Listing chart reports: every bazi report of one chart, one page of the
// account's bazi reports of one type (finished or being written), and one
// page of its ziwei reports of one type. Items the mappers refuse are
// dropped; a reply without a list is an empty list, never an error.
#pragma once

#include "account/session_store.h"
#include "reports/chart_reports.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::reports {

// What a page of one report type asks for.
struct ReportTypeQuery {
  std::string report_type;
  std::optional<std::uint32_t> limit;
  std::optional<std::uint32_t> page;
};

Result<std::vector<ChartReportSummary>> list_bazi_reports(const shell::CommandEnv& env, std::int64_t bazi_id,
                                                          std::optional<std::string> locale);
Deferred<ChartReportPage> list_bazi_reports_by_type(const shell::CommandEnv& env, std::string report_type,
                                                    std::optional<std::uint32_t> limit,
                                                    std::optional<std::string> locale,
                                                    std::optional<std::uint32_t> page);
Deferred<ChartReportPage> list_ziwei_reports(const shell::CommandEnv& env, std::string report_type,
                                             std::optional<std::uint32_t> limit, std::optional<std::string> locale,
                                             std::optional<std::uint32_t> page);

// The same on a given state.
Result<std::vector<ChartReportSummary>> list_bazi_reports_state(const shell::AppHandle& app,
                                                                account::AuthState& state, std::int64_t bazi_id,
                                                                const std::optional<std::string>& locale);
Deferred<ChartReportPage> list_bazi_reports_by_type_state(const shell::AppHandle& app, account::AuthState& state,
                                                          ReportTypeQuery query,
                                                          const std::optional<std::string>& locale);
Deferred<ChartReportPage> list_ziwei_reports_state(const shell::AppHandle& app, account::AuthState& state,
                                                   ReportTypeQuery query, const std::optional<std::string>& locale);

}  // namespace zuvo::reports
