// Reading the service's answers about the report on a saved tool or
// divination record: the summary of a report request under its status rule,
// the record a report read hands to the owning tool's projection, the
// progress of a palm or face report and the state of a life K-line report.
// Pure functions over the envelope's `data`.
#pragma once

#include "platform/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::reports {

// How a report request reads the report's status from the reply.
enum class StatusRule : std::uint8_t {
  Tool,        // -1..2, else 1; `data` may be absent
  PalmFace,    // -2..3, else 1; `data` may be absent
  Liuyao,      // the reply names the record; 3 reads as 2; else by the answer
  Divination,  // the reply may not name another record; -2..2, else by the answer
};

// The reply of every report request on a saved record; every key always written.
struct DesktopDivinationGenerateSummary {
  std::optional<std::string> estimated_end_time;
  std::int64_t record_id = 0;
  std::int8_t status = 0;
};
void to_json(Json& j, const DesktopDivinationGenerateSummary& summary);

// The summary of `data` (null when the reply had none) under `rule`; nothing
// when the reply is unusable under it (the command's invalid-reply code).
std::optional<DesktopDivinationGenerateSummary> report_request_summary(StatusRule rule, const Json& data,
                                                                       std::int64_t requested_id);

// What a tool report read projects: `data`'s `record` object, else its
// `report` object, else `data` itself.
const Json& report_target(const Json& data);
// The palm and face read: `data`'s `record` object, else `data`.
const Json& record_or_self(const Json& data);

// How far a palm or face report has come; every key always written.
struct DesktopBiometricProgress {
  std::optional<std::string> end_time;
  std::optional<std::string> estimated_end_time;
  double progress = 0;  // 0 to 100, not rounded
  std::int64_t record_id = 0;
  std::optional<std::string> start_time;
  std::int8_t status = 0;  // -2 to 3
};
void to_json(Json& j, const DesktopBiometricProgress& progress);

// Nothing without a status of -2 to 3 (there is no default).
std::optional<DesktopBiometricProgress> public_biometric_progress(const Json& data, std::int64_t record_id);

// The state and content of a life K-line report; every key always written,
// the content as the service sent it.
struct DesktopKlineReportUpdate {
  std::optional<Json> answer_content;
  std::optional<std::string> estimated_end_time;
  std::int64_t record_id = 0;
  std::int8_t status = 0;  // -1 to 2
};
void to_json(Json& j, const DesktopKlineReportUpdate& update);

// Each field from `data`'s `record` object first, from `data` when absent
// there; nothing without a status of -1 to 2.
std::optional<DesktopKlineReportUpdate> public_kline_report_update(const Json& data, std::int64_t record_id);

}  // namespace zuvo::reports
