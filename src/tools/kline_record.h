// Life K-line records on the service (`/v1/kline`): the peach-blossom record
// without its question, listed by a comma list of report statuses and
// without date filters.
#pragma once

#include "platform/json.h"
#include "shell/result.h"
#include "tools/taohua_record.h"
#include "tools/tool_checks.h"
#include "tools/tool_paging.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::tools {

struct KlineListInput {
  std::optional<std::int64_t> last_id;
  std::optional<std::uint32_t> limit;
  std::optional<std::string> status;  // a comma list of report statuses

  static std::optional<std::string> read_arg(const Json& value, KlineListInput& out);
};

struct DesktopKlineRecord : TaohuaRecordFields {
  std::optional<Json> answer_content;
};

void to_json(Json& j, const DesktopKlineRecord& record);

using DesktopKlineRecordPage = RecordCursorPage<DesktopKlineRecord>;

// The peach-blossom projection of the item; the report is its answer, else
// its analysis (both read only with `include_content`).
std::optional<DesktopKlineRecord> public_kline_record(const Json& item, bool include_content);

Json kline_save_payload(const KlineSaveInput& input);
DesktopKlineRecord kline_record_from_input(const KlineSaveInput& input, std::int64_t id);

}  // namespace zuvo::tools
