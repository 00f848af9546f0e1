// Xiao liu ren castings: the save input and its checks, the body, and the
// record the page receives. The report commands use the projection too.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::divination {

struct XiaoLiuRenSaveInput {
  std::string category_key;
  std::optional<std::uint16_t> heart_number;  // method 1 only
  std::string matter;
  std::uint8_t method = 0;  // 1 heart number, 2 time
  std::string qike_time;
  std::string result;

  static std::optional<std::string> read_arg(const Json& value, XiaoLiuRenSaveInput& out);
};

// 111 to 999 with no digit 0.
bool valid_heart_number(std::uint16_t number);

// The input trimmed and checked: "INVALID_LIUYAO_QIKE_TIME" first, then
// "INVALID_XIAOLIU_INPUT" for every other rule.
Result<XiaoLiuRenSaveInput> normalized_xiao_liu_ren_save_input(XiaoLiuRenSaveInput input);

Json xiao_liu_ren_save_payload(const XiaoLiuRenSaveInput& input);

struct DesktopXiaoLiuRenRecord {
  std::optional<Json> answer_content;  // key left out when absent
  std::optional<std::string> category_key;
  std::optional<std::string> created_at;
  std::optional<std::string> estimated_end_time;
  std::optional<std::uint16_t> heart_number;
  std::int64_t id = 0;
  std::string matter;
  std::uint8_t method = 0;
  std::string qike_time;
  std::string result;
  std::int8_t status = 0;
  std::optional<std::string> updated_at;
};

void to_json(Json& j, const DesktopXiaoLiuRenRecord& record);

std::optional<DesktopXiaoLiuRenRecord> public_xiao_liu_ren_record(const Json& item, bool include_content);

}  // namespace zuvo::divination
