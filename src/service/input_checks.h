// Checks of the texts, dates, charts and coordinates that commands receive
// from the page or read from the service. Pure functions, safe from any
// thread. Texts are UTF-8; a check that looks at characters refuses text that
// is not valid UTF-8. Lengths: characters are Unicode scalar values
// (code_point_count in json_readers.h), bytes are UTF-8 bytes.
//
// Trimming is trim_unicode_whitespace (json_readers.h): the White_Space
// characters at both ends, nowhere else.
//
// A command maps a refusal to its own error code, except
// normalized_prediction_date, which answers the prediction notes' code and
// which other callers only test for success.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zuvo::service {

// The ten heavenly stems and twelve earthly branches, in order.
inline constexpr std::string_view kHeavenlyStems = "甲乙丙丁戊己庚辛壬癸";
inline constexpr std::string_view kEarthlyBranches = "子丑寅卯辰巳午未申酉戌亥";

bool is_heavenly_stem(char32_t c);
bool is_earthly_branch(char32_t c);

// Exactly two characters, a stem then a branch; any stem with any branch
// (甲丑 passes). Not trimmed.
bool is_stem_branch_pair(std::string_view text);

// A chart text: empty (no chart), or exactly eight characters alternating
// stem and branch, stem first. Not trimmed: strip_whitespace first where
// spaced input is accepted.
bool valid_bazi(std::string_view text);

// A real Gregorian date: month 1-12, day within the month, February 29 in
// leap years (every year, 0 and negative ones included). No year range.
bool valid_calendar_date(std::int32_t year, std::uint8_t month, std::uint8_t day);

// U+0000-U+001F or U+007F-U+009F anywhere (invalid UTF-8 counts as one).
bool contains_control_character(std::string_view text);
// The same with TAB and LF allowed: the rule of multi-line texts (CR refused).
bool contains_control_character_except_tab_lf(std::string_view text);

// The text without any White_Space character, wherever it stands (U+200B
// and U+FEFF are not white space and stay).
std::string strip_whitespace(std::string_view text);

// Every byte an ASCII letter or digit or one of + - / _ (empty passes;
// callers check lengths).
bool valid_timezone_chars(std::string_view text);
// Every byte an ASCII letter or digit, _ or - (empty passes; callers check
// lengths). Such a text is safe as one URL path segment.
bool valid_identifier_chars(std::string_view text);

inline constexpr std::string_view kInvalidPredictionNoteDate = "INVALID_PREDICTION_NOTE_DATE";

// A date key: the trimmed text, exactly YYYY-MM-DD in ASCII digits, year
// 1900 to 2200, a real date. Answers the trimmed text unchanged, or
// "INVALID_PREDICTION_NOTE_DATE".
Result<std::string> normalized_prediction_date(std::string_view text);

// A latitude or longitude as the service sends it: a JSON number, or a text
// holding one.
struct BaziCoordinateData {
  std::variant<double, std::string> value;

  // A number (taken first) or a text; nothing for any other JSON type, null
  // included: the caller decides whether null means "no coordinate" and
  // whether anything else fails its whole decoding.
  static std::optional<BaziCoordinateData> from_json(const Json& value);

  // The number, or the trimmed text read as a decimal number; only finite
  // values (inf, nan, 1e999 and unreadable text give nothing).
  std::optional<double> finite_value() &&;
};

// A record identifier of the service: 1 to 255 bytes of ASCII letters, digits,
// _ and -. Not trimmed. Such a text is safe as one URL path segment.
bool valid_record_id(std::string_view text);

inline constexpr std::string_view kInvalidLiuyaoQikeTime = "INVALID_LIUYAO_QIKE_TIME";

// A record time (divination castings, tool records): the trimmed text,
// exactly YYYY-MM-DDTHH:MM:SS.mmmZ naming a real date and time with year 1800
// to 2300. Answers the trimmed text unchanged, or "INVALID_LIUYAO_QIKE_TIME".
Result<std::string> normalized_liuyao_datetime(std::string_view text);

// The same as contains_control_character with TAB, LF and CR allowed: the
// rule of free texts the user writes over several lines (questions, dreams).
bool contains_control_character_except_line_breaks(std::string_view text);

}  // namespace zuvo::service
