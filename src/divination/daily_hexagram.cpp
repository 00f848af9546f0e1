/*
 * Checks, reads and writes the daily hexagram record, and picks the public fields out of an
 * analysis. Stored bytes pass through daily_hexagram_state_from_content, which parses them, reads
 * the fields with read_arg and hands the result to normalize_daily_hexagram_state;
 * serialize_daily_hexagram_state goes the other way through to_json. Both directions keep the same
 * size limit, so a text that was written is not refused for its length when read back. The record
 * is strict about its date, time and lines, while the analysis needs only a valid number.
 */
#include "divination/daily_hexagram.h"

#include "divination/hexagram_content.h"
#include "divination/hexagram_text.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/args.h"
#include "shell/record_args.h"

#include <algorithm>
#include <utility>

namespace zuvo::divination {

namespace {

constexpr std::size_t kDailyLineCount = 6;
constexpr std::size_t kAccountLocaleChars = 16;
// The record is one object of texts and one list; room for a few levels of keys it ignores.
constexpr std::size_t kDailyFileDepth = 8;

// An absent text is written as null, so the object has the same keys whatever is set.
Json optional_text(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

Error invalid_state() {
  return fail(std::string(kInvalidDailyHexagramState));
}

// Exactly six entries, each spelled "yin" or "yang" in lower case; "Yang" fails.
bool valid_daily_lines(const std::vector<std::string>& lines) {
  return lines.size() == kDailyLineCount &&
         std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l == "yin" || l == "yang"; });
}

// Accepts ASCII letters and hyphens only: " zh-Hans " becomes "zh-Hans", while "en_US" and
// "es-419" give nothing. The length is in bytes, which equals characters for any text that passes.
// The result is a copy, since `trimmed` only points into the argument.
std::optional<std::string> account_locale(const std::optional<std::string>& locale) {
  if (!locale || !service::is_valid_utf8(*locale)) return std::nullopt;
  const std::string_view trimmed = service::trim_unicode_whitespace(*locale);
  const bool tag = !trimmed.empty() && trimmed.size() <= kAccountLocaleChars &&
                   std::all_of(trimmed.begin(), trimmed.end(),
                               [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; });
  if (!tag) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace

// Returns the error, or nothing on success, so a result that tests true means failure. The fields
// are read into a local first, which leaves `out` untouched when any of them is wrong.
std::optional<std::string> DesktopDailyHexagramState::read_arg(const Json& value, DesktopDailyHexagramState& out) {
  if (!value.is_object()) return shell::mismatch(value, "struct DesktopDailyHexagramState");
  DesktopDailyHexagramState read;
  auto error = shell::RecordArgs(value, "DesktopDailyHexagramState")
                   .optional("accountAnalysis", read.account_analysis)
                   .optional("accountInterpretation", read.account_interpretation)
                   .optional("accountLocale", read.account_locale)
                   .optional("accountName", read.account_name)
                   .required("dateKey", read.date_key)
                   .required("lines", read.lines)
                   .required("startTime", read.start_time)
                   .required("version", read.version)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

void to_json(Json& j, const DesktopDailyHexagramState& state) {
  j = Json::object();
  j["accountAnalysis"] = optional_text(state.account_analysis);
  j["accountInterpretation"] = optional_text(state.account_interpretation);
  j["accountLocale"] = optional_text(state.account_locale);
  j["accountName"] = optional_text(state.account_name);
  j["dateKey"] = state.date_key;
  j["lines"] = state.lines;
  j["startTime"] = state.start_time;
  j["version"] = state.version;
}

// Works on its own copy and returns either the whole normalized state or the first error met. A
// bad date, time or line gives the one shared state error; a bad text passes on the error of its
// own check.
Result<DesktopDailyHexagramState> normalize_daily_hexagram_state(DesktopDailyHexagramState state) {
  auto date = service::normalized_prediction_date(state.date_key);
  if (!date) return invalid_state();
  state.date_key = std::move(*date);
  if (!service::valid_utc_timestamp(state.start_time) || !valid_daily_lines(state.lines)) return invalid_state();
  auto name = normalized_optional_hexagram_text(state.account_name, kAccountNameChars);
  if (!name) return std::move(name).take_error();
  auto analysis = normalized_optional_hexagram_text(state.account_analysis, kAccountAnalysisChars);
  if (!analysis) return std::move(analysis).take_error();
  auto interpretation = normalized_optional_hexagram_text(state.account_interpretation, kAccountInterpretationChars);
  if (!interpretation) return std::move(interpretation).take_error();
  state.account_name = std::move(*name);
  state.account_analysis = std::move(*analysis);
  state.account_interpretation = std::move(*interpretation);
  // A locale the page could not use is dropped, not an error.
  state.account_locale = account_locale(state.account_locale);
  // The version that was read is replaced without being compared, so a normalized state carries
  // the current one.
  state.version = kDailyHexagramVersion;
  return state;
}

std::optional<DesktopDailyHexagramState> daily_hexagram_state_from_content(std::string_view bytes) {
  // Tested before parsing, so oversized content costs no parse. This and every later failure give
  // the same empty result, without a reason.
  if (bytes.size() > kDailyHexagramMaxBytes) return std::nullopt;
  auto parsed = platform::parse_json(bytes, {.max_depth = kDailyFileDepth, .reject_duplicate_keys = true});
  if (!parsed) return std::nullopt;
  DesktopDailyHexagramState state;
  if (DesktopDailyHexagramState::read_arg(*parsed, state)) return std::nullopt;
  auto normalized = normalize_daily_hexagram_state(std::move(state));
  if (!normalized) return std::nullopt;
  return std::move(*normalized);
}

std::optional<std::string> serialize_daily_hexagram_state(const DesktopDailyHexagramState& state) {
  std::string text;
  try {
    text = Json(state).dump();
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  if (text.size() > kDailyHexagramMaxBytes) return std::nullopt;
  return text;
}

// Six characters, not six words as in the record's lines: "010011" passes, "01001" and "01001x"
// fail.
bool valid_yin_yang_string(std::string_view text) {
  return text.size() == kDailyLineCount &&
         std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
}

void to_json(Json& j, const DesktopDailyHexagramAnalysis& a) {
  j = Json::object();
  j["analysis"] = a.analysis;
  j["answerContent"] = a.answer_content;
  j["fullName"] = a.full_name;
  j["hexagramNumber"] = a.hexagram_number;
  j["id"] = a.id;
}

std::optional<DesktopDailyHexagramAnalysis> public_daily_hexagram_analysis(const Json& data) {
  if (!data.is_object()) return std::nullopt;
  const auto number = service::json_i64(data, {"hexagramNumber", "hexagram_number"});
  // The range is tested on the 64-bit value, before the cast below: narrowed first, 257 would wrap
  // to 1 and pass as a real hexagram.
  if (!number || *number < 1 || *number > kHexagramCount) return std::nullopt;
  DesktopDailyHexagramAnalysis a;
  a.hexagram_number = static_cast<std::uint8_t>(*number);
  // From here a text that cannot be read becomes empty and does not reject the analysis. Where two
  // spellings of a key are listed, either is accepted, but to_json writes only the camel-case one.
  a.analysis = hexagram_text(data, {"analysis"}, 100'000).value_or("");
  a.answer_content = hexagram_text(data, {"answerContent", "answer_content"}, 300'000).value_or("");
  a.full_name = hexagram_text(data, {"fullName", "full_name", "name"}, 200).value_or("");
  a.id = hexagram_text(data, {"id"}, 128).value_or("");
  return a;
}

}  // namespace zuvo::divination
