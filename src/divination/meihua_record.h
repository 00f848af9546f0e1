// Meihua (plum-blossom) castings: the save input and its checks, the body
// with its casting details, and the record the page receives, read back out
// of those details. The report commands use the projection too.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::divination {

struct MeihuaSaveInput {
  std::string category_key;
  std::optional<std::string> lower_gua;  // method 3
  std::string matter;
  std::uint8_t method = 0;                  // 1 time, 2 numbers, 3 by hand
  std::optional<std::uint8_t> moving_yao;   // method 3
  std::optional<std::uint16_t> number1;     // method 2
  std::optional<std::uint16_t> number2;     // method 2
  std::string qike_time;
  std::string result;
  std::optional<std::string> upper_gua;  // method 3
  bool use_time_for_yao = false;          // method 2 only may set it

  static std::optional<std::string> read_arg(const Json& value, MeihuaSaveInput& out);
};

// "qian", "dui", "li", "zhen", "xun", "kan", "gen" or "kun", exactly.
bool valid_bagua_key(std::string_view text);

// The input trimmed and checked: "INVALID_LIUYAO_QIKE_TIME" first, then
// "INVALID_MEIHUA_INPUT" for every other rule.
Result<MeihuaSaveInput> normalized_meihua_save_input(MeihuaSaveInput input);

// The save body of a checked input, with the casting details in `extraData`.
Json meihua_save_payload(const MeihuaSaveInput& input);

struct DesktopMeihuaRecord {
  std::optional<Json> answer_content;  // key left out when absent
  std::optional<std::string> category_key;
  std::optional<std::string> created_at;
  std::optional<std::string> estimated_end_time;
  std::int64_t id = 0;
  std::optional<std::string> lower_gua;
  std::string matter;
  std::uint8_t method = 0;
  std::optional<std::uint8_t> moving_yao;
  std::optional<std::uint16_t> number1;
  std::optional<std::uint16_t> number2;
  std::string qike_time;
  std::string result;
  std::int8_t status = 0;
  std::optional<std::string> updated_at;
  std::optional<std::string> upper_gua;
  bool use_time_for_yao = false;
};

void to_json(Json& j, const DesktopMeihuaRecord& record);

// The casting details of a server item: its `extraData` (else `extra_data`)
// object, or that object written into a text of at most 32 KiB.
std::optional<Json> meihua_extra_data(const Json& item);

std::optional<DesktopMeihuaRecord> public_meihua_record(const Json& item, bool include_content);

}  // namespace zuvo::divination
