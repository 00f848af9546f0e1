// What the report reads take from the subsystems that own the records: each
// tool's record projection (the include-content flag set, the record answered
// as the tool's own list and save commands write it), the tool hub's rule for
// a report field, the divination record fetch and the palm and face report
// fetch. Reports never include those subsystems: the tables below are filled
// where the application is put together (src/report_links.cpp and
// src/report_fetch_links.cpp, beside main.cpp), the top floor that, like the
// command registry, sees every subsystem.
#pragma once

#include "account/session_store.h"
#include "platform/json.h"
#include "service/json_readers.h"
#include "shell/command_env.h"
#include "shell/deferred.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::reports {

// A server record to the owning tool's record as the page receives it, or
// nothing when the tool refuses it.
using RecordProjection = std::optional<Json> (*)(const Json& record, bool include_content);

// Pure functions, no request.
struct ReportProjections {
  RecordProjection dream = nullptr;
  RecordProjection haoma = nullptr;
  RecordProjection hehun = nullptr;
  RecordProjection hehuo = nullptr;
  RecordProjection qiming = nullptr;
  RecordProjection taohua = nullptr;
  RecordProjection qimen = nullptr;
  RecordProjection biometric = nullptr;
  // The value under the first of `keys` present (a null there gives nothing)
  // when its compact JSON takes 1 byte to 4 MiB; nothing without `include`.
  std::optional<Json> (*bounded_field)(const Json& item, service::Aliases keys, bool include) = nullptr;
};

// One record GET of the divination workspace: `path` after "/v1/"; the codes
// and the label must outlive the answer (literals).
struct DivinationRecordFetch {
  std::string path;
  std::string_view network_code;
  std::string_view failed_code;
  std::string_view invalid_code;
  std::string_view label;
};

// The requests; each answers the envelope's `data` (never null) or one error text.
struct ReportFetches {
  Deferred<Json> (*divination_record)(const shell::AppHandle& app, account::AuthState& state,
                                      const std::optional<std::string>& locale,
                                      const DivinationRecordFetch& fetch) = nullptr;
  // `module` is "palmistry" or "physiognomy"; `locale` already normalised.
  Deferred<Json> (*biometric_report_value)(const shell::AppHandle& app, account::AuthState& state,
                                           std::string_view module, std::int64_t record_id,
                                           const std::string& locale) = nullptr;
};

const ReportProjections& report_projections();
const ReportFetches& report_fetches();

}  // namespace zuvo::reports
