/*
 * Cleans and checks the input of the tool records before it is saved, and reads bounded values out
 * of server items. A save passes through three stages: a `read_arg` fills a record from JSON, a
 * `normalized_` function cleans and checks it, and a payload function or `to_json` writes it out.
 * The readers look only at keys and types, so ranges and text rules hold only after the second
 * stage. Refusals there carry a code chosen by the caller or fixed for the record, while the
 * readers of server items drop what does not fit and report no error. The functions share no
 * state; records are taken by value and handed back, so a refusal never shows the caller a partly
 * cleaned one.
 */
#include "tools/tool_checks.h"

#include "service/input_checks.h"
#include "shell/record_args.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zuvo::tools {

using service::trim_unicode_whitespace;

namespace {

constexpr std::size_t kMaxNicknameUnits = 80;
constexpr std::size_t kMaxMessageUnits = 200;
constexpr std::size_t kDecadeCount = 10;
constexpr std::int32_t kFirstYear = 1800;
// Both limits are inclusive. They also keep later year arithmetic small: once a year has passed,
// adding 1 or subtracting two years cannot overflow 32 bits.
constexpr std::int32_t kLastYear = 2300;
// Bounds the lists the page sends, in `normalized_qiming_list`; lists read from server items take
// their limit from the caller instead.
constexpr std::size_t kMaxListEntries = 5;

// Both ends belong to the range, so a nickname of 80 units passes and one of 81 does not.
bool within(std::size_t n, std::size_t min, std::size_t max) {
  return n >= min && n <= max;
}

bool year_in_range(std::int32_t year) {
  return year >= kFirstYear && year <= kLastYear;
}

// One piece of a status list: an optional sign and decimal digits fitting a
// signed 8-bit integer.
std::optional<std::int8_t> status_piece(std::string_view piece) {
  const auto value = service::parse_decimal_i64(piece);
  // The range is checked before the cast, because narrowing would wrap: 300 would otherwise turn
  // into 44.
  if (!value || *value < -128 || *value > 127) return std::nullopt;
  return static_cast<std::int8_t>(*value);
}

// The rules every archive person shares: the nickname trimmed and the chart
// stripped in place; false when one of them fails.
bool cleaned_person_core(std::string& nickname, std::string& bazi, std::string_view gender,
                         std::string_view birth_time, const std::optional<std::int64_t>& bazi_id) {
  // The code is left empty because the caller sees only true or false and picks its own code. The
  // chart must be UTF-8 before white space is stripped from it.
  auto name = normalized_qiming_text(nickname, 1, kMaxNicknameUnits, "");
  if (!name || !service::is_valid_utf8(bazi)) return false;
  // From here on the arguments are changed even if a later rule fails. Callers therefore pass
  // fields of their own copy and discard it on false.
  nickname = std::move(*name);
  bazi = service::strip_whitespace(bazi);
  // The chart is checked after stripping, since `valid_qiming_bazi` does not accept spaced text.
  // Gender and birth time are compared as they stand, so "Male" or " male" is refused.
  return valid_qiming_bazi(bazi) && (gender == "male" || gender == "female") &&
         service::valid_utc_timestamp(birth_time) && (!bazi_id || *bazi_id >= 1);
}

// Checks one decade by itself; that it follows the one before is left to
// `valid_taohua_dayun_list`. The index matters only because the first decade may have an empty
// pillar.
bool valid_decade(const TaohuaDayunInput& d, std::size_t index) {
  // This has to come first: with both years in range and in order, the differences below are small
  // and never negative, so the cast to `size_t` is sound.
  if (!year_in_range(d.start_year) || !year_in_range(d.end_year) || d.end_year < d.start_year) return false;
  // `year` must repeat the start year. A decade spans at most ten years, as in 1990 to 1999
  // (difference 9), but may be shorter.
  if (d.year != d.start_year || d.age < 1 || d.age > 120 || d.end_year - d.start_year > 9) return false;
  if (!valid_taohua_gan_zhi(d.gan_zhi, index == 0)) return false;
  // One entry for each year with both ends counted: 1990 to 1999 needs 10 entries, 1990 to 1992
  // needs 3.
  if (d.liu_nian_list.size() != static_cast<std::size_t>(d.end_year - d.start_year + 1)) return false;
  for (std::size_t j = 0; j < d.liu_nian_list.size(); ++j) {
    const TaohuaLiuNianInput& y = d.liu_nian_list[j];
    // Entries must be in year order without gaps: in a decade starting in 1990, entry 3 must be
    // 1993. Together with the size check this also rules out repeated years.
    if (y.year != d.start_year + static_cast<std::int32_t>(j)) return false;
    if (!valid_taohua_gan_zhi(y.gan_zhi, false) || !valid_taohua_gan_zhi(y.xiao_yun, false)) return false;
  }
  return true;
}

}  // namespace

