// Dream records (`/v1/jiemeng`): the dream text and its date, no person. The
// inputs of the list and the save, the save's check, and the projection of a
// server item that the report fetch reuses.
#pragma once

#include "platform/json.h"
#include "shell/result.h"
#include "tools/taohua_record.h"
#include "tools/tool_paging.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::tools {

inline constexpr std::string_view kInvalidDreamDate = "INVALID_DREAM_DATE";
inline constexpr std::string_view kInvalidDreamContent = "INVALID_DREAM_CONTENT";

struct DreamListInput : DatedToolListInput {
  static std::optional<std::string> read_arg(const Json& value, DreamListInput& out) {
    return read_dated_list_input(value, "DreamListInput", out);
  }
};

struct DreamSaveInput {
  std::string dream_content;
  std::string dream_date;

  static std::optional<std::string> read_arg(const Json& value, DreamSaveInput& out);
};

struct DesktopDreamRecord {
  std::optional<Json> answer_content;
  std::string created_at;
  std::string dream_content;
  std::optional<std::string> estimated_end_time;
  std::int64_t id = 0;
  std::int8_t status = 0;
  std::optional<std::string> updated_at;
};

void to_json(Json& j, const DesktopDreamRecord& record);

using DesktopDreamRecordPage = RecordCursorPage<DesktopDreamRecord>;

// The date first ("INVALID_DREAM_DATE": a record time of 1800..2300), then
// the trimmed text: 10 to 800 UTF-16 units, TAB and line breaks the only
// controls ("INVALID_DREAM_CONTENT").
Result<DreamSaveInput> normalized_dream_save_input(DreamSaveInput input);

// The record of one server item, or nothing without a positive id or a
// dream text of at most 800 characters.
std::optional<DesktopDreamRecord> public_dream_record(const Json& item, bool include_content);

}  // namespace zuvo::tools
