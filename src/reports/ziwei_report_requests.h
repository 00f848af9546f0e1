// Sending a ziwei chart to the service: a request for one of the four ziwei
// reports (`generate_ziwei_report`) and the reading of one palace
// (`get_ziwei_palace_reading`). Both read the session first, then check the
// whole input, and send their POST once.
#pragma once

#include "account/session_store.h"
#include "reports/report_replies.h"
#include "reports/ziwei_report_input.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <optional>
#include <string>

namespace zuvo::reports {

Result<BaziGenerateReportSummary> generate_ziwei_report(const shell::CommandEnv& env, ZiweiGenerateReportInput input,
                                                        std::optional<std::string> locale);
Result<ZiweiPalaceReading> get_ziwei_palace_reading(const shell::CommandEnv& env, ZiweiPalaceReadingInput input,
                                                    std::optional<std::string> locale);

// The same on a given state.
Result<BaziGenerateReportSummary> generate_ziwei_report_state(const shell::AppHandle& app, account::AuthState& state,
                                                              ZiweiGenerateReportInput input,
                                                              const std::optional<std::string>& locale);
Result<ZiweiPalaceReading> get_ziwei_palace_reading_state(const shell::AppHandle& app, account::AuthState& state,
                                                          ZiweiPalaceReadingInput input,
                                                          const std::optional<std::string>& locale);

}  // namespace zuvo::reports
