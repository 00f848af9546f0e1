// Peach-blossom records (`/v1/taohua`): the list input shared by the date
// families, the record, the save body and the projection of a server item
// that the life K-line records and the report fetches reuse.
#pragma once

#include "platform/json.h"
#include "shell/record_args.h"
#include "shell/result.h"
#include "tools/tool_checks.h"
#include "tools/tool_paging.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zuvo::tools {

// The list filters of the date families: one report status (`std::int8_t`:
// peach blossom, dreams, lucky numbers, naming) or a comma list of them
// (`std::string`: marriage and partnership matching).
template <class Status>
struct ToolDatedListInput {
  std::optional<std::string> end_date;
  std::optional<std::int64_t> last_id;
  std::optional<std::uint32_t> limit;
  std::optional<std::string> start_date;
  std::optional<Status> status;

  ToolListQuery common() const {
    ToolListQuery query{last_id, limit, std::monostate{}, start_date, end_date};
    if constexpr (std::is_same_v<Status, std::string>) {
      query.status = status;
    } else if (status) {
      query.status = *status;
    }
    return query;
  }
};

using DatedToolListInput = ToolDatedListInput<std::int8_t>;

// Reads the five keys of a dated list input under the record's own name.
template <class Status>
std::optional<std::string> read_dated_list_input(const Json& value, std::string_view record_name,
                                                 ToolDatedListInput<Status>& out) {
  ToolDatedListInput<Status> read;
  auto error = shell::RecordArgs(value, record_name)
                   .optional("endDate", read.end_date)
                   .optional("lastId", read.last_id)
                   .optional("limit", read.limit)
                   .optional("startDate", read.start_date)
                   .optional("status", read.status)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

struct TaohuaListInput : DatedToolListInput {
  static std::optional<std::string> read_arg(const Json& value, TaohuaListInput& out) {
    return read_dated_list_input(value, "TaohuaListInput", out);
  }
};

// Largest record time the projections keep, in characters.
inline constexpr std::size_t kRecordTimeChars = 128;

// A record's optional text as JSON: the text or null.
Json text_or_null(const std::optional<std::string>& text);

// What the projections of the person-carrying records read alike: the
// report status (-1..2, else 0), the nested person (`personInfo`, an object
// or JSON text of one), a text of the item else of that person, and the
// archive id of the item else of the person, kept only above 0 (an item
// integer decides alone).
std::int8_t tool_record_status(const Json& item);
std::optional<Json> tool_record_person(const Json& item);
std::optional<std::string> item_or_person_text(const Json& item, const std::optional<Json>& person,
                                               std::initializer_list<std::string_view> item_keys,
                                               std::initializer_list<std::string_view> person_keys,
                                               std::size_t max_chars);
std::optional<std::int64_t> tool_record_bazi_id(const Json& item, const std::optional<Json>& person);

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
