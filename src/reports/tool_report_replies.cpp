/*
 * Turns the `data` of report replies into small typed results and writes those results out as
 * JSON. A request reply goes through report_request_summary, where the rule picks the accepted
 * status range and what happens outside it. Palm and face progress and K-line updates have readers
 * of their own, which give nothing when the status is unusable. The K-line reader looks in a
 * nested `record` first and falls back to the object around it, field by field. Nothing is kept
 * between calls.
 */
#include "reports/tool_report_replies.h"

#include "reports/report_replies.h"
#include "reports/report_sources.h"
#include "service/json_readers.h"

#include <algorithm>

namespace zuvo::reports {

using namespace service;

namespace {

// Limit for the Liuyao answer test alone; that answer is looked at but not kept in the summary.
constexpr std::size_t kLiuyaoAnswerChars = 400'000;
constexpr std::string_view kEstimateKeys[] = {"estimatedEndTime", "estimated_end_time"};
constexpr std::string_view kAnswerKeys[] = {"answerContent", "answer_content"};
constexpr std::string_view kStatusKey[] = {"status"};
// Wider than kAnswerKeys: K-line content may also sit under `report` or `result`.
constexpr std::string_view kContentKeys[] = {"answerContent", "answer_content", "report", "result"};

// Both ends count. It runs on the 64-bit value before the cast to int8, so a status of 258 is
// refused instead of wrapping to 2.
bool within(std::int64_t value, std::int64_t lowest, std::int64_t highest) {
  return value >= lowest && value <= highest;
}

// An answer counts as given unless it is null or blank text.
bool divination_answer_given(const Json& data) {
  const Json* answer = json_field(data, kAnswerKeys);
  if (answer == nullptr || answer->is_null()) return false;
  // An object, a number or even `false` counts as an answer. The type test has to come before
  // get_ref, which throws when the value is not a string.
  if (!answer->is_string()) return true;
  return !trim_unicode_whitespace(answer->get_ref<const std::string&>()).empty();
}

// Null for a non-object, a missing key or a member that is not an object, so `"record": null` is
// passed over. The pointer leads into `data`; nothing is copied.
const Json* object_member(const Json& data, std::string_view key) {
  if (!data.is_object()) return nullptr;
  const auto found = data.find(key);
  return found != data.end() && found->is_object() ? &*found : nullptr;
}

// `inner` when it holds one of `keys` with a value, else `outer`.
const Json& holder(const Json& inner, const Json& outer, Aliases keys) {
  // An explicit null in `inner` counts as absent: {"record":{"status":null},"status":2} reads the
  // outer 2.
  const Json* value = json_field(inner, keys);
  return value != nullptr && !value->is_null() ? inner : outer;
}

}  // namespace

void to_json(Json& j, const DesktopDivinationGenerateSummary& summary) {
  j = Json::object();
  j["estimatedEndTime"] = or_null(summary.estimated_end_time);
  j["recordId"] = summary.record_id;
  j["status"] = summary.status;
}

std::optional<DesktopDivinationGenerateSummary> report_request_summary(StatusRule rule, const Json& data,
                                                                       std::int64_t requested_id) {
  DesktopDivinationGenerateSummary summary;
  summary.estimated_end_time = json_text(data, kEstimateKeys, kReportTimeChars);
  // The requested id stands unless the Liuyao rule replaces it with the reply's own.
  summary.record_id = requested_id;
  std::optional<std::int64_t> status = json_i64(data, {"status"});
  // The result for Tool and PalmFace when the status is missing or out of range. A status of 3
  // gives 1 under Tool but stays 3 under PalmFace.
  std::int64_t chosen = 1;
  switch (rule) {
    case StatusRule::Tool:
      if (status && within(*status, -1, 2)) chosen = *status;
      break;
    case StatusRule::PalmFace:
      if (status && within(*status, -2, 3)) chosen = *status;
      break;
    case StatusRule::Liuyao: {
      if (data.is_null()) return std::nullopt;
      const auto id = json_i64(data, {"recordId", "record_id", "id"});
      // The reply must carry an id of at least 1. It replaces the requested id without being
      // compared with it.
      if (!id || *id < 1) return std::nullopt;
      summary.record_id = *id;
      // Has to run before the range check, which ends at 2; otherwise a 3 would be decided by the
      // answer instead.
      if (status == 3) status = 2;
      if (status && within(*status, -1, 2)) {
        chosen = *status;
      } else {
        chosen = json_text(data, kAnswerKeys, kLiuyaoAnswerChars) ? 2 : 1;
      }
      break;
    }
    case StatusRule::Divination: {
      if (data.is_null()) return std::nullopt;
      const auto id = json_i64(data, {"recordId", "record_id", "id"});
      // Refused only for a different id of at least 1. With 7 requested, a 9 gives nothing, while
      // 0 or no id goes on as 7.
      if (id && *id >= 1 && *id != requested_id) return std::nullopt;
      if (status && within(*status, -2, 2)) {
        chosen = *status;
      } else {
        // A status of 3 lands here too, since this rule does not read it as 2: it gives 2 with an
        // answer and 1 without.
        chosen = divination_answer_given(data) ? 2 : 1;
      }
      break;
    }
  }
  // The cast loses nothing, as each branch leaves `chosen` between -2 and 3.
  summary.status = static_cast<std::int8_t>(chosen);
  return summary;
}

// The result refers into `data` or is `data` itself, so the argument must outlive it; do not keep
// the result of a call on a temporary.
const Json& report_target(const Json& data) {
  if (const Json* record = object_member(data, "record")) return *record;
  if (const Json* report = object_member(data, "report")) return *report;
  return data;
}

// Does not look under `report`, unlike report_target. public_kline_report_update compares the
// result's address with `data` to tell whether a `record` was found.
const Json& record_or_self(const Json& data) {
  const Json* record = object_member(data, "record");
  return record != nullptr ? *record : data;
}

void to_json(Json& j, const DesktopBiometricProgress& progress) {
  j = Json::object();
  j["endTime"] = or_null(progress.end_time);
  j["estimatedEndTime"] = or_null(progress.estimated_end_time);
  j["progress"] = progress.progress;
  j["recordId"] = progress.record_id;
  j["startTime"] = or_null(progress.start_time);
  j["status"] = progress.status;
}

std::optional<DesktopBiometricProgress> public_biometric_progress(const Json& data, std::int64_t record_id) {
  const auto status = json_i64(data, {"status"});
  if (!status || !within(*status, -2, 3)) return std::nullopt;
  DesktopBiometricProgress progress;
  progress.status = static_cast<std::int8_t>(*status);
  progress.end_time = json_text(data, {"endTime", "end_time"}, kReportTimeChars);
  progress.estimated_end_time = json_text(data, kEstimateKeys, kReportTimeChars);
  progress.start_time = json_text(data, {"startTime", "start_time"}, kReportTimeChars);
  const auto percentage = json_f64(data, {"progress"});
  // Used only when no percentage can be read. A percentage in the reply wins over the status:
  // status 2 with 40 stays at 40.
  const double finished = *status == 2 || *status == 3 ? 100.0 : 0.0;
  // Out-of-range values are pulled to the nearest end: 130 becomes 100 and -5 becomes 0.
  progress.progress = std::clamp(percentage.value_or(finished), 0.0, 100.0);
  // The caller's id; an id inside the reply is not looked at.
  progress.record_id = record_id;
  return progress;
}

void to_json(Json& j, const DesktopKlineReportUpdate& update) {
  j = Json::object();
  j["answerContent"] = update.answer_content ? *update.answer_content : Json(nullptr);
  j["estimatedEndTime"] = or_null(update.estimated_end_time);
  j["recordId"] = update.record_id;
  j["status"] = update.status;
}

std::optional<DesktopKlineReportUpdate> public_kline_report_update(const Json& data, std::int64_t record_id) {
  const Json& inner = record_or_self(data);
  // Status and end time choose their source separately, so a `record` without an end time still
  // gets the one beside it.
  const auto status = json_i64(holder(inner, data, kStatusKey), kStatusKey);
  if (!status || !within(*status, -1, 2)) return std::nullopt;
  DesktopKlineReportUpdate update;
  update.status = static_cast<std::int8_t>(*status);
  const auto bounded = report_projections().bounded_field;
  update.answer_content = bounded(inner, Aliases(kContentKeys), true);
  // The outer object is asked only when a separate `record` gave no content; the address check
  // avoids searching the same object twice.
  if (!update.answer_content && &inner != &data) update.answer_content = bounded(data, Aliases(kContentKeys), true);
  update.estimated_end_time = json_text(holder(inner, data, kEstimateKeys), kEstimateKeys, kReportTimeChars);
  update.record_id = record_id;
  return update;
}

}  // namespace zuvo::reports
