// Lucky-number records (`/v1/haoma`): one to three phone numbers, read for
// an archive person or for nobody. The inputs, the number rule, the save
// body and the projection of a server item that the report fetch reuses.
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
#include <vector>

namespace zuvo::tools {

inline constexpr std::string_view kInvalidHaomaNumber = "INVALID_HAOMA_NUMBER";
inline constexpr std::string_view kInvalidHaomaNumbers = "INVALID_HAOMA_NUMBERS";
inline constexpr std::string_view kInvalidHaomaProfile = "INVALID_HAOMA_PROFILE";

struct HaomaListInput : DatedToolListInput {
  static std::optional<std::string> read_arg(const Json& value, HaomaListInput& out) {
    return read_dated_list_input(value, "HaomaListInput", out);
  }
};

struct HaomaPersonInfoInput : ChartPersonInput {
  static std::optional<std::string> read_arg(const Json& value, HaomaPersonInfoInput& out) {
    return read_chart_person(value, "HaomaPersonInfoInput", out);
  }
};

struct HaomaSaveInput {
  std::optional<HaomaPersonInfoInput> person_info;
  std::vector<std::string> phone_numbers;

  static std::optional<std::string> read_arg(const Json& value, HaomaSaveInput& out);
};

struct DesktopHaomaRecord {
  std::optional<Json> analysis_result;
  std::optional<Json> answer_content;
  std::optional<std::int64_t> bazi_id;
  std::optional<std::string> bazi_info;
  std::optional<std::string> birth_time;
  std::string created_at;
  std::optional<std::string> estimated_end_time;
  std::optional<std::string> gender;
  std::int64_t id = 0;
  std::optional<std::string> nickname;
  std::vector<std::string> phone_numbers;
  std::int8_t status = 0;
  std::optional<std::string> updated_at;
};

void to_json(Json& j, const DesktopHaomaRecord& record);

using DesktopHaomaRecordPage = RecordCursorPage<DesktopHaomaRecord>;

// The trimmed number, inner spaces, brackets, plus and minus kept: only ASCII
// digits and those four marks, 7 to 15 digits, at most 40 units; else
// "INVALID_HAOMA_NUMBER".
Result<std::string> normalized_haoma_number(std::string_view text);

// 1 to 3 numbers ("INVALID_HAOMA_NUMBERS"), each by the number rule, none
// twice after trimming, then the person ("INVALID_HAOMA_PROFILE").
Result<HaomaSaveInput> normalized_haoma_save_input(HaomaSaveInput input);

// `personInfo` (the empty object without a person) and `phoneNumbers`.
Json haoma_save_payload(const HaomaSaveInput& input);
DesktopHaomaRecord haoma_record_from_input(std::int64_t id, const HaomaSaveInput& input);

// The first three valid numbers of an item: a list of texts, or one text
// holding a JSON list or numbers separated by "," "，" or "、".
std::vector<std::string> haoma_phone_list(const Json& item);

// The record of one server item, or nothing without a positive id or a valid
// number. The report values are read only with `include_content`.
std::optional<DesktopHaomaRecord> public_haoma_record(const Json& item, bool include_content);

}  // namespace zuvo::tools