std::size_t utf16_unit_count(std::string_view text) {
  // Counted on the bytes, so text that is not UTF-8 cannot mislead it: every
  // lead byte is one unit, a four-byte lead (above U+FFFF) two.
  std::size_t units = 0;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    // Continuation bytes add nothing because their lead byte has already been counted. The bytes
    // C3 A9 give 1 unit, and F0 9F 98 80 give 2, the length of a surrogate pair.
    if ((byte & 0xC0) == 0x80) continue;
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

Result<std::string> normalized_qiming_text(std::string_view text, std::size_t min_units, std::size_t max_units,
                                           std::string_view code) {
  // Encoding is checked before trimming, which works on whole characters. Length is then measured
  // on the trimmed text, so surrounding spaces never use up the limit.
  if (!service::is_valid_utf8(text)) return fail(std::string(code));
  const std::string_view trimmed = trim_unicode_whitespace(text);
  if (!within(utf16_unit_count(trimmed), min_units, max_units)) return fail(std::string(code));
  if (service::contains_control_character(trimmed)) return fail(std::string(code));
  return std::string(trimmed);
}

Result<std::optional<std::string>> normalized_optional_qiming_text(const std::optional<std::string>& text,
                                                                   std::size_t max_units, std::string_view code) {
  // Text that is not UTF-8 does not count as blank. It goes on to the text rule and is refused
  // there with the code, rather than being silently taken as absent.
  if (!text || (service::is_valid_utf8(*text) && trim_unicode_whitespace(*text).empty())) {
    return std::optional<std::string>{};
  }
  auto cleaned = normalized_qiming_text(*text, 1, max_units, code);
  if (!cleaned) return std::move(cleaned).take_error();
  return std::optional<std::string>(std::move(*cleaned));
}

Result<std::string> normalized_multiline_text(std::string_view text, std::size_t min_units, std::size_t max_units,
                                              std::string_view code) {
  if (!service::is_valid_utf8(text)) return fail(std::string(code));
  const std::string_view trimmed = trim_unicode_whitespace(text);
  if (!within(utf16_unit_count(trimmed), min_units, max_units)) return fail(std::string(code));
  // The only difference from `normalized_qiming_text`: line breaks inside the text survive, while
  // those at its ends have already been trimmed away.
  if (service::contains_control_character_except_line_breaks(trimmed)) return fail(std::string(code));
  return std::string(trimmed);
}

Result<std::optional<std::string>> normalized_optional_multiline_text(const std::optional<std::string>& text,
                                                                      std::size_t max_units, std::string_view code) {
  if (!text || (service::is_valid_utf8(*text) && trim_unicode_whitespace(*text).empty())) {
    return std::optional<std::string>{};
  }
  auto cleaned = normalized_multiline_text(*text, 1, max_units, code);
  if (!cleaned) return std::move(cleaned).take_error();
  return std::optional<std::string>(std::move(*cleaned));
}

Result<std::optional<std::string>> normalized_optional_taohua_message(const std::optional<std::string>& message) {
  // The limit counts units after trimming, so 100 characters above U+FFFF already fill the 200.
  return normalized_optional_multiline_text(message, kMaxMessageUnits, kInvalidTaohuaMessage);
}

bool valid_qiming_bazi(std::string_view text) {
  // The empty text is refused here, whatever the shared chart rule answers for it.
  return !text.empty() && service::valid_bazi(text);
}

bool valid_taohua_gan_zhi(std::string_view text, bool allow_empty) {
  // In this code only the pillar of the first decade is checked with `allow_empty` true; year
  // pillars and the life palace must be filled.
  if (text.empty()) return allow_empty;
  return service::is_stem_branch_pair(text);
}

Result<std::optional<std::string>> normalized_status_list(const std::optional<std::string>& text,
                                                          std::string_view code) {
  // -1 and 2 are the lowest and highest status allowed, both inclusive.
  return normalized_status_list(text, code, -1, 2);
}

Result<std::optional<std::string>> normalized_status_list(const std::optional<std::string>& text,
                                                          std::string_view code, std::int8_t lowest,
                                                          std::int8_t highest) {
  if (!text) return std::optional<std::string>{};
  if (!service::is_valid_utf8(*text)) return fail(std::string(code));
  const std::string_view list = trim_unicode_whitespace(*text);
  if (list.empty()) return std::optional<std::string>{};

  // Distinct codes of the range: never more than the range holds.
  std::array<std::int8_t, 256> values{};
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    // Without a further comma the piece runs to the end of the list. For "1," the second start is
    // 2, equal to the size, where `substr` is still valid and gives an empty piece.
    const std::string_view piece =
        trim_unicode_whitespace(list.substr(start, comma == std::string_view::npos ? list.npos : comma - start));
    const auto value = status_piece(piece);
    if (!value || *value < lowest || *value > highest) return fail(std::string(code));
    // Only the filled front is searched. The unused slots hold 0, so searching the whole array
    // would take a first status 0 for a repeat. Values are compared, not spellings, so "1,01"
    // counts as a repeat.
    if (std::find(values.begin(), values.begin() + count, *value) != values.begin() + count) {
      return fail(std::string(code));
    }
    values[count++] = *value;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    // `std::to_string` widens the 8-bit value to `int` and gives its digits; appending the value
    // directly would add a single character. The order of the input is kept, not sorted.
    out += std::to_string(values[i]);
  }
  return std::optional<std::string>(std::move(out));
}

