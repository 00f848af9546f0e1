// Partnership matching records (`/v1/hehuo`): two to nine archive persons
// read together as business partners, none of them twice. The inputs,
// checks, save body and the projection of a server item that the report
// fetch reuses.
#pragma once

#include "platform/json.h"
#include "shell/result.h"
#include "tools/hehun_record.h"
#include "tools/taohua_record.h"
#include "tools/tool_checks.h"
#include "tools/tool_paging.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::tools {

inline constexpr std::string_view kInvalidHehuoProfile = "INVALID_HEHUO_PROFILE";
inline constexpr std::string_view kInvalidHehuoPersonCount = "INVALID_HEHUO_PERSON_COUNT";
inline constexpr std::string_view kInvalidHehuoDuplicateProfile = "INVALID_HEHUO_DUPLICATE_PROFILE";
inline constexpr std::string_view kInvalidHehuoPartnershipType = "INVALID_HEHUO_PARTNERSHIP_TYPE";
// The one partnership analysis the service offers.
inline constexpr std::string_view kHehuoPartnershipType = "合伙求财";

struct HehuoListInput : MatchingListInput {
  static std::optional<std::string> read_arg(const Json& value, HehuoListInput& out) {
    return read_dated_list_input(value, "HehuoListInput", out);
  }
};

struct HehuoPersonInfoInput : TaohuaPersonInfoInput {
  std::optional<std::string> birth_location;
  std::optional<std::string> birth_timezone;

  static std::optional<std::string> read_arg(const Json& value, HehuoPersonInfoInput& out);
};

// Every key present, absent values as null.
void to_json(Json& j, const HehuoPersonInfoInput& person);

struct HehuoSaveInput {
  std::string partnership_type;
  std::vector<HehuoPersonInfoInput> persons;

  static std::optional<std::string> read_arg(const Json& value, HehuoSaveInput& out);
};

struct DesktopHehuoRecord {
  std::optional<Json> analysis_result;
  std::optional<Json> answer_content;
  std::string created_at;
  std::optional<std::string> estimated_end_time;
  std::int64_t id = 0;
  std::optional<double> match_score;
  std::string partnership_type{kHehuoPartnershipType};
  std::vector<HehuoPersonInfoInput> persons;
  std::int8_t status = 0;
  std::optional<std::string> updated_at;
  std::optional<std::string> user_message;
};

void to_json(Json& j, const DesktopHehuoRecord& record);

using DesktopHehuoRecordPage = RecordCursorPage<DesktopHehuoRecord>;

// The tool person rule, then the birth place (1..160 units) and time zone
// (1..80 units of letters, digits, "+-/_"), absent when blank; any fault is
// "INVALID_HEHUO_PROFILE".
Result<HehuoPersonInfoInput> normalized_hehuo_person(HehuoPersonInfoInput person);
// The count (2..9) before any person, the persons, no person twice, then the
// partnership type "合伙求财" after trimming.
Result<HehuoSaveInput> normalized_hehuo_save_input(HehuoSaveInput input);

Json hehuo_person_payload(const HehuoPersonInfoInput& person);
Json hehuo_save_payload(const HehuoSaveInput& input);
DesktopHehuoRecord hehuo_record_from_input(std::int64_t id, const HehuoSaveInput& input);

// The 2 to 9 persons of a server item under `persons`, `partners` or
// `partner_infos` (the first present decides; a list or JSON text of one),
// or nothing when one of them lacks a valid chart, known gender or birth time.
std::optional<std::vector<HehuoPersonInfoInput>> public_hehuo_persons(const Json& item);

// The record of one server item, or nothing without a positive id or its
// persons. The report values are read only with `include_content`.
std::optional<DesktopHehuoRecord> public_hehuo_record(const Json& item, bool include_content);

}  // namespace zuvo::tools
