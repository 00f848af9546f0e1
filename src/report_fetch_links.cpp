// Links the report reads to the record fetches of the divination workspace
// and of the palm and face readings (see report_links.cpp for why here).
#include "divination/record_requests.h"
#include "reports/report_sources.h"
#include "tools/biometric_commands.h"
#include "tools/biometric_record.h"

#include <utility>

namespace zuvo::reports {

namespace {

// Repacks the plain fields of `fetch` as the endpoint type the divination side takes, so the
// report code needs no divination type. The values go by position, so their order must match what
// DivinationEndpoint expects.
Deferred<Json> divination_record(const shell::AppHandle& app, account::AuthState& state,
                                 const std::optional<std::string>& locale, const DivinationRecordFetch& fetch) {
  return divination::fetch_divination_record(
      app, state, locale,
      divination::DivinationEndpoint{fetch.path, fetch.network_code, fetch.failed_code, fetch.invalid_code,
                                     fetch.label});
}

// The module name is checked first; an unknown one is answered as an error and no fetch is
// started.
Deferred<Json> biometric_report_value(const shell::AppHandle& app, account::AuthState& state, std::string_view module,
                                      std::int64_t record_id, const std::string& locale) {
  auto checked = tools::biometric_module(module);
  if (!checked) return std::move(checked).take_error();
  return tools::fetch_biometric_report_value(app, state, *checked, record_id, locale)
      .then([](Result<tools::BiometricReportValue> value) -> Result<Json> {
        if (!value) return std::move(value).take_error();
        // Only `data` is passed on; the rest of the fetched value is dropped.
        return std::move(value->data);
      });
}

}  // namespace

// One table, built on the first call and shared by later callers, so the reference stays valid.
const ReportFetches& report_fetches() {
  static const ReportFetches fetches{.divination_record = &divination_record,
                                     .biometric_report_value = &biometric_report_value};
  return fetches;
}

}  // namespace zuvo::reports
