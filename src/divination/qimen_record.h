// Qimen dun jia charts: the save input and its checks (the chart `pan` is
// held to four members, a shallow nesting and 256 KiB), the body, and the
// record the page receives. The report commands use the projection too.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::divination {

inline constexpr std::size_t kMaxQimenPanBytes = 262'144;

// Any JSON value, checked later.
struct QimenPanArg {
  Json value;
  static std::optional<std::string> read_arg(const Json& value, QimenPanArg& out);
};

struct QimenSaveInput {
  std::string category_key;
  std::string client_ref;
  std::string divine_at;
  std::uint8_t late_zi_sect = 0;  // 1 or 2
  std::string matter;
  QimenPanArg pan;
  std::string purpose;

  static std::optional<std::string> read_arg(const Json& value, QimenSaveInput& out);
};

// An object with the objects `basicInfo`, `siZhu`, `juShu` and
// `jiuGongAnalysis`, nested at most 32 levels, whose compact JSON is 1 to
// 262,144 bytes. Answers the value unchanged.
std::optional<Json> bounded_qimen_pan(const Json& pan);

// One of the eight purposes (失物 财运 健康 事业 出行 婚姻 学业 综合), exactly.
bool valid_qimen_purpose(std::string_view text);
// 1 to 64 bytes of ASCII letters, digits, "_" and "-".
bool valid_qimen_client_ref(std::string_view text);

// The input trimmed and checked: "INVALID_LIUYAO_QIKE_TIME", then
// "INVALID_QIMEN_PAN", then "INVALID_QIMEN_INPUT" for every other rule.
Result<QimenSaveInput> normalized_qimen_save_input(QimenSaveInput input);

Json qimen_save_payload(const QimenSaveInput& input);

struct DesktopQimenRecord {
  std::optional<Json> answer_content;  // key left out when absent
  std::optional<std::string> category_key;
  std::string client_ref;
  std::optional<std::string> created_at;
  std::string divine_at;
  std::optional<std::string> estimated_end_time;
  std::int64_t id = 0;
  std::uint8_t late_zi_sect = 0;
  std::string matter;
  Json pan;
  std::optional<std::string> purpose;
  std::int8_t status = 0;
  std::optional<std::string> updated_at;
};

void to_json(Json& j, const DesktopQimenRecord& record);

std::optional<DesktopQimenRecord> public_qimen_record(const Json& item, bool include_content);

}  // namespace zuvo::divination
