/*
 * Prepares a pair of people for a matching request and projects server items into match records. A
 * save reads both persons, normalizes them, refuses a pair that is the same person, and then
 * builds the body from the cleaned input. In the other direction public_hehun_record needs an id
 * and two complete persons; public_hehun_person collects each from a nested object or from flat
 * keys on the item, choosing field by field. Optional values that fail their check are dropped,
 * whereas a missing name, chart, gender or birth time drops the whole item.
 */
#include "tools/hehun_record.h"

#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <array>
#include <utility>

namespace zuvo::tools {

using service::json_f64;
using service::json_field;
using service::json_i64;
using service::json_text;

namespace {

constexpr std::size_t kNameChars = 80;
constexpr std::size_t kGenderChars = 16;
constexpr std::size_t kPalaceChars = 16;
constexpr std::size_t kMatchTypeChars = 24;
constexpr std::size_t kCompatibilityChars = 100;
constexpr std::size_t kLevelChars = 50;
constexpr std::string_view kArchive = "archive";

// The flat keys of one field at one position: "person1Name", "person1_name"...
class FlatKeys {
 public:
  // The arrays hold four keys, so a longer suffix list must not be passed without enlarging them.
  // Position 2 with "Bazi" and "_bazi" gives "person2Bazi" and "person2_bazi".
  FlatKeys(int position, std::initializer_list<std::string_view> suffixes) {
    const std::string prefix = "person" + std::to_string(position);
    for (const std::string_view suffix : suffixes) {
      texts_[count_] = prefix + std::string(suffix);
      views_[count_] = texts_[count_];
      ++count_;
    }
  }
  // Covers only the filled slots. The result refers to strings inside this object, so the object
  // must outlive every use of it.
  service::Aliases aliases() const { return {views_.data(), count_}; }

