/*
 * Reads and writes fortune records for a person, and supplies the small readers for status, person
 * and chart id that the naming records use too. `public_taohua_record` parses the nested person
 * once, takes each text from the item or else from that person, and gives up if an essential value
 * is missing or invalid. For saves, `taohua_save_payload` and `taohua_record_from_input` work from
 * the same input, one for the request and one for the record. `to_json` writes the shared fields
 * through `write_taohua_fields` and adds its own around them.
 */
#include "tools/taohua_record.h"

#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/args.h"
#include "shell/record_args.h"

#include <utility>

namespace zuvo::tools {

using service::json_field;
using service::json_i64;
using service::json_text;

namespace {

constexpr std::size_t kNameChars = 80;
constexpr std::size_t kGenderChars = 16;
constexpr std::size_t kPillarChars = 16;
constexpr std::size_t kMessageChars = 200;

// The chart as written: a text, or the texts of an array joined.
std::string chart_text(const Json& item, const std::optional<Json>& person) {
  const Json* chart = json_field(item, {"personBazi", "person_bazi"});
  // The person is consulted only when the item lacks the key. If the item has the key but its
  // value is neither text nor array, the result is empty and the person's chart is not tried.
  if (chart == nullptr && person) chart = json_field(*person, {"bazi"});
  if (chart == nullptr) return {};
  if (chart->is_string()) return chart->get<std::string>();
  std::string joined;
  if (chart->is_array()) {
    for (const Json& part : *chart) {
      // Parts that are not text are skipped without an error. The gap shows up later, when the
      // joined chart fails its check.
      if (part.is_string()) joined += part.get_ref<const std::string&>();
    }
  }
  return joined;
}

}  // namespace

Json text_or_null(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

std::int8_t tool_record_status(const Json& item) {
  const auto status = json_i64(item, {"status"});
  // The range test comes before the narrowing cast, since a value such as 257 would otherwise wrap
  // to 1 and pass as a real status. Missing or out-of-range values become 0; -1 and 2 are still
  // accepted.
  return status && *status >= -1 && *status <= 2 ? static_cast<std::int8_t>(*status) : std::int8_t{0};
}

// Accepts the person as an object or as JSON text of one. Callers keep the result and pass it to
// the readers below, so the text is not parsed again for every field.
std::optional<Json> tool_record_person(const Json& item) {
  const Json* value = json_field(item, {"personInfo", "person_info"});
  if (value == nullptr) return std::nullopt;
  auto parsed = service::parsed_jsonish(*value);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

// The two key lists are separate because the item may prefix a name that the person does not, as
// with `personName` against `nickname`.
std::optional<std::string> item_or_person_text(const Json& item, const std::optional<Json>& person,
                                               std::initializer_list<std::string_view> item_keys,
                                               std::initializer_list<std::string_view> person_keys,
                                               std::size_t max_chars) {
  if (auto text = json_text(item, item_keys, max_chars)) return text;
  if (person) return json_text(*person, person_keys, max_chars);
  return std::nullopt;
}

std::optional<std::int64_t> tool_record_bazi_id(const Json& item, const std::optional<Json>& person) {
  auto id = json_i64(item, {"baziId", "bazi_id"});
  // The person is asked only when the item yields no integer. An item id of 0 is not replaced by a
  // person's 7: it stays 0, fails the next test and gives nothing.
  if (!id && person) id = json_i64(*person, {"baziId", "bazi_id"});
  if (!id || *id < 1) return std::nullopt;
  return id;
}

// Adds keys to an existing object without clearing it, so the caller has to set `j` to an object
// first. It takes the base fields only, leaving a record's own extras to its `to_json`.
void write_taohua_fields(Json& j, const TaohuaRecordFields& f) {
  j["baziId"] = f.bazi_id ? Json(*f.bazi_id) : Json(nullptr);
  j["createdAt"] = f.created_at;
  j["dayunList"] = f.dayun_list;
  j["estimatedEndTime"] = text_or_null(f.estimated_end_time);
  j["id"] = f.id;
  j["personBazi"] = f.person_bazi;
  j["personBirthTime"] = f.person_birth_time;
  j["personGender"] = f.person_gender;
  j["personMingGong"] = text_or_null(f.person_ming_gong);
  j["personName"] = f.person_name;
  j["status"] = static_cast<int>(f.status);
  j["updatedAt"] = text_or_null(f.updated_at);
}

void to_json(Json& j, const DesktopTaohuaRecord& record) {
  j = Json::object();
  if (record.analysis_result) j["analysisResult"] = *record.analysis_result;
  if (record.answer_content) j["answerContent"] = *record.answer_content;
  write_taohua_fields(j, record);
  j["userMessage"] = text_or_null(record.user_message);
}

// Returns the chart one character per entry, or an empty list if it is not valid. Whitespace is
// removed first, so pillars separated by spaces read the same as a solid run; 24 bytes give eight
// entries, cut at 0, 3 and so on up to 21.
std::vector<std::string> taohua_bazi_characters(std::string_view chart) {
  if (!service::is_valid_utf8(chart)) return {};
  const std::string stripped = service::strip_whitespace(chart);
  // Must come before the slicing below, which would cut characters apart if the text held any that
  // are not three bytes long.
  if (!valid_qiming_bazi(stripped)) return {};
  std::vector<std::string> characters;
  characters.reserve(8);
  // Stems and branches are three bytes each in UTF-8.
  for (std::size_t at = 0; at < stripped.size(); at += 3) characters.push_back(stripped.substr(at, 3));
  return characters;
}

// It is all or nothing: one bad entry empties the whole list instead of being skipped, and the
// record itself is kept.
std::vector<TaohuaDayunInput> taohua_dayun_list(const Json& item) {
  const Json* value = json_field(item, {"dayunList", "dayun_list"});
  if (value == nullptr) return {};
  // Only a text needs parsing; a list is read where it stands rather than copied.
  const std::optional<Json> parsed = value->is_string() ? service::parsed_jsonish(*value) : std::nullopt;
  std::vector<TaohuaDayunInput> decades;
  // The reader returns an error on failure, so a true condition here means the list could not be
  // read. If a text did not parse, the reader is given that text itself.
  if (shell::ArgReader<std::vector<TaohuaDayunInput>>::read(parsed ? *parsed : *value, decades)) return {};
  if (!valid_taohua_dayun_list(decades)) return {};
  return decades;
}

// Stricter than the naming record: the id, name, gender, birth time and an eight-character chart
// are all required, and without any one of them there is no record.
std::optional<DesktopTaohuaRecord> public_taohua_record(const Json& item, bool include_content) {
  const auto id = json_i64(item, {"id"});
  if (!id || *id < 1) return std::nullopt;
  const std::optional<Json> person = tool_record_person(item);

  DesktopTaohuaRecord record;
  record.id = *id;
  auto name = item_or_person_text(item, person, {"personName", "person_name"}, {"nickname"}, kNameChars);
  if (!name) return std::nullopt;
  record.person_name = std::move(*name);
  record.person_bazi = taohua_bazi_characters(chart_text(item, person));
  auto gender =
      item_or_person_text(item, person, {"personGender", "person_gender", "gender"}, {"gender"}, kGenderChars);
  // An unknown gender rejects the whole item here, while `public_qiming_record` merely clears the
  // field.
  if (!gender || (*gender != "male" && *gender != "female")) return std::nullopt;
  record.person_gender = std::move(*gender);
  auto birth = item_or_person_text(item, person, {"personBirthTime", "person_birth_time", "birthTime", "birth_time"},
                                   {"birthTime", "birth_time"}, kRecordTimeChars);
  if (!birth) return std::nullopt;
  record.person_birth_time = std::move(*birth);
  // An unreadable chart arrives here as an empty list, so this one test covers missing, malformed
  // and incomplete charts.
  if (record.person_bazi.size() != 8) return std::nullopt;

  // From here on a bad value only empties or defaults its own field; the item is no longer
  // refused.
  record.status = tool_record_status(item);
  record.analysis_result = bounded_qiming_field(item, {"analysisResult", "analysis_result"}, include_content);
  record.answer_content =
      bounded_qiming_field(item, {"answerContent", "answer_content", "report", "result"}, include_content);
  record.bazi_id = tool_record_bazi_id(item, person);
  record.created_at = json_text(item, {"createdAt", "created_at"}, kRecordTimeChars).value_or("");
  record.dayun_list = taohua_dayun_list(item);
  record.estimated_end_time = json_text(item, {"estimatedEndTime", "estimated_end_time"}, kRecordTimeChars);
  auto palace = item_or_person_text(item, person, {"personMingGong", "person_ming_gong"}, {"mingGong", "ming_gong"},
                                    kPillarChars);
  // A palace text that fails the check is dropped and later written as null.
  if (palace && valid_taohua_gan_zhi(*palace, false)) record.person_ming_gong = std::move(palace);
  record.updated_at = json_text(item, {"updatedAt", "updated_at"}, kRecordTimeChars);
  record.user_message = json_text(item, {"userMessage", "user_message"}, kMessageChars);
  return record;
}

Json taohua_save_payload(const TaohuaSaveInput& input) {
  Json body = Json::object();
  body["dayunList"] = input.dayun_list;
  body["personInfo"] = taohua_person_payload(input.person_info);
  // An absent message is left out of the request, whereas `to_json` writes it as null in the
  // record.
  if (input.user_message) body["userMessage"] = *input.user_message;
  return body;
}

// Expects checked input, since an invalid chart would simply give an empty `person_bazi` here.
// Status, creation time and report values keep their defaults, as the input has none of them.
DesktopTaohuaRecord taohua_record_from_input(std::int64_t id, const TaohuaSaveInput& input) {
  DesktopTaohuaRecord record;
  record.id = id;
  record.bazi_id = input.person_info.bazi_id;
  record.dayun_list = input.dayun_list;
  record.person_bazi = taohua_bazi_characters(input.person_info.bazi);
  record.person_birth_time = input.person_info.birth_time;
  record.person_gender = input.person_info.gender;
  record.person_ming_gong = input.person_info.ming_gong;
  record.person_name = input.person_info.nickname;
  record.user_message = input.user_message;
  return record;
}

}  // namespace zuvo::tools
