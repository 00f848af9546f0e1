/*
 * Checks a liuyao cast handed over by the page and builds the body the service stores. The input
 * is read by read_arg, then goes through normalized_liuyao_save_input, and its result is what
 * liuyao_save_payload expects, because the payload step does not repeat those checks. The lines
 * are the common source: the binary patterns are compared with them, and the moving positions and
 * both stored line lists are derived from them.
 */
#include "divination/liuyao_save.h"

#include "divination/record_checks.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <utility>

namespace zuvo::divination {

namespace {

constexpr std::string_view kInvalidInput = "INVALID_LIUYAO_INPUT";
// This is below the 200,000 bytes that result_value accepts when reading a record, so a cast text
// that passes here also fits the limit on the way back.
constexpr std::size_t kMaxResultBytes = 65'536;

struct CoinText {
  std::string_view kind;
  std::string_view description;
  std::string_view coins;
};

// 背 counts the coins showing their back, 字 those showing their face.
constexpr CoinText kCoinTexts[] = {{"youngYin", "少阴", "1背2字"},
                                   {"youngYang", "少阳", "2背1字"},
                                   {"oldYin", "老阴", "0背3字"},
                                   {"oldYang", "老阳", "3背0字"}};

// Top line first: the base pattern writes each value, the changed pattern
// flips the moving lines.
std::string line_pattern(const std::vector<LiuyaoLineInput>& lines, bool changed) {
  std::string pattern;
  // Lines are stored bottom first, so walking backwards puts the bottom line in the last
  // character.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    // The inequality acts as an exclusive or: a moving line flips in the changed pattern and
    // others keep their value. Five "youngYang" lines above a bottom "oldYang" give "111111" as
    // base; for the changed pattern the bottom line is true != true, hence '0', giving "111110".
    const bool yang = (it->value == 1) != (changed && it->moving);
    pattern += yang ? '1' : '0';
  }
  return pattern;
}

Json mobile_lines(const std::vector<LiuyaoLineInput>& lines) {
  Json out = Json::array();
  for (const LiuyaoLineInput& line : lines) out.push_back(liuyao_mobile_line(line));
  return out;
}

}  // namespace

std::optional<std::string> LiuyaoNumbersArg::read_arg(const Json& value, LiuyaoNumbersArg& out) {
  constexpr std::string_view kExpected = "an array of length 3";
  if (!value.is_array()) return shell::mismatch(value, kExpected);
  if (value.size() > 3) return "invalid length " + std::to_string(value.size()) + ", expected fewer elements in array";
  if (value.size() < 3) return "invalid length " + std::to_string(value.size()) + ", expected " + std::string(kExpected);
  LiuyaoNumbersArg read;
  for (std::size_t i = 0; i < 3; ++i) {
    // Just the type is settled here. A 0 or 1000 passes as an argument and is turned down later by
    // normalized_liuyao_save_input.
    if (auto error = shell::ArgReader<std::uint16_t>::read(value[i], read.values[i])) return error;
  }
  out = read;
  return std::nullopt;
}

