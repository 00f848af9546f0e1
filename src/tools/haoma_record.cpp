/*
 * Checks phone numbers and an optional person for a save, builds the request body, and projects
 * server items into records. One rule, normalized_haoma_number, judges numbers in both directions:
 * a bad one fails a save, but is merely skipped when haoma_phone_list reads an item. A save goes
 * through read_arg, normalized_haoma_save_input and haoma_save_payload, and
 * haoma_record_from_input can make a record from the same input without a server item. The payload
 * and that record copy the input as it is, so normalization has to come first.
 */
#include "tools/haoma_record.h"

#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <algorithm>
#include <utility>

namespace zuvo::tools {

using service::json_field;
using service::json_i64;
using service::json_text;

namespace {

constexpr std::size_t kMinDigits = 7;
constexpr std::size_t kMaxDigits = 15;
// Bounds the whole trimmed text, marks included, so a number within the digit limits can still be
// too long.
constexpr std::size_t kMaxNumberUnits = 40;
constexpr std::size_t kMaxNumbers = 3;
constexpr std::size_t kChartChars = 32;
constexpr std::size_t kGenderChars = 16;
constexpr std::size_t kNameChars = 80;

bool is_number_mark(char c) {
  return c == ' ' || c == '(' || c == ')' || c == '+' || c == '-';
}

// A text of the service: a JSON list of texts, else the pieces between the
// commas it may be written with (ASCII, full-width, ideographic).
std::vector<std::string> phone_pieces(const std::string& text) {
  // Only a list made up entirely of texts is taken as JSON; an empty list gives no pieces. Any
  // other text, a mixed list included, goes on to the comma split.
  if (auto parsed = service::parse_service_json(text); parsed && parsed->is_array()) {
    const bool all_texts = std::all_of(parsed->begin(), parsed->end(), [](const Json& e) { return e.is_string(); });
    if (all_texts) return parsed->get<std::vector<std::string>>();
  }
  // The split below decodes code points, so the bytes must be valid UTF-8 first.
  if (!service::is_valid_utf8(text)) return {};
  // Starts with one piece so that back() exists before the first comma. Neighbouring commas leave
  // an empty piece, which the number rule later refuses for having no digits.
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    // next_code_point moves i past the character, so i - at is its length in bytes: 1 for an ASCII
    // digit, 3 for a full-width comma.
    const char32_t c = service::next_code_point(text, i);
    if (c == U',' || c == U'\uFF0C' || c == U'\u3001') {
      pieces.emplace_back();
    } else {
      pieces.back().append(text, at, i - at);
    }
  }
  return pieces;
}

}  // namespace

std::optional<std::string> HaomaSaveInput::read_arg(const Json& value, HaomaSaveInput& out) {
  HaomaSaveInput read;
  auto error = shell::RecordArgs(value, "HaomaSaveInput")
                   .optional("personInfo", read.person_info)
                   .required("phoneNumbers", read.phone_numbers)
                   .finish();
  // On an error the caller's object stays as it was, without a half-read person or list.
  if (!error) out = std::move(read);
  return error;
}

void to_json(Json& j, const DesktopHaomaRecord& record) {
  j = Json::object();
  // The two report values are left out when absent, while the other optional fields are written as
  // null, so their keys are present in every record.
  if (record.analysis_result) j["analysisResult"] = *record.analysis_result;
  if (record.answer_content) j["answerContent"] = *record.answer_content;
  j["baziId"] = record.bazi_id ? Json(*record.bazi_id) : Json(nullptr);
  j["baziInfo"] = text_or_null(record.bazi_info);
  j["birthTime"] = text_or_null(record.birth_time);
  j["createdAt"] = record.created_at;
  j["estimatedEndTime"] = text_or_null(record.estimated_end_time);
  j["gender"] = text_or_null(record.gender);
  j["id"] = record.id;
  j["nickname"] = text_or_null(record.nickname);
  j["phoneNumbers"] = record.phone_numbers;
  j["status"] = static_cast<int>(record.status);
  j["updatedAt"] = text_or_null(record.updated_at);
}

Result<std::string> normalized_haoma_number(std::string_view text) {
  if (!service::is_valid_utf8(text)) return fail(std::string(kInvalidHaomaNumber));
  const std::string_view number = service::trim_unicode_whitespace(text);
  std::size_t digits = 0;
  // Works on bytes: every byte of a multi-byte character fails both tests, so full-width digits
  // are refused. "+86 123-4567" passes with 9 digits in 12 units.
  for (const char c : number) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (!is_number_mark(c)) {
      return fail(std::string(kInvalidHaomaNumber));
    }
  }
  // Only ASCII is left, so bytes are UTF-16 units.
  if (digits < kMinDigits || digits > kMaxDigits || number.size() > kMaxNumberUnits) {
    return fail(std::string(kInvalidHaomaNumber));
  }
  return std::string(number);
}

