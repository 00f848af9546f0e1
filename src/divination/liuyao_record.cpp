/*
 * Reads a liuyao casting out of the service's varying JSON and writes it in the page's form. Lines
 * pass from public_liuyao_record through liuyao_lines_from_json and six_lines to
 * liuyao_line_from_json, which ends in normalized_liuyao_line, the same check the save applies to
 * its input. A failed step yields nothing to its caller. At the top that rejects the record for a
 * required field but leaves an optional member absent.
 */
#include "divination/liuyao_record.h"

#include "divination/record_checks.h"
#include "platform/json.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <limits>
#include <utility>

namespace zuvo::divination {

using service::json_field;
using service::json_i64;
using service::json_text;

namespace {

constexpr std::size_t kMaxLineKindChars = 20;
constexpr std::size_t kMaxCategoryKeyChars = 32;
constexpr std::size_t kMaxCategoryNameChars = 100;
constexpr std::size_t kMaxResultTextBytes = 200'000;
constexpr std::int64_t kMaxCastNumber = 999;

struct LineKind {
  std::string_view kind;
  std::uint8_t value;
  bool moving;
};

// The kind fixes both other members, so a line carries redundant data that normalized_liuyao_line
// can cross-check. Value is 1 for the two yang kinds, and moving is true for the two old ones.
constexpr LineKind kLineKinds[] = {
    {"youngYin", 0, false}, {"youngYang", 1, false}, {"oldYin", 0, true}, {"oldYang", 1, true}};

// The moving flag of a server line: a boolean, or an integer (non-zero is
// moving); anything else, or no key, fails the line.
std::optional<bool> moving_flag(const Json& line) {
  const Json* flag = json_field(line, {"moving", "isMoving", "is_moving"});
  if (flag == nullptr) return std::nullopt;
  if (flag->is_boolean()) return flag->get<bool>();
  // Unsigned has to be tested first, because is_number_integer is also true for unsigned numbers.
  // Values above the signed 64-bit maximum fail the line: 9223372036854775807 reads as moving,
  // 9223372036854775808 gives nothing.
  if (flag->is_number_unsigned()) {
    const auto u = flag->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return u != 0;
  }
  if (flag->is_number_integer()) return flag->get<std::int64_t>() != 0;
  return std::nullopt;
}

std::optional<std::vector<LiuyaoLineInput>> six_lines(const Json& list) {
  if (list.size() != 6) return std::nullopt;
  std::vector<LiuyaoLineInput> lines;
  lines.reserve(6);
  for (const Json& element : list) {
    auto line = liuyao_line_from_json(element);
    // One unreadable line discards the whole cast, so callers get six checked lines or none and
    // positions never shift.
    if (!line) return std::nullopt;
    lines.push_back(std::move(*line));
  }
  return lines;
}

// The cast the service keeps in "result": an object, or JSON written into a
// text of at most 200,000 bytes.
std::optional<Json> result_value(const Json& item) {
  if (!item.is_object()) return std::nullopt;
  auto it = item.find("result");
  if (it == item.end()) return std::nullopt;
  if (it->is_object()) return *it;
  if (!it->is_string()) return std::nullopt;
  const auto& text = it->get_ref<const std::string&>();
  // The size is checked before parsing, which bounds the work a large text can cause. The parsed
  // value need not be an object here, since liuyao_lines_from_json makes that check.
  if (text.size() > kMaxResultTextBytes) return std::nullopt;
  platform::JsonReadOptions options;
  options.max_depth = kRecordJsonDepth;
  options.reject_duplicate_keys = true;
  return platform::parse_json(text, options);
}

}  // namespace

std::optional<std::string> LiuyaoLineInput::read_arg(const Json& value, LiuyaoLineInput& out) {
  // Reading goes into a local, so out keeps its former value when an argument is wrong.
  LiuyaoLineInput read;
  auto error = shell::RecordArgs(value, "LiuyaoLineInput")
                   .required("kind", read.kind)
                   .required("moving", read.moving)
                   .required("value", read.value)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

void to_json(Json& j, const LiuyaoLineInput& line) {
  j = Json{{"kind", line.kind}, {"moving", line.moving}, {"value", line.value}};
}

Result<LiuyaoLineInput> normalized_liuyao_line(LiuyaoLineInput line) {
  line.kind = std::string(service::trim_unicode_whitespace(line.kind));
  for (const LineKind& k : kLineKinds) {
    if (line.kind == k.kind) {
      // A known kind with the wrong value or flag leaves the loop and ends in the error below, as
      // an unknown kind does. For example, "oldYin" with value 0 and moving true is returned, but
      // with value 1 it fails.
      if (line.value != k.value || line.moving != k.moving) break;
      return line;
    }
  }
  return fail(std::string(kInvalidLiuyaoLines));
}

void to_json(Json& j, const DesktopLiuyaoRecord& r) {
  // Apart from answerContent, absent members are still written, as null, so the page finds the
  // same keys in each record.
  j = Json::object();
  if (r.answer_content) j["answerContent"] = *r.answer_content;
  j["categoryKey"] = json_or_null(r.category_key);
  j["categoryName"] = r.category_name;
  j["createdAt"] = json_or_null(r.created_at);
  j["estimatedEndTime"] = json_or_null(r.estimated_end_time);
  j["id"] = r.id;
  j["lines"] = json_or_null(r.lines);
  j["matter"] = r.matter;
  j["method"] = r.method;
  j["numbers"] = json_or_null(r.numbers);
  j["qikeTime"] = r.qike_time;
  j["status"] = r.status;
  j["updatedAt"] = json_or_null(r.updated_at);
}

std::optional<LiuyaoLineInput> liuyao_line_from_json(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  auto kind = json_text(value, {"kind", "type"}, kMaxLineKindChars);
  if (!kind) return std::nullopt;
  auto moving = moving_flag(value);
  if (!moving) return std::nullopt;
  // The range 0 to 255 makes the narrowing to eight bits below lossless. Without it 256 would wrap
  // to 0 and could pass as a yin line. The kind check then narrows the value to 0 or 1.
  auto number = ranged_i64(value, {"value"}, 0, 255);
  if (!number) return std::nullopt;
  auto line = normalized_liuyao_line(LiuyaoLineInput{std::move(*kind), *moving, static_cast<std::uint8_t>(*number)});
  if (!line) return std::nullopt;
  return std::move(*line);
}

std::optional<std::vector<LiuyaoLineInput>> liuyao_lines_from_json(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const Json* list = json_field(value, {"yaos", "yaoResults", "yao_results", "lines"});
  // Once an array is found here it decides the outcome: with five entries the result is nothing,
  // even if "cast" holds six good lines. A value that is not an array does not decide, and the
  // search goes on to "cast".
  if (list != nullptr && list->is_array()) return six_lines(*list);
  const Json* cast = json_field(value, {"cast"});
  if (cast == nullptr || !cast->is_object()) return std::nullopt;
  const Json* cast_lines = json_field(*cast, {"lines"});
  if (cast_lines == nullptr || !cast_lines->is_array()) return std::nullopt;
  return six_lines(*cast_lines);
}

std::optional<LiuyaoNumbers> liuyao_numbers_from_json(const Json& value) {
  LiuyaoNumbers numbers{};
  const std::string_view keys[] = {"number1", "number2", "number3"};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    auto number = ranged_i64(value, {keys[i]}, 1, kMaxCastNumber);
    // The three numbers stand or fall together, so a caller never sees a partly filled array. The
    // upper bound of 999 also fits the 16-bit elements.
    if (!number) return std::nullopt;
    numbers[i] = static_cast<std::uint16_t>(*number);
  }
  return numbers;
}

std::optional<DesktopLiuyaoRecord> public_liuyao_record(const Json& item, bool include_content) {
  DesktopLiuyaoRecord record;
  auto id = ranged_i64(item, {"id"}, 1, std::numeric_limits<std::int64_t>::max());
  auto method = ranged_i64(item, {"method"}, 1, 3);
  auto status = ranged_i64(item, {"status"}, -2, 3);
  auto matter = json_text(item, {"matter"}, kMaxMatterChars);
  auto qike_time = json_text(item, {"qikeTime", "qike_time"}, kMaxRecordTimeChars);
  // These five fields are the ones that can reject the item. Everything read further down is
  // optional and leaves its member absent or empty when it cannot be used.
  if (!id || !method || !status || !matter || !qike_time) return std::nullopt;
  record.id = *id;
  record.method = static_cast<std::uint8_t>(*method);
  // Archived after completion reads as done.
  record.status = static_cast<std::int8_t>(*status == 3 ? 2 : *status);
  record.matter = std::move(*matter);
  record.qike_time = std::move(*qike_time);

  const Json* extra = json_field(item, {"extraData", "extra_data"});
  // The cast in "result" takes precedence. The extra data is consulted when "result" is missing,
  // unreadable or without six valid lines, so a damaged result does not hide lines stored in the
  // other place.
  if (auto result = result_value(item)) record.lines = liuyao_lines_from_json(*result);
  if (!record.lines && extra != nullptr) record.lines = liuyao_lines_from_json(*extra);
  if (extra != nullptr) {
    auto category = json_text(*extra, {"category", "categoryKey"}, kMaxCategoryKeyChars);
    // A category text outside the known set leaves the key absent, which the page receives as
    // null, and does not reject the record.
    if (category && is_liuyao_category(*category)) record.category_key = std::move(category);
    record.numbers = liuyao_numbers_from_json(*extra);
  }
  record.answer_content = bounded_liuyao_answer(item, include_content);
  record.category_name = json_text(item, {"categoryName", "category_name"}, kMaxCategoryNameChars).value_or("");
  read_record_times(item, record);
  return record;
}

}  // namespace zuvo::divination
