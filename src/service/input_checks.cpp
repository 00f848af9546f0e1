/*
 * Checks and normalises text and numbers before they are used in requests or records. Most
 * functions give a plain verdict; the two date functions return the trimmed text or a fixed error
 * code, and coordinates go through a holder that is first read from JSON and then consumed to get
 * a number. The text walks share one pattern, in which next_code_point moves the index forward
 * itself, so their loops have no increment. Nothing is stored between calls.
 */
#include "service/input_checks.h"

#include "service/json_readers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zuvo::service {

namespace {

bool contains_code_point(std::string_view set, char32_t c) {
  for (std::size_t i = 0; i < set.size();) {
    if (next_code_point(set, i) == c) return true;
  }
  return false;
}

// Written as ranges because std::isalnum depends on the locale and is undefined for negative char
// values. Bytes of non-ASCII characters match no range and are refused.
bool ascii_alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The code points of valid UTF-8 text, or nothing.
std::optional<std::vector<char32_t>> code_points(std::string_view text) {
  if (!is_valid_utf8(text)) return std::nullopt;
  std::vector<char32_t> out;
  // A code point takes at least one byte, so the byte count is always enough room.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) out.push_back(next_code_point(text, i));
  return out;
}

// Alternating stem and branch, stem first, over exactly `count` characters.
bool alternating_stems_and_branches(std::string_view text, std::size_t count) {
  // Stems and branches are three bytes each: a cheap size test first.
  if (text.size() != count * 3) return false;
  auto chars = code_points(text);
  // The byte test alone does not fix the number of characters: six ASCII letters also fill the 6
  // bytes expected for count 2. Counting again also keeps the indexing below in range.
  if (!chars || chars->size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t c = (*chars)[i];
    if (i % 2 == 0 ? !is_heavenly_stem(c) : !is_earthly_branch(c)) return false;
  }
  return true;
}

// Invalid UTF-8 counts as containing a control character, so callers refuse it without a check of
// their own.
bool has_control(std::string_view text, bool allow_tab_lf) {
  if (!is_valid_utf8(text)) return true;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = next_code_point(text, i);
    if (allow_tab_lf && (c == U'\t' || c == U'\n')) continue;
    if (is_unicode_control(c)) return true;
  }
  return false;
}

// Both positions must exist and hold ASCII digits, which callers establish first; "26" gives 2 *
// 10 + 6 = 26.
int two_digits(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

bool is_heavenly_stem(char32_t c) {
  return contains_code_point(kHeavenlyStems, c);
}

bool is_earthly_branch(char32_t c) {
  return contains_code_point(kEarthlyBranches, c);
}

bool is_stem_branch_pair(std::string_view text) {
  return alternating_stems_and_branches(text, 2);
}

bool valid_bazi(std::string_view text) {
  // Empty text passes as "not given"; otherwise eight characters, 24 bytes, are required.
  return text.empty() || alternating_stems_and_branches(text, 8);
}

bool valid_calendar_date(std::int32_t year, std::uint8_t month, std::uint8_t day) {
  // The month is tested before it indexes the table, keeping month - 1 within 0 to 11.
  if (month < 1 || month > 12 || day < 1) return false;
  // Centuries are leap years only when divisible by 400, so 2000 has a 29 February and 1900 does
  // not.
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  constexpr std::uint8_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= days;
}

bool contains_control_character(std::string_view text) {
  return has_control(text, false);
}

bool contains_control_character_except_tab_lf(std::string_view text) {
  return has_control(text, true);
}

std::string strip_whitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    // Copies the original bytes from start to i, so kept characters are not re-encoded. Inner
    // spaces go as well: "a b" becomes "ab".
    if (!is_unicode_white_space(next_code_point(text, i))) out.append(text.substr(start, i - start));
  }
  return out;
}

bool valid_timezone_chars(std::string_view text) {
  // all_of is true for empty text, so a caller that needs a value must test for that itself, as
  // valid_record_id does for the similar check below.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return ascii_alnum(c) || c == '+' || c == '-' || c == '/' || c == '_'; });
}

bool valid_identifier_chars(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return ascii_alnum(c) || c == '_' || c == '-'; });
}

Result<std::string> normalized_prediction_date(std::string_view text) {
  const std::string_view date = trim_unicode_whitespace(text);
  const auto refused = [] { return fail(std::string(kInvalidPredictionNoteDate)); };
  // The length test must come first, since the indexing here and the digit reads below rely on
  // exactly ten bytes.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return refused();
  for (std::size_t i = 0; i < date.size(); ++i) {
    if (i != 4 && i != 7 && (date[i] < '0' || date[i] > '9')) return refused();
  }
  const int year = two_digits(date, 0) * 100 + two_digits(date, 2);
  if (year < 1900 || year > 2200) return refused();
  // Two digits give at most 99, so the narrowing casts lose nothing; a month or day of 00 is
  // refused by the callee.
  if (!valid_calendar_date(year, static_cast<std::uint8_t>(two_digits(date, 5)),
                           static_cast<std::uint8_t>(two_digits(date, 8)))) {
    return refused();
  }
  return std::string(date);
}

std::optional<BaziCoordinateData> BaziCoordinateData::from_json(const Json& value) {
  // Unsigned comes first because is_number_integer is also true for unsigned values, and those
  // above the int64 maximum would not survive the signed read.
  if (value.is_number_unsigned()) return BaziCoordinateData{static_cast<double>(value.get<std::uint64_t>())};
  if (value.is_number_integer()) return BaziCoordinateData{static_cast<double>(value.get<std::int64_t>())};
  if (value.is_number_float()) return BaziCoordinateData{value.get<double>()};
  // Text is kept as it came; whether it is a number is only settled in finite_value.
  if (value.is_string()) return BaziCoordinateData{value.get<std::string>()};
  return std::nullopt;
}

std::optional<double> BaziCoordinateData::finite_value() && {
  std::optional<double> number;
  if (const double* d = std::get_if<double>(&value)) {
    number = *d;
  } else {
    // The string is moved into a local because the trimmed view points into it and must stay valid
    // during parsing.
    std::string text = std::get<std::string>(std::move(value));
    number = parse_decimal_f64(trim_unicode_whitespace(text));
  }
  // Text that does not parse, NaN and infinities all give nothing.
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

bool valid_record_id(std::string_view text) {
  constexpr std::size_t kMaxRecordIdBytes = 255;
  return !text.empty() && text.size() <= kMaxRecordIdBytes && valid_identifier_chars(text);
}

Result<std::string> normalized_liuyao_datetime(std::string_view text) {
  const std::string_view time = trim_unicode_whitespace(text);
  // Must precede the year arithmetic, which reads the first four characters as digits without
  // checking them.
  if (!valid_utc_timestamp(time)) return fail(std::string(kInvalidLiuyaoQikeTime));
  const int year = two_digits(time, 0) * 100 + two_digits(time, 2);
  if (year < 1800 || year > 2300) return fail(std::string(kInvalidLiuyaoQikeTime));
  return std::string(time);
}

bool contains_control_character_except_line_breaks(std::string_view text) {
  if (!is_valid_utf8(text)) return true;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = next_code_point(text, i);
    // Unlike has_control with its flag set, this also lets a carriage return through, so text with
    // CR LF line ends passes.
    if (c != U'\t' && c != U'\n' && c != U'\r' && is_unicode_control(c)) return true;
  }
  return false;
}

}  // namespace zuvo::service
