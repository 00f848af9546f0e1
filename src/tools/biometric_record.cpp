/*
 * Checks what the page sends about palm and face readings and turns the service's records into the
 * form the page gets. Page input is strict: a wrong module, status, date or message ends in an
 * error code. Service records are read leniently: apart from a missing or wrong id, which drops
 * the record, a bad field becomes null, empty or zero. The module picks one of two fixed family
 * rows, which carry the path and labels that the shared tool functions work with.
 */
#include "tools/biometric_record.h"

#include "service/json_readers.h"
#include "shell/record_args.h"
#include "tools/taohua_record.h"
#include "tools/tool_checks.h"

#include <array>
#include <utility>

namespace zuvo::tools {

using service::json_field;
using service::json_i64;
using service::json_text;

namespace {

constexpr std::size_t kLanguageChars = 32;
// Limits text read from a service record; kMaxMessageUnits holds the same number but limits what
// the user sends.
constexpr std::size_t kUserMessageChars = 500;
constexpr std::size_t kNarrativeChars = 200'000;
constexpr std::size_t kImageUrlChars = 4096;
constexpr std::size_t kMaxMessageUnits = 500;

// The list always asks for page 1 ahead of `limit`; the cursor does the paging.
ToolFamily module_row(std::string path, std::string_view word) {
  ToolFamily row;
  row.word = "BIOMETRIC";
  row.path = std::move(path);
  row.list_label = std::string(word) + "历史";
  row.save_label = std::string(word) + "照片上传";
  row.delete_label = std::string(word) + "记录删除";
  // Off because checked_biometric_list adds the start and end date itself, under its own error
  // codes.
  row.date_filters = false;
  row.leading_query = {{"page", "1"}};
  return row;
}

// Has to give the same words as the rows in biometric_family, or the labels of one module would
// disagree.
std::string_view module_word(BiometricModule module) {
  return module == BiometricModule::Palmistry ? "手相" : "面相";
}

std::optional<DesktopBiometricBaziSnapshot> snapshot_of(const Json& item) {
  const Json* given = json_field(item, {"baziSnapshot"});
  // The camelCase key wins; the other spelling is looked up only when the first finds nothing.
  if (given == nullptr) given = json_field(item, {"bazi_snapshot"});
  if (given == nullptr) return std::nullopt;
  // The snapshot may arrive as JSON packed in a string; if it does not parse that way, the value
  // is used as it came.
  const Json value = service::parsed_jsonish(*given).value_or(*given);
  DesktopBiometricBaziSnapshot snapshot;
  snapshot.bazi = json_text(value, {"bazi"}, 32);
  snapshot.birth_time = json_text(value, {"birthTime", "birth_time"}, 128);
  snapshot.birth_timezone = json_text(value, {"birthTimezone", "birth_timezone"}, 100);
  snapshot.gender = json_text(value, {"gender"}, 24);
  snapshot.name = json_text(value, {"name", "nickname"}, 80);
  // An object with none of the five texts counts as no snapshot, so the page gets null instead of
  // an object full of nulls.
  if (!snapshot.bazi && !snapshot.birth_time && !snapshot.birth_timezone && !snapshot.gender && !snapshot.name) {
    return std::nullopt;
  }
  return snapshot;
}

}  // namespace

Result<BiometricModule> biometric_module(std::string_view text) {
  if (!service::is_valid_utf8(text)) return fail(std::string(kInvalidBiometricModule));
  const std::string_view trimmed = service::trim_unicode_whitespace(text);
  // The match is exact after trimming: " palmistry " passes, "Palmistry" does not.
  if (trimmed == "palmistry") return BiometricModule::Palmistry;
  if (trimmed == "physiognomy") return BiometricModule::Physiognomy;
  return fail(std::string(kInvalidBiometricModule));
}

const ToolFamily& biometric_family(BiometricModule module) {
  // Built once on the first call, which C++ makes thread-safe, and kept until the program ends, so
  // callers may hold the reference. The order of the rows must match the index below.
  static const std::array<ToolFamily, 2> rows{module_row("palmistry", "手相"), module_row("physiognomy", "面相")};
  return rows.at(module == BiometricModule::Palmistry ? 0 : 1);
}

// Palmistry with "报告" gives "手相报告".
std::string biometric_label(BiometricModule module, std::string_view what) {
  return std::string(module_word(module)) + std::string(what);
}

// In the array form the members stand in this order, so `module` is the fourth of six.
std::optional<std::string> BiometricListInput::read_arg(const Json& value, BiometricListInput& out) {
  BiometricListInput read;
  auto error = shell::RecordArgs(value, "BiometricListInput")
                   .optional("endDate", read.end_date)
                   .optional("lastId", read.last_id)
                   .optional("limit", read.limit)
                   .required("module", read.module)
                   .optional("startDate", read.start_date)
                   .optional("status", read.status)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

void to_json(Json& j, const DesktopBiometricBaziSnapshot& snapshot) {
  j = Json::object();
  j["bazi"] = text_or_null(snapshot.bazi);
  j["birthTime"] = text_or_null(snapshot.birth_time);
  j["birthTimezone"] = text_or_null(snapshot.birth_timezone);
  j["gender"] = text_or_null(snapshot.gender);
  j["name"] = text_or_null(snapshot.name);
}

void to_json(Json& j, const DesktopBiometricRecord& record) {
  j = Json::object();
  j["baziId"] = record.bazi_id ? Json(*record.bazi_id) : Json(nullptr);
  j["baziSnapshot"] = record.bazi_snapshot ? Json(*record.bazi_snapshot) : Json(nullptr);
  j["createdAt"] = record.created_at;
  j["endTime"] = text_or_null(record.end_time);
  j["estimatedEndTime"] = text_or_null(record.estimated_end_time);
  j["hasImage"] = record.has_image;
  j["id"] = record.id;
  j["imageDeletedAt"] = text_or_null(record.image_deleted_at);
  j["language"] = text_or_null(record.language);
  // The one key that is left out when absent, where the others become null: a list row thus
  // differs from a record whose content was asked for only by lacking the key.
  if (record.narrative_markdown) j["narrativeMarkdown"] = *record.narrative_markdown;
  j["startTime"] = text_or_null(record.start_time);
  j["status"] = static_cast<int>(record.status);
  j["updatedAt"] = text_or_null(record.updated_at);
  j["userMessage"] = text_or_null(record.user_message);
}

Result<std::optional<std::string>> normalized_biometric_status(const std::optional<std::string>& text) {
  // The same range, -2 to 3, that public_biometric_record accepts from the service.
  return normalized_status_list(text, "INVALID_BIOMETRIC_STATUS", -2, 3);
}

Result<std::optional<std::string>> normalized_biometric_date(const std::optional<std::string>& text,
                                                             std::string_view code) {
  // Not given is a success with no value. Blank text is not treated as absent; it still has to
  // pass the timestamp check.
  if (!text) return std::optional<std::string>{};
  if (!service::is_valid_utf8(*text)) return fail(std::string(code));
  const std::string_view trimmed = service::trim_unicode_whitespace(*text);
  if (!service::valid_utc_timestamp(trimmed)) return fail(std::string(code));
  return std::optional<std::string>(std::string(trimmed));
}

// Both spellings of a key are accepted for the fields that have two. An empty result means the
// item has no usable id, and the caller decides whether that is an error, as the upload does.
std::optional<DesktopBiometricRecord> public_biometric_record(const Json& item, bool include_content) {
  const auto id = json_i64(item, {"id"});
  if (!id || *id < 1) return std::nullopt;
  DesktopBiometricRecord record;
  record.id = *id;
  const auto status = json_i64(item, {"status"});
  // A missing or unknown status becomes 0: 3 stays 3, 4 turns into 0. The range check also keeps
  // the narrowing to 8 bits from changing the value.
  record.status = status && *status >= -2 && *status <= 3 ? static_cast<std::int8_t>(*status) : std::int8_t{0};
  // Read ahead of has_image, which depends on it.
  record.image_deleted_at = json_text(item, {"imageDeletedAt", "image_deleted_at"}, kRecordTimeChars);
  // An id below 1 is dropped, but the record stays.
  if (auto bazi_id = json_i64(item, {"baziId", "bazi_id"}); bazi_id && *bazi_id >= 1) record.bazi_id = bazi_id;
  record.bazi_snapshot = snapshot_of(item);
  record.created_at = json_text(item, {"createdAt", "created_at"}, kRecordTimeChars).value_or("");
  record.end_time = json_text(item, {"endTime", "end_time"}, kRecordTimeChars);
  record.estimated_end_time = json_text(item, {"estimatedEndTime", "estimated_end_time"}, kRecordTimeChars);
  // Whether the photo can be loaded; the URL itself stays on the host side.
  record.has_image = !record.image_deleted_at && json_text(item, {"imageUrl", "image_url"}, kImageUrlChars).has_value();
  record.language = json_text(item, {"language"}, kLanguageChars);
  // Without the flag the narrative, up to 200,000 characters, is not even read.
  if (include_content) {
    record.narrative_markdown = json_text(item, {"narrativeMarkdown", "narrative_markdown"}, kNarrativeChars);
  }
  record.start_time = json_text(item, {"startTime", "start_time"}, kRecordTimeChars);
  record.updated_at = json_text(item, {"updatedAt", "updated_at"}, kRecordTimeChars);
  record.user_message = json_text(item, {"userMessage", "user_message"}, kUserMessageChars);
  return record;
}

Result<BiometricListPlan> checked_biometric_list(const BiometricListInput& query) {
  auto module = biometric_module(query.module);
  if (!module) return std::move(module).take_error();
  const ToolFamily& family = biometric_family(*module);
  // Status and dates are this family's own; the frame checks the cursor first.
  auto plan = checked_tool_list(
      family, ToolListQuery{query.last_id, query.limit, {}, {}, {}}, [&]() -> Result<std::vector<QueryPair>> {
        // Checked in the order status, start, end, so with several wrong values the first of these
        // decides the code. The keys are added in that order too, and absent filters add none.
        std::vector<QueryPair> keys;
        auto status = normalized_biometric_status(query.status);
        if (!status) return std::move(status).take_error();
        if (*status) keys.emplace_back("status", std::move(**status));
        // Both dates are checked for form only; whether the start lies before the end is not
        // compared here.
        auto start = normalized_biometric_date(query.start_date, "INVALID_BIOMETRIC_START_DATE");
        if (!start) return std::move(start).take_error();
        auto end = normalized_biometric_date(query.end_date, "INVALID_BIOMETRIC_END_DATE");
        if (!end) return std::move(end).take_error();
        if (*start) keys.emplace_back("startDate", std::move(**start));
        if (*end) keys.emplace_back("endDate", std::move(**end));
        return keys;
      });
  if (!plan) return std::move(plan).take_error();
  // The module goes along with the plan so that the caller can pick the family without parsing the
  // text again.
  return BiometricListPlan{*module, std::move(*plan)};
}

Result<std::optional<std::string>> normalized_biometric_message(const std::optional<std::string>& text) {
  return normalized_optional_multiline_text(text, kMaxMessageUnits, "INVALID_BIOMETRIC_MESSAGE");
}

}  // namespace zuvo::tools