 private:
  std::array<std::string, 4> texts_;
  std::array<std::string_view, 4> views_;
  std::size_t count_ = 0;
};

// A text of the nested person, else of the flat keys.
std::optional<std::string> nested_or_flat_text(const Json* nested, std::initializer_list<std::string_view> keys,
                                               const Json& item, const FlatKeys& flat, std::size_t max_chars) {
  // The fallback is decided per field: a nested person without a usable nickname can take it from
  // the flat keys and still supply its own birth time.
  if (nested != nullptr) {
    if (auto text = json_text(*nested, keys, max_chars)) return text;
  }
  return json_text(item, flat.aliases(), max_chars);
}

}  // namespace

// A null place leaves the two location keys out altogether; a given place writes both, as null
// where it has no value.
Json matched_person_json(const TaohuaPersonInfoInput& person, const BirthPlace* place) {
  Json j = Json::object();
  j["bazi"] = person.bazi;
  j["baziId"] = person.bazi_id ? Json(*person.bazi_id) : Json(nullptr);
  if (place != nullptr) j["birthLocation"] = text_or_null(place->location);
  j["birthTime"] = person.birth_time;
  if (place != nullptr) j["birthTimezone"] = text_or_null(place->timezone);
  j["gender"] = person.gender;
  j["isSolarTime"] = person.is_solar_time;
  j["mingGong"] = person.ming_gong;
  j["nickname"] = person.nickname;
  return j;
}

void to_json(Json& j, const HehunPersonInfoInput& person) {
  j = matched_person_json(person);
}

std::optional<std::string> HehunSaveInput::read_arg(const Json& value, HehunSaveInput& out) {
  HehunSaveInput read;
  auto error = shell::RecordArgs(value, "HehunSaveInput")
                   .required("person1", read.person1)
                   .required("person2", read.person2)
                   .finish();
  // The caller's pair is replaced only when both persons were read, so an error never leaves one
  // new and one old.
  if (!error) out = std::move(read);
  return error;
}

void to_json(Json& j, const DesktopHehunRecord& record) {
  j = Json::object();
  if (record.analysis_result) j["analysisResult"] = *record.analysis_result;
  if (record.answer_content) j["answerContent"] = *record.answer_content;
  j["compatibilityType"] = text_or_null(record.compatibility_type);
  j["createdAt"] = record.created_at;
  j["estimatedEndTime"] = text_or_null(record.estimated_end_time);
  j["id"] = record.id;
  j["matchLevel"] = text_or_null(record.match_level);
  // A missing score is written as null, which keeps it apart from a real score of 0.
  j["matchScore"] = record.match_score ? Json(*record.match_score) : Json(nullptr);
  j["matchType"] = record.match_type;
  j["person1"] = record.person1;
  j["person2"] = record.person2;
  j["scoreAlgoVersion"] = record.score_algo_version ? Json(*record.score_algo_version) : Json(nullptr);
  j["status"] = static_cast<int>(record.status);
  j["updatedAt"] = text_or_null(record.updated_at);
}

Result<HehunPersonInfoInput> normalized_hehun_person(HehunPersonInfoInput person) {
  auto cleaned = normalized_tool_person(std::move(person), kInvalidHehunProfile);
  if (!cleaned) return std::move(cleaned).take_error();
  HehunPersonInfoInput out;
  // The shared check returns the base type, so its result is assigned to the base part of a fresh
  // derived person.
  static_cast<TaohuaPersonInfoInput&>(out) = std::move(*cleaned);
  return out;
}

Result<HehunSaveInput> normalized_hehun_save_input(HehunSaveInput input) {
  auto first = normalized_hehun_person(std::move(input.person1));
  if (!first) return std::move(first).take_error();
  auto second = normalized_hehun_person(std::move(input.person2));
  if (!second) return std::move(second).take_error();
  // Compared only after both are normalized, so that spelling differences the cleaning removes
  // cannot hide an identical pair.
  if (same_tool_person(*first, *second)) return fail(std::string(kInvalidHehunSameProfile));
  return HehunSaveInput{std::move(*first), std::move(*second)};
}

Json hehun_person_payload(const HehunPersonInfoInput& person) {
  return taohua_person_payload(person);
}

Json hehun_save_payload(const HehunSaveInput& input) {
  Json body = Json::object();
  body["person1"] = hehun_person_payload(input.person1);
  body["person2"] = hehun_person_payload(input.person2);
  return body;
}

// The persons are copied as given, so the input should already be normalized. Fields the save does
// not supply keep their initial values.
DesktopHehunRecord hehun_record_from_input(std::int64_t id, const HehunSaveInput& input) {
  DesktopHehunRecord record;
  record.id = id;
  record.compatibility_type = "八字合婚";
  record.person1 = input.person1;
  record.person2 = input.person2;
  return record;
}

// Accepts the word or its digit code: "0" gives "male" and "1" gives "female". An absent text
// equals none of them and gives nothing.
std::optional<std::string> matching_gender(const std::optional<std::string>& text) {
  if (text == "male" || text == "0") return "male";
  if (text == "female" || text == "1") return "female";
  return std::nullopt;
}

std::optional<std::string> hehun_bazi_string(const Json* value) {
  if (value == nullptr) return std::nullopt;
  const std::optional<Json> parsed = service::parsed_jsonish(*value);
  // Refers either to the parsed JSON or, when there is none, to the value itself, so a plain text
  // and a JSON list written as text take the same path.
  const Json& chart = parsed ? *parsed : *value;
  std::string text;
  if (chart.is_string()) {
    text = chart.get<std::string>();
  } else if (chart.is_array()) {
    // Pieces are joined in list order without a separator: ["甲子", "乙丑"] becomes "甲子乙丑". Entries
    // that are not texts add nothing.
    for (const Json& piece : chart) {
      if (piece.is_string()) text += piece.get_ref<const std::string&>();
    }
  }
  if (!service::is_valid_utf8(text)) return std::nullopt;
  // Removes inner whitespace too, so pillars written with spaces between them and pillars written
  // together reach the check in the same form.
  text = service::strip_whitespace(text);
  if (!valid_qiming_bazi(text)) return std::nullopt;
  return text;
}

std::optional<HehunPersonInfoInput> public_hehun_person(const Json& item, int position) {
  const std::string nested_key = "person" + std::to_string(position);
  const std::string snake_key = "person_" + std::to_string(position);
  const Json* value = json_field(item, {nested_key, snake_key});
  // Only an object or an array (or JSON text of one) is a nested person; an
  // array yields no field but still keeps the solar-time flag off the flat keys.
  const std::optional<Json> nested_value = value != nullptr ? service::parsed_jsonish(*value) : std::nullopt;
  const bool has_nested = nested_value && (nested_value->is_object() || nested_value->is_array());
  // Points into nested_value, which therefore has to live until the end of the method. For an
  // array it stays null, and the text fields come from the flat keys.
  const Json* nested = has_nested && nested_value->is_object() ? &*nested_value : nullptr;

  HehunPersonInfoInput person;
  auto name = nested_or_flat_text(nested, {"nickname", "name"}, item,
                                  FlatKeys(position, {"Name", "_name", "Nickname", "_nickname"}), kNameChars);
  if (!name) return std::nullopt;
  person.nickname = std::move(*name);

  std::optional<std::string> chart;
  if (nested != nullptr) chart = hehun_bazi_string(json_field(*nested, {"bazi", "baziInfo", "bazi_info"}));
  // An invalid nested chart falls back like a missing one, because the full chart check has
  // already run on it.
  if (!chart) {
    const FlatKeys flat(position, {"Bazi", "_bazi", "BaziInfo", "_bazi_info"});
    chart = hehun_bazi_string(json_field(item, flat.aliases()));
  }
  if (!chart) return std::nullopt;
  person.bazi = std::move(*chart);

  // Here the fallback comes before the mapping: a nested text such as "x" is taken as the gender
  // text, fails matching_gender and drops the person, even if a flat key holds "male".
  auto gender = matching_gender(nested_or_flat_text(
      nested, {"gender", "sex"}, item, FlatKeys(position, {"Gender", "_gender", "Sex", "_sex"}), kGenderChars));
  if (!gender) return std::nullopt;
  person.gender = std::move(*gender);

  auto birth =
      nested_or_flat_text(nested, {"birthTime", "birth_time"}, item,
                          FlatKeys(position, {"BirthTime", "_birth_time", "Birthday", "_birthday"}), kRecordTimeChars);
  if (!birth) return std::nullopt;
  person.birth_time = std::move(*birth);

  std::optional<std::int64_t> id = nested != nullptr ? json_i64(*nested, {"baziId", "bazi_id"}) : std::nullopt;
  // The temporary FlatKeys lives until the end of this statement, long enough for the lookup that
  // uses its keys. A nested id of 0 counts as found, so it is not replaced here and the next line
  // drops it.
  if (!id) id = json_i64(item, FlatKeys(position, {"BaziId", "_bazi_id"}).aliases());
  if (id && *id > 0) person.bazi_id = id;

  if (has_nested) {
    person.is_solar_time = nested != nullptr && qiming_bool(*nested, "isSolarTime", "is_solar_time");
  } else {
    const FlatKeys flat(position, {"IsSolarTime", "_is_solar_time"});
    const auto keys = flat.aliases();
    // Picks the keys by position, so the camel-case suffix must stay first and the snake-case one
    // second in the list above.
    person.is_solar_time = qiming_bool(item, keys[0], keys[1]);
  }

  auto palace = nested_or_flat_text(nested, {"mingGong", "ming_gong"}, item,
                                    FlatKeys(position, {"MingGong", "_ming_gong"}), kPalaceChars);
  // The palace is optional: an invalid one leaves the field at its initial value and the person is
  // still returned.
  if (palace && valid_taohua_gan_zhi(*palace, false)) person.ming_gong = std::move(*palace);
  return person;
}

std::optional<DesktopHehunRecord> public_hehun_record(const Json& item, bool include_content) {
  const auto id = json_i64(item, {"id"});
  if (!id || *id < 1) return std::nullopt;
  auto first = public_hehun_person(item, 1);
  if (!first) return std::nullopt;
  auto second = public_hehun_person(item, 2);
  if (!second) return std::nullopt;

  DesktopHehunRecord record;
  record.id = *id;
  record.person1 = std::move(*first);
  record.person2 = std::move(*second);
  record.status = tool_record_status(item);
  const auto type = json_text(item, {"matchType", "match_type"}, kMatchTypeChars);
  // An unknown or absent type leaves the record's initial match type in place, so an unexpected
  // text from the service does not reach the output.
  if (type == "pool" || type == "celebrity" || type == kArchive) record.match_type = *type;

  if (include_content) {
    // The analysis may come as JSON written in a text; any other value is kept as it is.
    if (const Json* analysis = json_field(item, {"answerJson", "answer_json", "analysisResult", "analysis_result"})) {
      std::optional<Json> parsed = service::parsed_jsonish(*analysis);
      Json value = parsed ? std::move(*parsed) : *analysis;
      // The bound is tested on the parsed value, the one that would be stored. Too large a value
      // is left out whole, not cut.
      if (within_field_bound(value)) record.analysis_result = std::move(value);
    }
  }
  record.answer_content =
      bounded_qiming_field(item, {"answerContent", "answer_content", "report", "result"}, include_content);
  record.compatibility_type = json_text(item, {"compatibilityType", "compatibility_type"}, kCompatibilityChars);
  // Without a creation time this is an empty text, while the other times stay absent and are
  // written as null.
  record.created_at = json_text(item, {"createdAt", "created_at"}, kRecordTimeChars).value_or("");
  record.estimated_end_time = json_text(item, {"estimatedEndTime", "estimated_end_time"}, kRecordTimeChars);
  record.match_level = json_text(item, {"matchLevel", "match_level"}, kLevelChars);
  const auto score = json_f64(item, {"matchScore", "match_score"});
  // Out-of-range scores are dropped, not clamped: 0 and 100 are kept, 100.5 becomes absent.
  if (score && *score >= 0 && *score <= 100) record.match_score = score;
  const auto version = json_i64(item, {"scoreAlgoVersion", "score_algo_version"});
  // Versions outside 1 to 20 are likewise treated as absent; 0 and 21 both end up as null in the
  // JSON.
  if (version && *version >= 1 && *version <= 20) record.score_algo_version = version;
  record.updated_at = json_text(item, {"updatedAt", "updated_at"}, kRecordTimeChars);
  return record;
}

}  // namespace zuvo::tools
