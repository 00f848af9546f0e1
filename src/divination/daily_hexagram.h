// The daily hexagram: the day's six lines drawn on the device, kept in
// "daily-hexagram.json" with the service's analysis of them, and the reading
// of that analysis. This header is the record, its normalisation and its file
// form; the file access and the commands are in daily_hexagram_commands.h.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::divination {

inline constexpr std::string_view kDailyHexagramFileName = "daily-hexagram.json";
// Reading and writing both stop at this size; a larger file is never parsed.
inline constexpr std::size_t kDailyHexagramMaxBytes = 524'288;
inline constexpr std::uint8_t kDailyHexagramVersion = 1;

inline constexpr std::size_t kAccountNameChars = 200;
inline constexpr std::size_t kAccountAnalysisChars = 100'000;
inline constexpr std::size_t kAccountInterpretationChars = 300'000;

// The IPC record and the whole content of the file. Lines are "yin" or
// "yang", bottom line first.
struct DesktopDailyHexagramState {
  std::optional<std::string> account_analysis;
  std::optional<std::string> account_interpretation;
  std::optional<std::string> account_locale;
  std::optional<std::string> account_name;
  std::string date_key;
  std::vector<std::string> lines;
  std::string start_time;
  std::uint8_t version = kDailyHexagramVersion;

  bool operator==(const DesktopDailyHexagramState&) const = default;

  // A JSON object: the account texts may be missing or null; `dateKey`,
  // `lines`, `startTime` and `version` (an integer 0 to 255) must be there;
  // other keys are ignored. A key given twice never gets here: the page's
  // messages and the file are both read with repeated keys refused.
  static std::optional<std::string> read_arg(const Json& value, DesktopDailyHexagramState& out);
};

// The reply form, which is also the file form: keys in field order, null for
// an absent account text.
void to_json(Json& j, const DesktopDailyHexagramState& state);

// The date key trimmed and checked, the draw time strict UTC, six "yin" or
// "yang" lines, the account texts by the optional-text rule, an account
// locale that is not 1 to 16 ASCII letters or "-" dropped, and version 1.
// Any other fault is "INVALID_DAILY_HEXAGRAM_STATE".
Result<DesktopDailyHexagramState> normalize_daily_hexagram_state(DesktopDailyHexagramState state);

// The state a file holds: nothing when it is over the cap, not one JSON
// object with each key once, not a readable record or not normalisable.
std::optional<DesktopDailyHexagramState> daily_hexagram_state_from_content(std::string_view bytes);

// Compact JSON of the state; nothing when it cannot be written (text that
// is not UTF-8) or is over the cap.
std::optional<std::string> serialize_daily_hexagram_state(const DesktopDailyHexagramState& state);

// The day's lines as the analysis takes them: exactly six bytes "0" or "1",
// bottom line first, "1" yang.
bool valid_yin_yang_string(std::string_view text);

// The service's analysis of the day's lines.
struct DesktopDailyHexagramAnalysis {
  std::string analysis;
  std::string answer_content;
  std::string full_name;
  std::uint8_t hexagram_number = 0;
  std::string id;
};

void to_json(Json& j, const DesktopDailyHexagramAnalysis& analysis);

// The analysis reply's `data`; nothing without a hexagram number 1 to 64.
std::optional<DesktopDailyHexagramAnalysis> public_daily_hexagram_analysis(const Json& data);

}  // namespace zuvo::divination
