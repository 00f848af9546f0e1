// The checks that every tool record family shares: the short-text rule
// (counted in UTF-16 units, as the page counts), charts, stem-branch pairs,
// comma-list status filters, the bounded copy of a large server field, the
// ten luck decades and the person of the peach-blossom and life K-line saves.
// Pure functions: a refusal answers the caller's code and leaves nothing half
// changed.
#pragma once

#include "platform/json.h"
#include "service/json_readers.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::tools {

inline constexpr std::string_view kInvalidTaohuaProfile = "INVALID_TAOHUA_PROFILE";
inline constexpr std::string_view kInvalidTaohuaMessage = "INVALID_TAOHUA_MESSAGE";
inline constexpr std::string_view kInvalidKlineProfile = "INVALID_KLINE_PROFILE";
inline constexpr std::string_view kInvalidHehunStatus = "INVALID_HEHUN_STATUS";
inline constexpr std::string_view kInvalidHehuoStatus = "INVALID_HEHUO_STATUS";
inline constexpr std::string_view kInvalidKlineStatus = "INVALID_KLINE_STATUS";

// Largest compact JSON a bounded field keeps (4 MiB).
inline constexpr std::size_t kBoundedFieldBytes = 4'194'304;

// UTF-16 code units: a character above U+FFFF counts 2, any other 1.
std::size_t utf16_unit_count(std::string_view text);

// The trimmed text when it has `min_units` to `max_units` UTF-16 units and no
// control character (TAB and line breaks included), else `code`.
Result<std::string> normalized_qiming_text(std::string_view text, std::size_t min_units, std::size_t max_units,
                                           std::string_view code);
// Absent or blank is absent; anything else goes through the text rule with
// the minimum 1.
Result<std::optional<std::string>> normalized_optional_qiming_text(const std::optional<std::string>& text,
                                                                   std::size_t max_units, std::string_view code);

// A free text written over several lines: trimmed, `min_units` to
// `max_units` UTF-16 units, TAB, LF and CR the only controls allowed.
Result<std::string> normalized_multiline_text(std::string_view text, std::size_t min_units, std::size_t max_units,
                                              std::string_view code);

// Absent or blank is absent; anything else goes through the multi-line rule
// with the minimum 1.
Result<std::optional<std::string>> normalized_optional_multiline_text(const std::optional<std::string>& text,
                                                                      std::size_t max_units, std::string_view code);

// The peach-blossom question: absent or blank is absent; at most 200 UTF-16
// units, else "INVALID_TAOHUA_MESSAGE".
Result<std::optional<std::string>> normalized_optional_taohua_message(const std::optional<std::string>& message);

// Exactly eight characters alternating stem and branch, stem first. Not
// trimmed: callers strip white space first where spaced input is accepted.
bool valid_qiming_bazi(std::string_view text);
// A stem followed by a branch; the empty text answers `allow_empty`.
bool valid_taohua_gan_zhi(std::string_view text, bool allow_empty);

// A comma list of 1 to 4 distinct report statuses (-1..2), each piece
// trimmed: absent or blank is absent (no filter), else the values joined by
// commas without spaces ("2 , +1" gives "2,1"), else `code`.
Result<std::optional<std::string>> normalized_status_list(const std::optional<std::string>& text,
                                                          std::string_view code);
// The same rule over the codes `lowest`..`highest`.
Result<std::optional<std::string>> normalized_status_list(const std::optional<std::string>& text,
                                                          std::string_view code, std::int8_t lowest,
                                                          std::int8_t highest);
Result<std::optional<std::string>> normalized_hehun_status(const std::optional<std::string>& text);
Result<std::optional<std::string>> normalized_kline_status(const std::optional<std::string>& text);
Result<std::optional<std::string>> normalized_hehuo_status(const std::optional<std::string>& text);

// A copy of one report value of a server item, only with `include`: the value
// under the first alias present (a null there is absent; later aliases are not
// tried) when its compact JSON takes 1 byte to 4 MiB.
std::optional<Json> bounded_qiming_field(const Json& item, service::Aliases keys, bool include);
std::optional<Json> bounded_qiming_field(const Json& item, std::initializer_list<std::string_view> keys, bool include);
// Whether a server value's compact JSON takes 1 byte to 4 MiB (text that
// cannot be written out does not).
bool within_field_bound(const Json& value);

// Up to `max_entries` cleaned texts of the list under the first alias present
// in `item` (an array, or a text holding one): the text elements that pass
// the text rule with 1 to `max_units` UTF-16 units, in order, repeats kept.
std::vector<std::string> qiming_string_list(const Json& item, service::Aliases keys, std::size_t max_entries,
                                            std::size_t max_units);