Result<std::optional<std::string>> normalized_hehun_status(const std::optional<std::string>& text) {
  return normalized_status_list(text, kInvalidHehunStatus);
}

Result<std::optional<std::string>> normalized_kline_status(const std::optional<std::string>& text) {
  return normalized_status_list(text, kInvalidKlineStatus);
}

Result<std::optional<std::string>> normalized_hehuo_status(const std::optional<std::string>& text) {
  return normalized_status_list(text, kInvalidHehuoStatus);
}

std::optional<Json> bounded_qiming_field(const Json& item, service::Aliases keys, bool include) {
  // Without `include` the function leaves before the value is looked up or written out, so
  // skipping large reports costs nothing.
  if (!include || !item.is_object()) return std::nullopt;
  const Json* value = service::json_field(item, keys);
  // The size is checked before the copy, so an oversized value is never duplicated here.
  if (value == nullptr || value->is_null() || !within_field_bound(*value)) return std::nullopt;
  return *value;
}

bool within_field_bound(const Json& value) {
  // A text alone already takes more than its bytes; no need to write it out.
  if (value.is_string() && value.get_ref<const std::string&>().size() > kBoundedFieldBytes) return false;
  std::size_t bytes = 0;
  try {
    // `dump` throws when a string inside the value is not valid UTF-8; the catch turns that into a
    // plain no.
    bytes = value.dump().size();
  } catch (const Json::exception&) {
    return false;
  }
  return within(bytes, 1, kBoundedFieldBytes);
}

std::vector<std::string> qiming_string_list(const Json& item, service::Aliases keys, std::size_t max_entries,
                                            std::size_t max_units) {
  const Json* value = service::json_field(item, keys);
  if (value == nullptr) return {};
  const std::optional<Json> parsed = value->is_string() ? service::parsed_jsonish(*value) : std::nullopt;
  // `list` refers either to `parsed` or to the server value without copying, so `parsed` must live
  // as long as the loop. Text that does not parse leaves `list` on the string itself, which is not
  // an array and gives an empty result.
  const Json& list = parsed ? *parsed : *value;
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const Json& entry : list) {
    // The limit counts accepted texts, not elements looked at: with a limit of 2, the array [1,
    // "a", "", "b", "c"] gives "a" and "b".
    if (out.size() == max_entries) break;
    if (!entry.is_string()) continue;
    if (auto text = normalized_qiming_text(entry.get_ref<const std::string&>(), 1, max_units, "")) {
      out.push_back(std::move(*text));
    }
  }
  return out;
}

std::vector<std::string> qiming_string_list(const Json& item, std::initializer_list<std::string_view> keys,
                                            std::size_t max_entries, std::size_t max_units) {
  // The alias view points into the caller's initializer list, which outlives this call; the result
  // holds its own strings.
  return qiming_string_list(item, service::Aliases(keys.begin(), keys.size()), max_entries, max_units);
}

bool qiming_bool(const Json& item, std::string_view camel, std::string_view snake) {
  const Json* value = service::json_field(item, {camel, snake});
  if (value == nullptr) return false;
  if (value->is_boolean()) return value->get<bool>();
  // Unsigned numbers are handled first because `is_number_integer` is true for them as well. Above
  // the signed maximum the answer is false, not a wrapped value: 9223372036854775807 is true,
  // 9223372036854775808 is false.
  if (value->is_number_unsigned()) {
    const auto n = value->get<std::uint64_t>();
    return n != 0 && n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  }
  if (value->is_number_integer()) return value->get<std::int64_t>() != 0;
  return false;
}