Result<HaomaSaveInput> normalized_haoma_save_input(HaomaSaveInput input) {
  if (input.phone_numbers.empty() || input.phone_numbers.size() > kMaxNumbers) {
    return fail(std::string(kInvalidHaomaNumbers));
  }
  // Each number is replaced by its trimmed form before the search for duplicates, so " 1234567"
  // and "1234567" count as the same. Inner marks are part of the comparison: "123-4567" differs
  // from "1234567".
  for (std::string& number : input.phone_numbers) {
    auto cleaned = normalized_haoma_number(number);
    if (!cleaned) return std::move(cleaned).take_error();
    number = std::move(*cleaned);
  }
  for (std::size_t i = 1; i < input.phone_numbers.size(); ++i) {
    const auto end = input.phone_numbers.begin() + static_cast<std::ptrdiff_t>(i);
    // Searches only the numbers before position i; a result other than end is an earlier equal
    // one. With A, B, A the match is found at i = 2.
    if (std::find(input.phone_numbers.begin(), end, input.phone_numbers[i]) != end) {
      return fail(std::string(kInvalidHaomaNumbers));
    }
  }
  if (input.person_info) {
    auto person = normalized_chart_person(std::move(*input.person_info), kInvalidHaomaProfile);
    if (!person) return std::move(person).take_error();
    // Writes the cleaned fields back through the base type, since the check yields a plain chart
    // person; the optional itself stays filled.
    static_cast<ChartPersonInput&>(*input.person_info) = std::move(*person);
  }
  return input;
}

Json haoma_save_payload(const HaomaSaveInput& input) {
  Json body = Json::object();
  body["personInfo"] = input.person_info ? chart_person_payload(*input.person_info) : Json::object();
  body["phoneNumbers"] = input.phone_numbers;
  return body;
}

// Only the id and the fields of the input are set. Status stays 0, created_at stays empty and the
// report values are absent.
DesktopHaomaRecord haoma_record_from_input(std::int64_t id, const HaomaSaveInput& input) {
  DesktopHaomaRecord record;
  record.id = id;
  record.phone_numbers = input.phone_numbers;
  if (const auto& person = input.person_info) {
    record.bazi_id = person->bazi_id;
    record.bazi_info = person->bazi;
    record.birth_time = person->birth_time;
    record.gender = person->gender;
    record.nickname = person->nickname;
  }
  return record;
}

std::vector<std::string> haoma_phone_list(const Json& item) {
  const Json* value = json_field(item, {"phoneNumbers", "phone_numbers"});
  std::vector<std::string> pieces;
  if (value != nullptr && value->is_array()) {
    for (const Json& entry : *value) {
      // Entries that are not texts are skipped without rejecting the rest of the list.
      if (entry.is_string()) pieces.push_back(entry.get<std::string>());
    }
  } else if (value != nullptr && value->is_string()) {
    pieces = phone_pieces(value->get_ref<const std::string&>());
  }
  std::vector<std::string> numbers;
  for (const std::string& piece : pieces) {
    // The limit counts accepted numbers, not pieces: "12,1234567,x,7654321" yields two. Duplicates
    // are kept here, unlike in a save.
    if (numbers.size() == kMaxNumbers) break;
    if (auto number = normalized_haoma_number(piece)) numbers.push_back(std::move(*number));
  }
  return numbers;
}

std::optional<DesktopHaomaRecord> public_haoma_record(const Json& item, bool include_content) {
  const auto id = json_i64(item, {"id"});
  if (!id || *id < 1) return std::nullopt;
  DesktopHaomaRecord record;
  record.phone_numbers = haoma_phone_list(item);
  // A number is required for a record, so this is settled before the other fields are read.
  if (record.phone_numbers.empty()) return std::nullopt;
  record.id = *id;
  record.status = tool_record_status(item);

  // Looked up once and passed to the helpers below, which take both the item and this person as
  // sources.
  const std::optional<Json> person = tool_record_person(item);
  record.analysis_result = bounded_qiming_field(item, {"analysisResult", "analysis_result"}, include_content);
  record.answer_content =
      bounded_qiming_field(item, {"answerContent", "answer_content", "report", "result"}, include_content);
  record.bazi_id = tool_record_bazi_id(item, person);
  record.bazi_info = item_or_person_text(item, person, {"baziInfo", "bazi_info"}, {"bazi"}, kChartChars);
  record.birth_time =
      item_or_person_text(item, person, {"birthTime", "birth_time"}, {"birthTime", "birth_time"}, kRecordTimeChars);
  record.gender = item_or_person_text(item, person, {"gender"}, {"gender"}, kGenderChars);
  // Any other gender becomes absent and does not cost the record. An empty optional also differs
  // from both texts, and resetting it changes nothing.
  if (record.gender != "male" && record.gender != "female") record.gender.reset();
  record.nickname = item_or_person_text(item, person, {"nickname"}, {"nickname"}, kNameChars);
  record.created_at = json_text(item, {"createdAt", "created_at"}, kRecordTimeChars).value_or("");
  record.estimated_end_time = json_text(item, {"estimatedEndTime", "estimated_end_time"}, kRecordTimeChars);
  record.updated_at = json_text(item, {"updatedAt", "updated_at"}, kRecordTimeChars);
  return record;
}

}  // namespace zuvo::tools
