// Peach-blossom records (`/v1/taohua`): the list input shared by the date
// families, the record, the save body and the projection of a server item
// that the life K-line records and the report fetches reuse.
#pragma once

#include "platform/json.h"
#include "shell/result.h"
#include "tools/tool_checks.h"
#include "tools/tool_paging.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::tools {

// The list filters of the date families (peach blossom, dreams, lucky numbers).
struct DatedToolListInput {
  std::optional<std::string> end_date;
  std::optional<std::int64_t> last_id;
  std::optional<std::uint32_t> limit;
  std::optional<std::string> start_date;
  std::optional<std::int8_t> status;

  ToolListQuery common() const;
};

// Reads the five keys of a dated list input under the record's own name.
std::optional<std::string> read_dated_list_input(const Json& value, std::string_view record_name,
                                                 DatedToolListInput& out);

struct TaohuaListInput : DatedToolListInput {
  static std::optional<std::string> read_arg(const Json& value, TaohuaListInput& out) {
    return read_dated_list_input(value, "TaohuaListInput", out);
  }
};

// Largest record time the projections keep, in characters.
inline constexpr std::size_t kRecordTimeChars = 128;

// A record's optional text as JSON: the text or null.
Json text_or_null(const std::optional<std::string>& text);

// What the peach-blossom and life K-line records share, in their JSON order
// after the content keys.
struct TaohuaRecordFields {
  std::optional<std::int64_t> bazi_id;
  std::string created_at;
  std::vector<TaohuaDayunInput> dayun_list;
  std::optional<std::string> estimated_end_time;
  std::int64_t id = 0;
  std::vector<std::string> person_bazi;
  std::string person_birth_time;
  std::string person_gender;
  std::optional<std::string> person_ming_gong;
  std::string person_name;
  std::int8_t status = 0;
  std::optional<std::string> updated_at;
};

// Appends the shared keys to a reply object.
void write_taohua_fields(Json& j, const TaohuaRecordFields& fields);

struct DesktopTaohuaRecord : TaohuaRecordFields {
  std::optional<Json> analysis_result;
  std::optional<Json> answer_content;
  std::optional<std::string> user_message;
};

void to_json(Json& j, const DesktopTaohuaRecord& record);

using DesktopTaohuaRecordPage = RecordCursorPage<DesktopTaohuaRecord>;

// The record of one server item, or nothing when it has no positive id, no
// name, no valid chart, no gender "male"/"female" or no birth time. The
// report values are read only with `include_content`.
std::optional<DesktopTaohuaRecord> public_taohua_record(const Json& item, bool include_content);

// The item's decades when they read strictly and pass the ten-decade rule,
// else none.
std::vector<TaohuaDayunInput> taohua_dayun_list(const Json& item);
// One text per character of a white-space-free valid chart, else none.
std::vector<std::string> taohua_bazi_characters(std::string_view chart);

// The body of a checked save; `userMessage` only when there is one.
Json taohua_save_payload(const TaohuaSaveInput& input);
// The record a save answers when the service gives only the new id.
DesktopTaohuaRecord taohua_record_from_input(std::int64_t id, const TaohuaSaveInput& input);

}  // namespace zuvo::tools