Result<std::vector<std::string>> normalized_qiming_list(const std::vector<std::string>& entries, std::size_t max_units,
                                                        std::string_view code) {
  if (entries.size() > kMaxListEntries) return fail(std::string(code));
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (const std::string& entry : entries) {
    auto text = normalized_qiming_text(entry, 1, max_units, code);
    if (!text) return std::move(text).take_error();
    // The comparison uses cleaned texts, so "a" and " a " count as the same entry. One bad or
    // repeated entry refuses the whole list, unlike `qiming_string_list`, which skips bad ones.
    if (std::find(out.begin(), out.end(), *text) != out.end()) return fail(std::string(code));
    out.push_back(std::move(*text));
  }
  return out;
}

std::optional<Json> bounded_qiming_field(const Json& item, std::initializer_list<std::string_view> keys, bool include) {
  return bounded_qiming_field(item, service::Aliases(keys.begin(), keys.size()), include);
}

std::optional<std::string> TaohuaLiuNianInput::read_arg(const Json& value, TaohuaLiuNianInput& out) {
  TaohuaLiuNianInput read;
  auto error = shell::RecordArgs(value, "TaohuaLiuNianInput")
                   .required("ganZhi", read.gan_zhi)
                   .required("xiaoYun", read.xiao_yun)
                   .required("year", read.year)
                   .finish();
  // An empty `error` means success. Only then is `out` written, so a failed read leaves the
  // caller's value as it was; the other readers below work the same way.
  if (!error) out = std::move(read);
  return error;
}

