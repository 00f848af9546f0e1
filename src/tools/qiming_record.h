// Naming records (`/v1/qiming`): candidate names for a person, a company or
// a product, with or without names recommended by the service. The inputs,
// the checks by naming type, the save body and the projection of a server
// item that the report fetch reuses.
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

inline constexpr std::string_view kInvalidQimingType = "INVALID_QIMING_TYPE";

struct QimingListInput : DatedToolListInput {
  std::optional<std::string> naming_type;

  static std::optional<std::string> read_arg(const Json& value, QimingListInput& out);
};

// The naming-type filter: trimmed, blank is absent, else exactly "personal",
// "company" or "product" ("INVALID_QIMING_TYPE").
Result<std::optional<std::string>> normalized_qiming_type_filter(const std::optional<std::string>& text);

struct QimingPersonInfoInput : ChartPersonInput {
  static std::optional<std::string> read_arg(const Json& value, QimingPersonInfoInput& out) {
    return read_chart_person(value, "QimingPersonInfoInput", out);
  }
};

struct QimingSaveInput {
  std::vector<std::string> avoid_chars;
  std::vector<std::string> brand_values;
  std::optional<std::string> company_industry;
  std::optional<std::string> name_type;
  std::string naming_type;
  bool need_recommendation = false;
  std::optional<QimingPersonInfoInput> person_info;
  std::vector<std::string> positioning;
  std::optional<std::string> product_category;
  std::optional<std::string> surname;
  std::optional<std::string> target_audience;
  std::vector<std::string> user_names;

  static std::optional<std::string> read_arg(const Json& value, QimingSaveInput& out);
};

struct DesktopQimingRecord {
  std::optional<Json> analysis_result;
  std::optional<Json> answer_content;
  std::vector<std::string> avoid_chars;
  std::optional<std::int64_t> bazi_id;
  std::optional<std::string> bazi_info;
  std::optional<std::string> birth_time;
  std::vector<std::string> brand_values;
  std::optional<std::string> category;
  std::string created_at;
  std::optional<std::string> estimated_end_time;
  std::optional<std::string> gender;
  std::int64_t id = 0;
  std::optional<std::string> industry;
  std::optional<std::string> name_type;
  std::string naming_type = "personal";
  std::optional<std::string> nickname;
  std::vector<std::string> positioning;
  bool recommend_enabled = true;
  std::vector<std::string> selected_names;
  std::int8_t status = 0;
  std::optional<std::string> surname;
  std::optional<std::string> target_audience;
  std::optional<std::string> updated_at;
};

void to_json(Json& j, const DesktopQimingRecord& record);

using DesktopQimingRecordPage = RecordCursorPage<DesktopQimingRecord>;

// The naming type, every list and text of every type (so a company with an
// over-long surname is refused), then what the naming type needs; the fields
// of the other types are dropped from the answer.
Result<QimingSaveInput> normalized_qiming_save_input(QimingSaveInput input);

// The body of a checked save: the lists and flags, plus the person, surname
// and name type (personal) or `extraData` with the company or product.
Json qiming_save_payload(const QimingSaveInput& input);
DesktopQimingRecord qiming_record_from_input(std::int64_t id, const QimingSaveInput& input);

// The record of one server item, or nothing without a positive id; every
// other oddity only empties or defaults a field. The report values are read
// only with `include_content`.
std::optional<DesktopQimingRecord> public_qiming_record(const Json& item, bool include_content);

}  // namespace zuvo::tools
