/*
 * Turns naming data between three forms: arguments from the caller, the body sent to the service,
 * and the record handed back. A save runs in order: `read_arg` fills a QimingSaveInput,
 * `normalized_qiming_save_input` cleans it and drops what its naming type does not use, and
 * `qiming_save_payload` writes the body from the result. A record comes either from a server item
 * through `public_qiming_record` or from the checked input plus an id through
 * `qiming_record_from_input`, and `to_json` writes both alike. Input is refused with a code at the
 * first broken rule, while server items are read leniently.
 */
#include "tools/qiming_record.h"

#include "service/json_readers.h"
#include "shell/record_args.h"

#include <utility>

namespace zuvo::tools {

using service::json_field;
using service::json_i64;
using service::json_text;

namespace {

// These are the exact spellings used on the wire as well as in the branches below. The save check
// and the payload treat whatever is neither personal nor company as a product, so a new type needs
// its own branch in both.
constexpr std::string_view kPersonal = "personal";
constexpr std::string_view kCompany = "company";
constexpr std::string_view kProduct = "product";

// The `Units` limits go to the list readers and to the cleaning of saved texts, the `Chars` limits
// to the reading of single texts from a server item. A field that passes both ways, such as the
// surname, has one of each, and the two should be changed together.
constexpr std::size_t kNameUnits = 40;
constexpr std::size_t kAvoidUnits = 5;
constexpr std::size_t kKeywordUnits = 40;
constexpr std::size_t kSurnameUnits = 10;
constexpr std::size_t kSubjectUnits = 100;
constexpr std::size_t kNameTypeUnits = 10;
// Entry limits for lists read from a server item; the chosen names get 10, the other lists 5. The
// save check hands its list cleaner no entry count from here.
constexpr std::size_t kListEntries = 5;
constexpr std::size_t kSelectedEntries = 10;
constexpr std::size_t kTypeChars = 20;
constexpr std::size_t kSurnameChars = 10;
constexpr std::size_t kNameTypeChars = 10;
constexpr std::size_t kSubjectChars = 100;
constexpr std::size_t kChartChars = 32;
constexpr std::size_t kGenderChars = 16;
constexpr std::size_t kNickChars = 80;

// Compares exactly, with no trimming or case folding: "Company" and " company" both fail. A caller
// that wants to accept padding has to trim first, as the list filter does.
bool is_naming_type(std::string_view text) {
  return text == kPersonal || text == kCompany || text == kProduct;
}

bool is_name_type(std::string_view text) {
  return text == "single" || text == "double" || text == "triple";
}

// A nested source of an item: an object, or JSON text of one.
std::optional<Json> nested_object(const Json& value, std::initializer_list<std::string_view> keys) {
  // Absent, unparsable and non-object values all end as nullopt, so callers need a single test
  // before they look for fallback fields.
  const Json* field = json_field(value, keys);
  if (field == nullptr) return std::nullopt;
  auto parsed = service::parsed_jsonish(*field);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

// A text of the item, else of a nested source.
std::optional<std::string> item_or_source_text(const Json& item, const std::optional<Json>& source,
                                               std::initializer_list<std::string_view> keys, std::size_t max_chars) {
  // The key list is passed twice because the item and its source use the same names here. Where
  // the names differ, as with `baziInfo` against `bazi`, `item_or_person_text` is called directly.
  return item_or_person_text(item, source, keys, keys, max_chars);
}

// The recommendation flag: the first key present decides; a boolean, or a
// signed 64-bit integer that is not 0; anything else keeps it on.
bool recommend_enabled(const Json& item) {
  const Json* flag =
      json_field(item, {"recommendEnabled", "recommend_enabled", "needRecommendation", "need_recommendation"});
  if (flag == nullptr) return true;
  // Numbers and booleans are told apart by JSON type, so `false` and `0` switch the flag off, but
  // the text "false" or the fraction 0.0 falls through to the final `true`.
  if (flag->is_boolean()) return flag->get<bool>();
  // An integer beyond the signed range keeps the default, which is on anyway.
  if (flag->is_number_unsigned()) return flag->get<std::uint64_t>() != 0;
  if (flag->is_number_integer()) return flag->get<std::int64_t>() != 0;
  return true;
}

}  // namespace

// Returns the error text, or nullopt on success. Reading goes into a local first, so a failure
// halfway leaves `out` as the caller had it.
std::optional<std::string> QimingListInput::read_arg(const Json& value, QimingListInput& out) {
  QimingListInput read;
  auto error = shell::RecordArgs(value, "QimingListInput")
                   .optional("endDate", read.end_date)
                   .optional("lastId", read.last_id)
                   .optional("limit", read.limit)
                   .optional("namingType", read.naming_type)
                   .optional("startDate", read.start_date)
                   .optional("status", read.status)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

// Has three outcomes: a failure for a bad type, a success holding nothing for no filter, and a
// success holding the type. For example, " company " gives "company", "   " gives no filter, and
// "brand" fails. Callers must test the Result before the optional inside it.
Result<std::optional<std::string>> normalized_qiming_type_filter(const std::optional<std::string>& text) {
  if (!text) return std::optional<std::string>{};
  if (!service::is_valid_utf8(*text)) return fail(std::string(kInvalidQimingType));
  const std::string_view type = service::trim_unicode_whitespace(*text);
  if (type.empty()) return std::optional<std::string>{};
  if (!is_naming_type(type)) return fail(std::string(kInvalidQimingType));
  // The view points into the caller's text, so the trimmed part is copied into a string of its own
  // before returning.
  return std::optional<std::string>(std::string(type));
}

// Checks only that the arguments have the right shape. Which optional fields are really needed
// depends on the naming type, and that is decided later in `normalized_qiming_save_input`. As with
// the list input, `out` changes only on success.
std::optional<std::string> QimingSaveInput::read_arg(const Json& value, QimingSaveInput& out) {
  QimingSaveInput read;
  auto error = shell::RecordArgs(value, "QimingSaveInput")
                   .required("avoidChars", read.avoid_chars)
                   .required("brandValues", read.brand_values)
                   .optional("companyIndustry", read.company_industry)
                   .optional("nameType", read.name_type)
                   .required("namingType", read.naming_type)
                   .required("needRecommendation", read.need_recommendation)
                   .optional("personInfo", read.person_info)
                   .required("positioning", read.positioning)
                   .optional("productCategory", read.product_category)
                   .optional("surname", read.surname)
                   .optional("targetAudience", read.target_audience)
                   .required("userNames", read.user_names)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

// Two conventions for missing values meet here: the two report fields are left out entirely, while
// the other optional fields are written as null. A reader can therefore count on the remaining
// keys being present in every record.
void to_json(Json& j, const DesktopQimingRecord& record) {
  j = Json::object();
  if (record.analysis_result) j["analysisResult"] = *record.analysis_result;
  if (record.answer_content) j["answerContent"] = *record.answer_content;
  j["avoidChars"] = record.avoid_chars;
  j["baziId"] = record.bazi_id ? Json(*record.bazi_id) : Json(nullptr);
  j["baziInfo"] = text_or_null(record.bazi_info);
  j["birthTime"] = text_or_null(record.birth_time);
  j["brandValues"] = record.brand_values;
  j["category"] = text_or_null(record.category);
  j["createdAt"] = record.created_at;
  j["estimatedEndTime"] = text_or_null(record.estimated_end_time);
  j["gender"] = text_or_null(record.gender);
  j["id"] = record.id;
  j["industry"] = text_or_null(record.industry);
  j["nameType"] = text_or_null(record.name_type);
  j["namingType"] = record.naming_type;
  j["nickname"] = text_or_null(record.nickname);
  j["positioning"] = record.positioning;
  j["recommendEnabled"] = record.recommend_enabled;
  j["selectedNames"] = record.selected_names;
  // The field is an `std::int8_t`, commonly a character type, so the cast makes plain that a
  // number is written.
  j["status"] = static_cast<int>(record.status);
  j["surname"] = text_or_null(record.surname);
  j["targetAudience"] = text_or_null(record.target_audience);
  j["updatedAt"] = text_or_null(record.updated_at);
}

// Takes the input by value and edits that copy in place, so a refusal halfway through leaves
// nothing half-cleaned with the caller. Success means the fields needed by the naming type are set
// and those of the other types are empty, which the payload and the record builder rely on.
Result<QimingSaveInput> normalized_qiming_save_input(QimingSaveInput input) {
  // The type is not trimmed here, unlike in the list filter, so a padded "personal " is refused.
  if (!is_naming_type(input.naming_type)) return fail(std::string(kInvalidQimingType));

  // Each rule points at a field of `input`, so one loop can clean several fields and write the
  // result back where it came from.
  struct ListRule {
    std::vector<std::string>* list;
    std::size_t max_units;
    std::string_view code;
  };
  // The order decides which code is reported when several lists are bad: names come before avoided
  // characters, then the keywords. Brand values and positioning share one code, so the caller
  // cannot tell from it which of the two failed.
  for (const ListRule& rule : {ListRule{&input.user_names, kNameUnits, "INVALID_QIMING_NAMES"},
                               ListRule{&input.avoid_chars, kAvoidUnits, "INVALID_QIMING_AVOID_CHARS"},
                               ListRule{&input.brand_values, kKeywordUnits, "INVALID_QIMING_KEYWORDS"},
                               ListRule{&input.positioning, kKeywordUnits, "INVALID_QIMING_KEYWORDS"}}) {
    auto cleaned = normalized_qiming_list(*rule.list, rule.max_units, rule.code);
    if (!cleaned) return std::move(cleaned).take_error();
    // Names are the one list that may not be empty.
    if (rule.list == &input.user_names && cleaned->empty()) return fail(std::string(rule.code));
    *rule.list = std::move(*cleaned);
  }
  struct OptionalText {
    std::optional<std::string>* text;
    std::size_t max_units;
    std::string_view code;
  };
  // Every text is cleaned before any is tested for presence further down, so those later tests see
  // the cleaned value and not the raw one.
  for (const OptionalText& rule : {OptionalText{&input.surname, kSurnameUnits, "INVALID_QIMING_SURNAME"},
                                   OptionalText{&input.company_industry, kSubjectUnits, "INVALID_QIMING_INDUSTRY"},
                                   OptionalText{&input.product_category, kSubjectUnits, "INVALID_QIMING_CATEGORY"},
                                   OptionalText{&input.target_audience, kSubjectUnits, "INVALID_QIMING_AUDIENCE"},
                                   OptionalText{&input.name_type, kNameTypeUnits, "INVALID_QIMING_NAME_TYPE"}}) {
    auto cleaned = normalized_optional_qiming_text(*rule.text, rule.max_units, rule.code);
    if (!cleaned) return std::move(cleaned).take_error();
    *rule.text = std::move(*cleaned);
  }
  // Runs before the recommendation test below, so a name type such as "quad" is refused even when
  // recommendations are off and the value would be dropped anyway.
  if (input.name_type && !is_name_type(*input.name_type)) return fail(std::string("INVALID_QIMING_NAME_TYPE"));
  // Avoided characters and the name type only matter when the service recommends names. Clearing
  // them here, before the branches, keeps stale form values out of both the payload and the local
  // record.
  if (!input.need_recommendation) {
    input.avoid_chars.clear();
    input.name_type.reset();
  }

  // A company keeps its industry and brand values, plus the avoided characters if recommendations
  // are on. Positioning is cleared here although it was checked above.
  if (input.naming_type == kCompany) {
    if (!input.company_industry) return fail(std::string("INVALID_QIMING_INDUSTRY"));
    input.person_info.reset();
    input.surname.reset();
    input.name_type.reset();
    input.product_category.reset();
    input.target_audience.reset();
    input.positioning.clear();
  } else if (input.naming_type == kPersonal) {
    if (!input.surname) return fail(std::string("INVALID_QIMING_SURNAME"));
    // The name type is required only with recommendations on. With them off it has just been
    // reset, so a personal save with a surname and a valid person passes without one.
    if (input.need_recommendation && !input.name_type) return fail(std::string("INVALID_QIMING_NAME_TYPE"));
    if (!input.person_info) return fail(std::string("INVALID_QIMING_PROFILE"));
    auto person = normalized_chart_person(std::move(*input.person_info), "INVALID_QIMING_PROFILE");
    if (!person) return std::move(person).take_error();
    // The cleaned person is assigned through the base type. QimingPersonInfoInput adds no data
    // members to ChartPersonInput, so nothing is left behind; a member added there would not be
    // covered by this assignment.
    static_cast<ChartPersonInput&>(*input.person_info) = std::move(*person);
    input.company_industry.reset();
    input.product_category.reset();
    input.target_audience.reset();
    input.brand_values.clear();
    input.positioning.clear();
  } else {
    // Both texts are required and share one code, whichever is missing. Positioning may be empty,
    // and it is the only keyword list a product keeps.
    if (!input.product_category || !input.target_audience) return fail(std::string("INVALID_QIMING_PRODUCT"));
    input.person_info.reset();
    input.surname.reset();
    input.name_type.reset();
    input.company_industry.reset();
    input.brand_values.clear();
  }
  return input;
}

// Expects input that has been through `normalized_qiming_save_input`. It does not check again: a
// missing industry, category or audience would go out as an empty text instead of failing.
Json qiming_save_payload(const QimingSaveInput& input) {
  // The request writer sorts the keys at every level.
  Json body = Json::object();
  body["avoidChars"] = input.avoid_chars;
  body["namingType"] = input.naming_type;
  body["needRecommendation"] = input.need_recommendation;
  body["userNames"] = input.user_names;
  // Personal fields sit at the top level of the body, whereas company and product fields are
  // nested one level down in `extraData`. `public_qiming_record` looks in the same nested places
  // when it reads an item back.
  if (input.naming_type == kPersonal) {
    if (input.person_info) body["personInfo"] = chart_person_payload(*input.person_info);
    if (input.surname) body["surname"] = *input.surname;
    if (input.name_type) body["nameType"] = *input.name_type;
  } else if (input.naming_type == kCompany) {
    Json company = Json::object();
    company["brandValues"] = input.brand_values;
    company["industry"] = input.company_industry.value_or("");
    body["extraData"] = Json{{"companyInfo", std::move(company)}};
  } else {
    Json product = Json::object();
    product["category"] = input.product_category.value_or("");
    product["positioning"] = input.positioning;
    product["targetAudience"] = input.target_audience.value_or("");
    body["extraData"] = Json{{"productInfo", std::move(product)}};
  }
  return body;
}

// Builds a record without a server item, so `status` stays 0, `created_at` stays empty and the
// report fields stay unset. The submitted names become `selected_names`, and the person's chart
// text becomes `bazi_info`.
DesktopQimingRecord qiming_record_from_input(std::int64_t id, const QimingSaveInput& input) {
  DesktopQimingRecord record;
  record.id = id;
  record.avoid_chars = input.avoid_chars;
  record.brand_values = input.brand_values;
  record.positioning = input.positioning;
  record.naming_type = input.naming_type;
  record.name_type = input.name_type;
  record.surname = input.surname;
  record.selected_names = input.user_names;
  record.industry = input.company_industry;
  record.category = input.product_category;
  record.target_audience = input.target_audience;
  record.recommend_enabled = input.need_recommendation;
  // Only a personal save still has a person after the check; for the other types these fields stay
  // empty and are written as null.
  if (const auto& person = input.person_info) {
    record.bazi_id = person->bazi_id;
    record.bazi_info = person->bazi;
    record.birth_time = person->birth_time;
    record.gender = person->gender;
    record.nickname = person->nickname;
  }
  return record;
}

// Order of sources matters: a value on the item itself wins, and the person, company or product
// only fills a gap. The fallbacks do not look at `naming_type`, so they follow the data that is
// present.
std::optional<DesktopQimingRecord> public_qiming_record(const Json& item, bool include_content) {
  const auto id = json_i64(item, {"id"});
  if (!id || *id < 1) return std::nullopt;
  DesktopQimingRecord record;
  record.id = *id;
  record.status = tool_record_status(item);
  // A missing or unknown type leaves the default "personal" in place, so the record always carries
  // one of the three types.
  if (auto type = json_text(item, {"namingType", "naming_type"}, kTypeChars); type && is_naming_type(*type)) {
    record.naming_type = std::move(*type);
  }

  // The nested sources are parsed once here and then shared by the reads below, since each may
  // arrive as JSON text. Company and product are looked up inside `extra`, so they need it to have
  // parsed as an object.
  const std::optional<Json> person = tool_record_person(item);
  const std::optional<Json> extra = nested_object(item, {"extraData", "extra_data"});
  const std::optional<Json> company = extra ? nested_object(*extra, {"companyInfo", "company_info"}) : std::nullopt;
  const std::optional<Json> product = extra ? nested_object(*extra, {"productInfo", "product_info"}) : std::nullopt;

  record.brand_values = qiming_string_list(item, {"brandValues", "brand_values"}, kListEntries, kKeywordUnits);
  // The fallback depends on the list being empty, not on the key being absent: an item with
  // `"brandValues": []` still takes the company's list.
  if (record.brand_values.empty() && company) {
    record.brand_values = qiming_string_list(*company, {"brandValues", "brand_values"}, kListEntries, kKeywordUnits);
  }
  record.positioning = qiming_string_list(item, {"positioning"}, kListEntries, kKeywordUnits);
  if (record.positioning.empty() && product) {
    record.positioning = qiming_string_list(*product, {"positioning"}, kListEntries, kKeywordUnits);
  }
  record.analysis_result = bounded_qiming_field(item, {"analysisResult", "analysis_result"}, include_content);
  record.answer_content =
      bounded_qiming_field(item, {"report", "answerContent", "answer_content", "result"}, include_content);
  record.avoid_chars = qiming_string_list(item, {"avoidChars", "avoid_chars"}, kListEntries, kAvoidUnits);
  record.bazi_id = tool_record_bazi_id(item, person);
  record.bazi_info = item_or_person_text(item, person, {"baziInfo", "bazi_info"}, {"bazi"}, kChartChars);
  record.birth_time = item_or_source_text(item, person, {"birthTime", "birth_time"}, kRecordTimeChars);
  record.category = item_or_source_text(item, product, {"category"}, kSubjectChars);
  record.created_at = json_text(item, {"createdAt", "created_at"}, kRecordTimeChars).value_or("");
  record.estimated_end_time = json_text(item, {"estimatedEndTime", "estimated_end_time"}, kRecordTimeChars);
  record.gender = item_or_source_text(item, person, {"gender"}, kGenderChars);
  // An empty optional also compares unequal to both words, so this covers missing and unknown
  // values alike; resetting an empty one does nothing.
  if (record.gender != "male" && record.gender != "female") record.gender.reset();
  record.industry = item_or_source_text(item, company, {"industry"}, kSubjectChars);
  record.name_type = json_text(item, {"nameType", "name_type"}, kNameTypeChars);
  if (record.name_type && !is_name_type(*record.name_type)) record.name_type.reset();
  record.nickname = item_or_source_text(item, person, {"nickname"}, kNickChars);
  record.recommend_enabled = recommend_enabled(item);
  // The submitted names are accepted as a later choice of key, so an item that only carries
  // `userNames` still shows its names.
  record.selected_names = qiming_string_list(item, {"selectedNames", "selected_names", "userNames", "user_names"},
                                             kSelectedEntries, kNameUnits);
  record.surname = json_text(item, {"surname"}, kSurnameChars);
  record.target_audience = item_or_source_text(item, product, {"targetAudience", "target_audience"}, kSubjectChars);
  record.updated_at = json_text(item, {"updatedAt", "updated_at"}, kRecordTimeChars);
  return record;
}

}  // namespace zuvo::tools
