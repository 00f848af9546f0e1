// A saved liuyao casting as the page receives it, and the projection that
// reads one from whatever shape the service sent. The record lists, the
// record fetch and the save use it; so do the report commands.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::divination {

inline constexpr std::string_view kInvalidLiuyaoLines = "INVALID_LIUYAO_LINES";

// One cast line: "youngYin" (0), "youngYang" (1), "oldYin" (0, moving) or
// "oldYang" (1, moving). Six make a cast, bottom line first.
struct LiuyaoLineInput {
  std::string kind;
  bool moving = false;
  std::uint8_t value = 0;

  // An object {kind, moving, value}, or an array of the three.
  static std::optional<std::string> read_arg(const Json& value, LiuyaoLineInput& out);
  bool operator==(const LiuyaoLineInput&) const = default;
};

void to_json(Json& j, const LiuyaoLineInput& line);

// The line with its kind trimmed, or "INVALID_LIUYAO_LINES" when the kind is
// not one of the four or its value and moving flag do not match it.
Result<LiuyaoLineInput> normalized_liuyao_line(LiuyaoLineInput line);

using LiuyaoNumbers = std::array<std::uint16_t, 3>;

struct DesktopLiuyaoRecord {
  std::optional<Json> answer_content;  // key left out when absent
  std::optional<std::string> category_key;
  std::string category_name;  // empty when the service gave none
  std::optional<std::string> created_at;
  std::optional<std::string> estimated_end_time;
  std::int64_t id = 0;
  std::optional<std::vector<LiuyaoLineInput>> lines;  // six when present
  std::string matter;
  std::uint8_t method = 0;  // 1 coins, 2 numbers, 3 by hand
  std::optional<LiuyaoNumbers> numbers;
  std::string qike_time;
  std::int8_t status = 0;
  std::optional<std::string> updated_at;
};

void to_json(Json& j, const DesktopLiuyaoRecord& record);

// One server item as a record, or nothing when a required field is missing
// or out of range. `include_content` lets the report answer through.
std::optional<DesktopLiuyaoRecord> public_liuyao_record(const Json& item, bool include_content);

// Six lines from the first of "yaos", "yaoResults", "yao_results", "lines"
// present, else from "cast"."lines".
std::optional<std::vector<LiuyaoLineInput>> liuyao_lines_from_json(const Json& value);
std::optional<LiuyaoLineInput> liuyao_line_from_json(const Json& value);
// "number1" to "number3", each 1 to 999 (decimal text counts).
std::optional<LiuyaoNumbers> liuyao_numbers_from_json(const Json& value);

}  // namespace zuvo::divination
