// Marriage matching records (`/v1/heyuan`): two archive persons, never the
// same one twice. The list asks for and keeps only the "archive" matches.
// The inputs, checks, save body and the projection of a server item (persons
// nested, as JSON text or as flat numbered keys) that the report fetch reuses.
#pragma once

#include "platform/json.h"
#include "shell/result.h"
#include "tools/taohua_record.h"
#include "tools/tool_checks.h"
#include "tools/tool_paging.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::tools {

inline constexpr std::string_view kInvalidHehunProfile = "INVALID_HEHUN_PROFILE";
inline constexpr std::string_view kInvalidHehunSameProfile = "INVALID_HEHUN_SAME_PROFILE";

// The list filters of the matching families: a comma list of statuses and
// the date keys.
using MatchingListInput = ToolDatedListInput<std::string>;

struct HehunListInput : MatchingListInput {
  static std::optional<std::string> read_arg(const Json& value, HehunListInput& out) {
    return read_dated_list_input(value, "HehunListInput", out);
  }
};

struct HehunPersonInfoInput : TaohuaPersonInfoInput {
  static std::optional<std::string> read_arg(const Json& value, HehunPersonInfoInput& out) {
    return read_tool_person(value, "HehunPersonInfoInput", out);
  }
};

// A matched person as the page reads it, `baziId` null when absent; the
// partnership persons add their birth place and time zone (null when absent).
struct BirthPlace {
  const std::optional<std::string>& location;
  const std::optional<std::string>& timezone;
};
Json matched_person_json(const TaohuaPersonInfoInput& person, const BirthPlace* place = nullptr);

void to_json(Json& j, const HehunPersonInfoInput& person);

struct HehunSaveInput {
  HehunPersonInfoInput person1;
  HehunPersonInfoInput person2;

  static std::optional<std::string> read_arg(const Json& value, HehunSaveInput& out);
};

struct DesktopHehunRecord {
  std::optional<Json> analysis_result;
  std::optional<Json> answer_content;
  std::optional<std::string> compatibility_type;
  std::string created_at;
  std::optional<std::string> estimated_end_time;
  std::int64_t id = 0;
  std::optional<std::string> match_level;
  std::optional<double> match_score;
  std::string match_type = "archive";
  HehunPersonInfoInput person1;
  HehunPersonInfoInput person2;
  std::optional<std::int64_t> score_algo_version;
  std::int8_t status = 0;
  std::optional<std::string> updated_at;
};

void to_json(Json& j, const DesktopHehunRecord& record);

using DesktopHehunRecordPage = RecordCursorPage<DesktopHehunRecord>;

// The tool person rule with "INVALID_HEHUN_PROFILE".
Result<HehunPersonInfoInput> normalized_hehun_person(HehunPersonInfoInput person);
// Both persons, then "INVALID_HEHUN_SAME_PROFILE" when they are one.
Result<HehunSaveInput> normalized_hehun_save_input(HehunSaveInput input);

Json hehun_person_payload(const HehunPersonInfoInput& person);
Json hehun_save_payload(const HehunSaveInput& input);
DesktopHehunRecord hehun_record_from_input(std::int64_t id, const HehunSaveInput& input);

// A server gender of a matched person: "male" or "0", "female" or "1".
std::optional<std::string> matching_gender(const std::optional<std::string>& text);

// A chart from a server value (a text, JSON text, or a list of pieces),
// white space removed, when it is a valid eight-character chart.
std::optional<std::string> hehun_bazi_string(const Json* value);

// The person at `position` (1 or 2) of a server item: nested under
// `person1`/`person_1` (an object or JSON text), else or in part from the
// flat `person1Name`... keys. Nothing without a name, valid chart, known
// gender or birth time.
std::optional<HehunPersonInfoInput> public_hehun_person(const Json& item, int position);

// The record of one server item whatever its match type, or nothing without
// a positive id or both persons. The report values are read only with
// `include_content`.
std::optional<DesktopHehunRecord> public_hehun_record(const Json& item, bool include_content);

}  // namespace zuvo::tools
