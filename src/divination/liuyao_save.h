// The liuyao save: the cast the page hands over, its checks, and the body the
// service stores (which public_liuyao_record reads back).
#pragma once

#include "divination/liuyao_record.h"
#include "platform/json.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::divination {

// Exactly three numbers when given as an argument (a list of another length
// is an argument error).
struct LiuyaoNumbersArg {
  LiuyaoNumbers values{};
  static std::optional<std::string> read_arg(const Json& value, LiuyaoNumbersArg& out);
};

struct LiuyaoSaveInput {
  std::string base_binary;
  std::string base_name;
  std::uint8_t base_number = 0;
  std::string category_key;
  std::string category_name;
  std::string changed_binary;
  std::string changed_name;
  std::uint8_t changed_number = 0;
  std::vector<LiuyaoLineInput> lines;
  std::string lower_name;
  std::string matter;
  std::uint8_t method = 0;
  std::optional<LiuyaoNumbersArg> numbers;  // number casting only
  std::string qike_time;
  std::string upper_name;
  std::string user_message;

  // Every member required except `numbers`; an object, or an array of the
  // sixteen in this order.
  static std::optional<std::string> read_arg(const Json& value, LiuyaoSaveInput& out);
};

// The input trimmed and checked: "INVALID_LIUYAO_QIKE_TIME", then
// "INVALID_LIUYAO_INPUT", "INVALID_LIUYAO_LINES", "INVALID_LIUYAO_HEXAGRAM",
// "INVALID_LIUYAO_NUMBERS", the first that applies.
Result<LiuyaoSaveInput> normalized_liuyao_save_input(LiuyaoSaveInput input);

// The service form of a line, with the coin description of its kind.
Json liuyao_mobile_line(const LiuyaoLineInput& line);

// The body of the save request for a checked input, or
// "INVALID_LIUYAO_RESULT" when the cast text cannot be written within 64 KiB.
Result<Json> liuyao_save_payload(const LiuyaoSaveInput& input);

}  // namespace zuvo::divination