std::vector<std::string> qiming_string_list(const Json& item, std::initializer_list<std::string_view> keys,
                                            std::size_t max_entries, std::size_t max_units);
// The flag under `camel`, else under `snake` when `camel` is absent: a
// boolean, or an integer that is not 0 (within the signed 64-bit range);
// anything else, and no object, is false.
bool qiming_bool(const Json& item, std::string_view camel, std::string_view snake);

// A list of the page's short texts: at most 5 entries, each through the text
// rule with 1 to `max_units` units, none twice after trimming; the empty
// list passes. Any fault is `code`.
Result<std::vector<std::string>> normalized_qiming_list(const std::vector<std::string>& entries, std::size_t max_units,
                                                        std::string_view code);

// One year of a luck decade.
struct TaohuaLiuNianInput {
  std::string gan_zhi;
  std::string xiao_yun;
  std::int32_t year = 0;

  static std::optional<std::string> read_arg(const Json& value, TaohuaLiuNianInput& out);
};

// One luck decade with its years.
struct TaohuaDayunInput {
  std::int32_t age = 0;
  std::int32_t end_year = 0;
  std::string gan_zhi;
  std::vector<TaohuaLiuNianInput> liu_nian_list;
  std::int32_t start_year = 0;
  std::int32_t year = 0;

  static std::optional<std::string> read_arg(const Json& value, TaohuaDayunInput& out);
};

void to_json(Json& j, const TaohuaLiuNianInput& year);
void to_json(Json& j, const TaohuaDayunInput& decade);

// Ten consecutive decades of 1800..2300, each with one entry per year and
// valid pillars (only the first decade's pillar may be empty).
bool valid_taohua_dayun_list(std::span<const TaohuaDayunInput> decades);

// The person of a peach-blossom or life K-line save.
struct TaohuaPersonInfoInput {
  std::string bazi;
  std::optional<std::int64_t> bazi_id;
  std::string birth_time;
  std::string gender;
  bool is_solar_time = false;
  std::string ming_gong;
  std::string nickname;

  static std::optional<std::string> read_arg(const Json& value, TaohuaPersonInfoInput& out);
};

// Reads the keys of a tool person under the record's own name.
std::optional<std::string> read_tool_person(const Json& value, std::string_view record_name,
                                            TaohuaPersonInfoInput& out);

// The person body: `bazi_id` in snake case and only when given.
Json taohua_person_payload(const TaohuaPersonInfoInput& person);

// Whether two checked persons are one: equal archive ids when both have one,
// else the same chart, birth time and gender (names, life palace and the
// solar-time flag do not tell people apart).
bool same_tool_person(const TaohuaPersonInfoInput& a, const TaohuaPersonInfoInput& b);

// An archive person without life palace or solar-time flag (the lucky-number
// owner, the person to name).
struct ChartPersonInput {
  std::string bazi;
  std::optional<std::int64_t> bazi_id;
  std::string birth_time;
  std::string gender;
  std::string nickname;
};

std::optional<std::string> read_chart_person(const Json& value, std::string_view record_name, ChartPersonInput& out);
// The person rule without the life palace; any fault is `code`.
Result<ChartPersonInput> normalized_chart_person(ChartPersonInput person, std::string_view code);
// `bazi`, `bazi_id` (only when given), `birthTime`, `gender`, `nickname`.
Json chart_person_payload(const ChartPersonInput& person);

struct TaohuaSaveInput {
  TaohuaPersonInfoInput person_info;
  std::vector<TaohuaDayunInput> dayun_list;
  std::optional<std::string> user_message;

  static std::optional<std::string> read_arg(const Json& value, TaohuaSaveInput& out);
};

struct KlineSaveInput {
  TaohuaPersonInfoInput person_info;
  std::vector<TaohuaDayunInput> dayun_list;

  static std::optional<std::string> read_arg(const Json& value, KlineSaveInput& out);
};

// The person rule without the decades: trimmed nickname of 1..80 units,
// white-space-free chart and life palace that pass their rules, gender
// "male" or "female", a UTC birth time, an archive id absent or >= 1. Any
// fault is `code`.
Result<TaohuaPersonInfoInput> normalized_tool_person(TaohuaPersonInfoInput person, std::string_view code);

// The person, the ten decades ("INVALID_TAOHUA_PROFILE") and then the
// question ("INVALID_TAOHUA_MESSAGE").
Result<TaohuaSaveInput> normalized_taohua_save_input(TaohuaSaveInput input);
// The same person and decades; any fault is "INVALID_KLINE_PROFILE".
Result<KlineSaveInput> normalized_kline_save_input(KlineSaveInput input);

}  // namespace zuvo::tools