std::optional<std::string> TaohuaDayunInput::read_arg(const Json& value, TaohuaDayunInput& out) {
  TaohuaDayunInput read;
  auto error = shell::RecordArgs(value, "TaohuaDayunInput")
                   .required("age", read.age)
                   .required("endYear", read.end_year)
                   .required("ganZhi", read.gan_zhi)
                   .required("liuNianList", read.liu_nian_list)
                   .required("startYear", read.start_year)
                   .required("year", read.year)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

void to_json(Json& j, const TaohuaLiuNianInput& year) {
  j = Json::object();
  j["ganZhi"] = year.gan_zhi;
  j["xiaoYun"] = year.xiao_yun;
  j["year"] = year.year;
}

void to_json(Json& j, const TaohuaDayunInput& decade) {
  j = Json::object();
  j["age"] = decade.age;
  j["endYear"] = decade.end_year;
  j["ganZhi"] = decade.gan_zhi;
  // The JSON library finds the `to_json` for each year through the namespace of its type, so that
  // overload must stay in the same namespace as the struct.
  j["liuNianList"] = decade.liu_nian_list;
  j["startYear"] = decade.start_year;
  j["year"] = decade.year;
}

// Age is checked only within each decade; neither ages nor pillars are compared from one decade to
// the next.
bool valid_taohua_dayun_list(std::span<const TaohuaDayunInput> decades) {
  if (decades.size() != kDecadeCount) return false;
  for (std::size_t i = 0; i < decades.size(); ++i) {
    if (!valid_decade(decades[i], i)) return false;
    // Runs after `valid_decade`, so the previous end year is at most 2300 and adding 1 is
    // harmless. A decade ending in 1999 must be followed by one starting in 2000, which excludes
    // both gaps and overlaps.
    if (i > 0 && decades[i].start_year != decades[i - 1].end_year + 1) return false;
  }
  return true;
}

std::optional<std::string> TaohuaPersonInfoInput::read_arg(const Json& value, TaohuaPersonInfoInput& out) {
  return read_tool_person(value, "TaohuaPersonInfoInput", out);
}

std::optional<std::string> read_tool_person(const Json& value, std::string_view record_name,
                                            TaohuaPersonInfoInput& out) {
  TaohuaPersonInfoInput read;
  auto error = shell::RecordArgs(value, record_name)
                   .required("bazi", read.bazi)
                   .optional("baziId", read.bazi_id)
                   .required("birthTime", read.birth_time)
                   .required("gender", read.gender)
                   .required("isSolarTime", read.is_solar_time)
                   .required("mingGong", read.ming_gong)
                   .required("nickname", read.nickname)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

// Writes the fields as they stand and checks nothing; cleaning belongs to
// `normalized_tool_person`.
Json taohua_person_payload(const TaohuaPersonInfoInput& person) {
  Json body = Json::object();
  body["bazi"] = person.bazi;
  if (person.bazi_id) body["bazi_id"] = *person.bazi_id;
  body["birthTime"] = person.birth_time;
  body["gender"] = person.gender;
  body["isSolarTime"] = person.is_solar_time;
  body["mingGong"] = person.ming_gong;
  body["nickname"] = person.nickname;
  return body;
}

bool same_tool_person(const TaohuaPersonInfoInput& a, const TaohuaPersonInfoInput& b) {
  // Equal ids settle the question at once. When an id is missing or the two differ, the comparison
  // goes on to chart, birth time and gender. These are compared exactly, so both persons need
  // their charts stripped beforehand.
  if (a.bazi_id && b.bazi_id && *a.bazi_id == *b.bazi_id) return true;
  return a.bazi == b.bazi && a.birth_time == b.birth_time && a.gender == b.gender;
}

std::optional<std::string> read_chart_person(const Json& value, std::string_view record_name, ChartPersonInput& out) {
  ChartPersonInput read;
  auto error = shell::RecordArgs(value, record_name)
                   .required("bazi", read.bazi)
                   .optional("baziId", read.bazi_id)
                   .required("birthTime", read.birth_time)
                   .required("gender", read.gender)
                   .required("nickname", read.nickname)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

Result<ChartPersonInput> normalized_chart_person(ChartPersonInput person, std::string_view code) {
  // `person` is this function's own copy, so the changes made in place by `cleaned_person_core`
  // reach the caller only through the returned value.
  if (!cleaned_person_core(person.nickname, person.bazi, person.gender, person.birth_time, person.bazi_id)) {
    return fail(std::string(code));
  }
  return person;
}

Json chart_person_payload(const ChartPersonInput& person) {
  Json body = Json::object();
  body["bazi"] = person.bazi;
  if (person.bazi_id) body["bazi_id"] = *person.bazi_id;
  body["birthTime"] = person.birth_time;
  body["gender"] = person.gender;
  body["nickname"] = person.nickname;
  return body;
}

std::optional<std::string> TaohuaSaveInput::read_arg(const Json& value, TaohuaSaveInput& out) {
  TaohuaSaveInput read;
  auto error = shell::RecordArgs(value, "TaohuaSaveInput")
                   .required("personInfo", read.person_info)
                   .required("dayunList", read.dayun_list)
                   .optional("userMessage", read.user_message)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

std::optional<std::string> KlineSaveInput::read_arg(const Json& value, KlineSaveInput& out) {
  KlineSaveInput read;
  auto error = shell::RecordArgs(value, "KlineSaveInput")
                   .required("personInfo", read.person_info)
                   .required("dayunList", read.dayun_list)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

Result<TaohuaPersonInfoInput> normalized_tool_person(TaohuaPersonInfoInput person, std::string_view code) {
  if (!service::is_valid_utf8(person.ming_gong)) return fail(std::string(code));
  person.ming_gong = service::strip_whitespace(person.ming_gong);
  // An empty life palace is not allowed, so one made only of white space is stripped to nothing
  // and refused. The chart, nickname and other shared rules follow under the same code.
  if (!valid_taohua_gan_zhi(person.ming_gong, false) ||
      !cleaned_person_core(person.nickname, person.bazi, person.gender, person.birth_time, person.bazi_id)) {
    return fail(std::string(code));
  }
  return person;
}

Result<TaohuaSaveInput> normalized_taohua_save_input(TaohuaSaveInput input) {
  // The order of the steps decides which code is reported: with both a bad person and a question
  // that is too long, the caller gets the profile code.
  auto person = normalized_tool_person(std::move(input.person_info), kInvalidTaohuaProfile);
  if (!person) return std::move(person).take_error();
  input.person_info = std::move(*person);
  // The decades are checked where they are and never altered, so what is saved is exactly what was
  // read.
  if (!valid_taohua_dayun_list(input.dayun_list)) return fail(std::string(kInvalidTaohuaProfile));
  auto message = normalized_optional_taohua_message(input.user_message);
  if (!message) return std::move(message).take_error();
  input.user_message = std::move(*message);
  return input;
}

Result<KlineSaveInput> normalized_kline_save_input(KlineSaveInput input) {
  // Borrows the peach-blossom rules with no question, so only the person or the decades can fail.
  // Any code from there is replaced by the K-line one, which keeps the peach-blossom code from
  // reaching K-line callers.
  auto cleaned = normalized_taohua_save_input(
      TaohuaSaveInput{std::move(input.person_info), std::move(input.dayun_list), std::nullopt});
  if (!cleaned) return fail(std::string(kInvalidKlineProfile));
  return KlineSaveInput{std::move(cleaned->person_info), std::move(cleaned->dayun_list)};
}

}  // namespace zuvo::tools