std::optional<std::string> LiuyaoSaveInput::read_arg(const Json& value, LiuyaoSaveInput& out) {
  LiuyaoSaveInput read;
  // The calls follow the member order of the struct, which is also the order of the array form, so
  // a new member needs the same place in both.
  auto error = shell::RecordArgs(value, "LiuyaoSaveInput")
                   .required("baseBinary", read.base_binary)
                   .required("baseName", read.base_name)
                   .required("baseNumber", read.base_number)
                   .required("categoryKey", read.category_key)
                   .required("categoryName", read.category_name)
                   .required("changedBinary", read.changed_binary)
                   .required("changedName", read.changed_name)
                   .required("changedNumber", read.changed_number)
                   .required("lines", read.lines)
                   .required("lowerName", read.lower_name)
                   .required("matter", read.matter)
                   .required("method", read.method)
                   .optional("numbers", read.numbers)
                   .required("qikeTime", read.qike_time)
                   .required("upperName", read.upper_name)
                   .required("userMessage", read.user_message)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

Result<LiuyaoSaveInput> normalized_liuyao_save_input(LiuyaoSaveInput in) {
  // Trimming precedes the checks, so the text that is measured is the text that is sent. The two
  // binary patterns are not in this list and have to match exactly as given.
  for (std::string* text : {&in.matter, &in.category_key, &in.category_name, &in.base_name, &in.changed_name,
                            &in.upper_name, &in.lower_name, &in.user_message}) {
    trim_in_place(*text);
  }
  auto time = service::normalized_liuyao_datetime(in.qike_time);
  if (!time) return std::move(time).take_error();
  in.qike_time = std::move(*time);

  // The line count is part of this test, so the loop and the pattern comparison below work on
  // exactly six lines. The numbers have their own error and are left to the end.
  const bool inputs_valid = in.method >= 1 && in.method <= 3 && is_liuyao_category(in.category_key) &&
                            valid_liuyao_text(in.matter, kMaxMatterChars, true) &&
                            valid_liuyao_text(in.category_name, 100, false) &&
                            valid_liuyao_text(in.base_name, 80, false) &&
                            valid_liuyao_text(in.changed_name, 80, false) &&
                            valid_liuyao_text(in.upper_name, 20, false) &&
                            valid_liuyao_text(in.lower_name, 20, false) &&
                            valid_liuyao_text(in.user_message, 50'000, true) && in.base_number >= 1 &&
                            in.base_number <= 64 && in.changed_number >= 1 && in.changed_number <= 64 &&
                            in.lines.size() == 6;
  if (!inputs_valid) return fail(std::string(kInvalidInput));

  for (LiuyaoLineInput& line : in.lines) {
    auto checked = normalized_liuyao_line(std::move(line));
    if (!checked) return std::move(checked).take_error();
    line = std::move(*checked);
  }
  // This has to follow the line loop: line_pattern relies on value and moving agreeing with the
  // kind. The given patterns are compared with ones built from the lines, so the two descriptions
  // of the cast cannot disagree in a saved body.
  if (in.base_binary != line_pattern(in.lines, false) || in.changed_binary != line_pattern(in.lines, true)) {
    return fail("INVALID_LIUYAO_HEXAGRAM");
  }
  // Number casting needs the numbers and the other methods must come without them. With method 1,
  // even three values in range fail.
  bool numbers_fit = in.method == 2 ? in.numbers.has_value() : !in.numbers.has_value();
  if (in.numbers) {
    for (std::uint16_t n : in.numbers->values) numbers_fit = numbers_fit && n >= 1 && n <= 999;
  }
  // For method 2, the values 1, 500, 999 pass, while a single 0 among them fails the set.
  if (!numbers_fit) return fail("INVALID_LIUYAO_NUMBERS");
  return in;
}

Json liuyao_mobile_line(const LiuyaoLineInput& line) {
  std::string_view description, coins;
  for (const CoinText& text : kCoinTexts) {
    // The table has the four kinds that normalized_liuyao_line lets through, so a checked line
    // finds its texts. An unknown kind would leave both empty rather than fail.
    if (text.kind == line.kind) {
      description = text.description;
      coins = text.coins;
    }
  }
  return Json{{"coinDescription", coins},
              {"description", description},
              {"isMoving", line.moving},
              {"type", line.kind},
              {"value", line.value}};
}

Result<Json> liuyao_save_payload(const LiuyaoSaveInput& in) {
  Json moving = Json::array();
  for (std::size_t i = 0; i < in.lines.size(); ++i) {
    // Positions count from 1 at the bottom line, so moving lines at indexes 0 and 3 are written as
    // 1 and 4.
    if (in.lines[i].moving) moving.push_back(i + 1);
  }
  // Built once and copied into both the result and the extra data. That gives public_liuyao_record
  // the same lines in its fallback place as in "result".
  const Json lines = mobile_lines(in.lines);
  const Json result{{"bianBinary", in.changed_binary},
                    {"bianHexagramName", in.changed_name},
                    {"bianHexagramNumber", in.changed_number},
                    {"binary", in.base_binary},
                    {"hexagramName", in.base_name},
                    {"hexagramNumber", in.base_number},
                    {"lowerGua", in.lower_name},
                    {"movingYao", std::move(moving)},
                    {"upperGua", in.upper_name},
                    {"yaos", lines}};
  std::string result_text;
  try {
    // The cast travels as JSON text inside the body, and result_value parses it again on reading.
    // A Json exception while writing becomes an error result instead of leaving the function.
    result_text = platform::sorted_json_text(result);
  } catch (const Json::exception&) {
    return fail("INVALID_LIUYAO_RESULT");
  }
  // The size is counted in bytes of the written text, so escapes and multi-byte characters count
  // in full. Exactly 65,536 is still accepted.
  if (result_text.size() > kMaxResultBytes) return fail("INVALID_LIUYAO_RESULT");

  auto number_text = [&](std::size_t i) {
    return in.numbers ? std::to_string(in.numbers->values[i]) : std::string();
  };
  const Json extra{{"category", in.category_key},
                   {"dateTime", in.qike_time},
                   {"heartNumber", ""},
                   {"matter", in.matter},
                   {"method", std::to_string(in.method)},
                   {"number1", number_text(0)},
                   {"number2", number_text(1)},
                   {"number3", number_text(2)},
                   {"schemaVersion", 1},
                   {"source", "zuvo-desktop"},
                   {"useTimeForYao", false},
                   {"yaoResults", lines}};
  return Json{{"categoryName", in.category_name},
              {"extraData", extra},
              {"matter", in.matter},
              {"method", in.method},
              {"qikeTime", in.qike_time},
              {"result", std::move(result_text)},
              {"userMessage", in.user_message}};
}

}  // namespace zuvo::divination
