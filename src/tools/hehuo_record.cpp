/*
 * Carries a partnership record both ways between the page and the service. A save is read by
 * `read_arg`, cleaned by `normalized_hehuo_save_input`, and only then turned into the request body
 * by `hehuo_save_payload`; the payload functions check nothing themselves, so they rely on that
 * order. A server item goes through `public_hehuo_record`, which refuses the item when its persons
 * cannot all be read but drops most other faulty values singly, and `to_json` writes the result
 * for the page. The limits below serve both directions, and no state is kept between calls.
 */
#include "tools/hehuo_record.h"

#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <utility>

namespace zuvo::tools {

using service::json_f64;
using service::json_field;
using service::json_i64;
using service::json_text;

namespace {

// Both the save check and the server projection use these two bounds, so changing one also changes
// which stored records can be shown.
constexpr std::size_t kMinPersons = 2;
constexpr std::size_t kMaxPersons = 9;
constexpr std::size_t kLocationUnits = 160;
constexpr std::size_t kTimezoneUnits = 80;
constexpr std::size_t kTypeUnits = 40;
constexpr std::size_t kNameChars = 80;
constexpr std::size_t kGenderChars = 16;
constexpr std::size_t kPalaceChars = 16;
constexpr std::size_t kMessageChars = 500;

// Chart, gender and birth time are required, and lacking one gives nothing. The other values are
// optional and cost only themselves when they are absent or unusable.
std::optional<HehuoPersonInfoInput> public_hehuo_person(const Json& element, std::size_t index) {
  if (!element.is_object()) return std::nullopt;
  HehuoPersonInfoInput person;
  if (auto name = json_text(element, {"nickname", "name"}, kNameChars)) {
    person.nickname = std::move(*name);
  } else {
    // Unnamed partners are numbered from 1 by their place.
    person.nickname = std::to_string(index + 1);
    // The mark goes in front of the digits: index 1 becomes "2", then "#2".
    person.nickname.insert(0, 1, '#');
  }
  auto chart = hehun_bazi_string(json_field(element, {"bazi", "baziInfo", "bazi_info"}));
  if (!chart) return std::nullopt;
  person.bazi = std::move(*chart);
  auto gender = matching_gender(json_text(element, {"gender", "sex"}, kGenderChars));
  if (!gender) return std::nullopt;
  person.gender = std::move(*gender);
  auto birth = json_text(element, {"birthTime", "birth_time"}, kRecordTimeChars);
  if (!birth) return std::nullopt;
  person.birth_time = std::move(*birth);
  // An id of zero or below is treated as absent; the person is still kept.
  const auto id = json_i64(element, {"baziId", "bazi_id"});
  if (id && *id > 0) person.bazi_id = id;
  person.birth_location = json_text(element, {"birthLocation", "birth_location", "location"}, kLocationUnits);
  person.birth_timezone = json_text(element, {"birthTimezone", "birth_timezone"}, kTimezoneUnits);
  person.is_solar_time = qiming_bool(element, "isSolarTime", "is_solar_time");
  auto palace = json_text(element, {"mingGong", "ming_gong"}, kPalaceChars);
  // A palace that fails the check leaves the field at its default instead of refusing the person.
  if (palace && valid_taohua_gan_zhi(*palace, false)) person.ming_gong = std::move(*palace);
  return person;
}

}  // namespace

// Fills a local value first, so `out` is untouched when an argument is missing or malformed. No
// answer means success; otherwise the text is the error.
std::optional<std::string> HehuoPersonInfoInput::read_arg(const Json& value, HehuoPersonInfoInput& out) {
  HehuoPersonInfoInput read;
  auto error = shell::RecordArgs(value, "HehuoPersonInfoInput")
                   .required("bazi", read.bazi)
                   .optional("baziId", read.bazi_id)
                   .optional("birthLocation", read.birth_location)
                   .required("birthTime", read.birth_time)
                   .optional("birthTimezone", read.birth_timezone)
                   .required("gender", read.gender)
                   .required("isSolarTime", read.is_solar_time)
                   .required("mingGong", read.ming_gong)
                   .required("nickname", read.nickname)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

// `BirthPlace` holds references to the two fields of `person`, so it must not outlive this call.
void to_json(Json& j, const HehuoPersonInfoInput& person) {
  const BirthPlace place{person.birth_location, person.birth_timezone};
  j = matched_person_json(person, &place);
}

std::optional<std::string> HehuoSaveInput::read_arg(const Json& value, HehuoSaveInput& out) {
  HehuoSaveInput read;
  auto error = shell::RecordArgs(value, "HehuoSaveInput")
                   .required("partnershipType", read.partnership_type)
                   .required("persons", read.persons)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

// The two report values are left out when absent, while the other optional values are written as
// null. A reader can therefore tell a record without its report by the missing keys.
void to_json(Json& j, const DesktopHehuoRecord& record) {
  j = Json::object();
  if (record.analysis_result) j["analysisResult"] = *record.analysis_result;
  if (record.answer_content) j["answerContent"] = *record.answer_content;
  j["createdAt"] = record.created_at;
  j["estimatedEndTime"] = text_or_null(record.estimated_end_time);
  j["id"] = record.id;
  j["matchScore"] = record.match_score ? Json(*record.match_score) : Json(nullptr);
  j["partnershipType"] = record.partnership_type;
  j["persons"] = record.persons;
  j["status"] = static_cast<int>(record.status);
  j["updatedAt"] = text_or_null(record.updated_at);
  j["userMessage"] = text_or_null(record.user_message);
}

// Birth place and time zone are cleaned first, because `person` is moved into the shared check
// afterwards. That check knows only the common person fields, so the result is put together again
// from three parts.
Result<HehuoPersonInfoInput> normalized_hehuo_person(HehuoPersonInfoInput person) {
  const std::string code(kInvalidHehuoProfile);
  auto location = normalized_optional_qiming_text(person.birth_location, kLocationUnits, code);
  if (!location) return std::move(location).take_error();
  auto timezone = normalized_optional_qiming_text(person.birth_timezone, kTimezoneUnits, code);
  if (!timezone) return std::move(timezone).take_error();
  // The outer value is the result and the inner one the optional text: a blank time zone is absent
  // here and skips the character check.
  if (*timezone && !service::valid_timezone_chars(**timezone)) return fail(code);
  auto cleaned = normalized_tool_person(std::move(person), code);
  if (!cleaned) return std::move(cleaned).take_error();
  HehuoPersonInfoInput out;
  // Only the base part is assigned; the two fields of this type are added after it.
  static_cast<TaohuaPersonInfoInput&>(out) = std::move(*cleaned);
  out.birth_location = std::move(*location);
  out.birth_timezone = std::move(*timezone);
  return out;
}

// Checks run in a fixed order and the first failure decides the error: one person with a bad chart
// reports the count, not the profile.
Result<HehuoSaveInput> normalized_hehuo_save_input(HehuoSaveInput input) {
  if (input.persons.size() < kMinPersons || input.persons.size() > kMaxPersons) {
    return fail(std::string(kInvalidHehuoPersonCount));
  }
  // Each person is moved out, cleaned and put back in its place, so the order of the partners
  // stays as entered.
  for (HehuoPersonInfoInput& person : input.persons) {
    auto cleaned = normalized_hehuo_person(std::move(person));
    if (!cleaned) return std::move(cleaned).take_error();
    person = std::move(*cleaned);
  }
  // Runs after the cleaning, so persons are compared in their normalized form. Each pair is
  // compared once, at most 36 times for nine persons.
  for (std::size_t i = 0; i < input.persons.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (same_tool_person(input.persons[i], input.persons[j])) {
        return fail(std::string(kInvalidHehuoDuplicateProfile));
      }
    }
  }
  auto type = normalized_qiming_text(input.partnership_type, 1, kTypeUnits, kInvalidHehuoPartnershipType);
  if (!type) return std::move(type).take_error();
  // The length limit alone is not enough: a text that fits but differs from the one accepted type
  // is refused too.
  if (*type != kHehuoPartnershipType) return fail(std::string(kInvalidHehuoPartnershipType));
  input.partnership_type = std::move(*type);
  return input;
}

Json hehuo_person_payload(const HehuoPersonInfoInput& person) {
  // The request writer sorts the keys.
  Json body = taohua_person_payload(person);
  // An absent place or time zone is left out of the request, unlike the page form, which writes
  // null.
  if (person.birth_location) body["birthLocation"] = *person.birth_location;
  if (person.birth_timezone) body["birthTimezone"] = *person.birth_timezone;
  return body;
}

Json hehuo_save_payload(const HehuoSaveInput& input) {
  Json persons = Json::array();
  for (const HehuoPersonInfoInput& person : input.persons) persons.push_back(hehuo_person_payload(person));
  Json body = Json::object();
  body["partnershipType"] = input.partnership_type;
  body["persons"] = std::move(persons);
  return body;
}

// Builds a record from what was saved when only the new id is known. Score, report and times stay
// absent, `created_at` stays empty and the status stays 0.
DesktopHehuoRecord hehuo_record_from_input(std::int64_t id, const HehuoSaveInput& input) {
  DesktopHehuoRecord record;
  record.id = id;
  record.partnership_type = input.partnership_type;
  record.persons = input.persons;
  return record;
}

std::optional<std::vector<HehuoPersonInfoInput>> public_hehuo_persons(const Json& item) {
  const Json* value = json_field(item, {"persons", "partners", "partner_infos"});
  if (value == nullptr) return std::nullopt;
  // The parsed copy is held here because the value may be a JSON text rather than a list.
  const std::optional<Json> list = service::parsed_jsonish(*value);
  if (!list || !list->is_array() || list->size() < kMinPersons || list->size() > kMaxPersons) return std::nullopt;
  std::vector<HehuoPersonInfoInput> persons;
  persons.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto person = public_hehuo_person((*list)[i], i);
    // One unreadable person refuses the whole list, so a record never shows fewer partners than
    // the service sent.
    if (!person) return std::nullopt;
    persons.push_back(std::move(*person));
  }
  return persons;
}

std::optional<DesktopHehuoRecord> public_hehuo_record(const Json& item, bool include_content) {
  const auto id = json_i64(item, {"id"});
  if (!id || *id < 1) return std::nullopt;
  auto persons = public_hehuo_persons(item);
  if (!persons) return std::nullopt;

  DesktopHehuoRecord record;
  record.id = *id;
  record.persons = std::move(*persons);
  record.status = tool_record_status(item);
  record.analysis_result =
      bounded_qiming_field(item, {"analysisResult", "analysis_result", "answerJson", "answer_json"}, include_content);
  record.answer_content =
      bounded_qiming_field(item, {"answerContent", "answer_content", "report", "result"}, include_content);
  // This field is not optional, so a missing time becomes an empty text instead of null.
  record.created_at = json_text(item, {"createdAt", "created_at"}, kRecordTimeChars).value_or("");
  record.estimated_end_time = json_text(item, {"estimatedEndTime", "estimated_end_time"}, kRecordTimeChars);
  const auto score = json_f64(item, {"matchScore", "match_score"});
  // A score outside 0 to 100 is dropped and the record kept: 100 stays, 120 reaches the page as
  // null.
  if (score && *score >= 0 && *score <= 100) record.match_score = score;
  // Without a type the record keeps its default. A type that is present is taken as sent, without
  // the comparison made on saving.
  if (auto type = json_text(item, {"partnershipType", "partnership_type"}, kTypeUnits)) {
    record.partnership_type = std::move(*type);
  }
  record.updated_at = json_text(item, {"updatedAt", "updated_at"}, kRecordTimeChars);
  record.user_message = json_text(item, {"userMessage", "user_message"}, kMessageChars);
  return record;
}

}  // namespace zuvo::tools
