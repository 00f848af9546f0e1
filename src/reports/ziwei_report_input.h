// What the page sends about a ziwei chart: the birth data, a report request
// and a palace reading request; the checks that clean them (each answering
// the cleaned value or one error code), the request bodies, and the reading
// taken from the service's reply.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::reports {

inline constexpr std::string_view kInvalidZiweiBaziId = "INVALID_ZIWEI_BAZI_ID";
inline constexpr std::string_view kInvalidZiweiReportIndex = "INVALID_ZIWEI_REPORT_INDEX";
inline constexpr std::string_view kInvalidZiweiDayDivide = "INVALID_ZIWEI_DAY_DIVIDE";
inline constexpr std::string_view kInvalidZiweiBirthInfo = "INVALID_ZIWEI_BIRTH_INFO";
inline constexpr std::string_view kZiweiBirthInfoRequired = "ZIWEI_BIRTH_INFO_REQUIRED";
inline constexpr std::string_view kInvalidZiweiPalace = "INVALID_ZIWEI_PALACE";
inline constexpr std::string_view kInvalidZiweiReportId = "INVALID_ZIWEI_REPORT_ID";

struct ZiweiBirthInfoInput {
  std::uint8_t day = 0;
  std::string day_divide;
  std::string gender;
  std::uint8_t hour = 0;
  bool is_unknown_time = false;
  std::optional<double> longitude;
  std::uint8_t month = 0;
  std::string name;
  std::int32_t year = 0;

  static std::optional<std::string> read_arg(const Json& value, ZiweiBirthInfoInput& out);
};

struct ZiweiGenerateReportInput {
  std::int64_t bazi_id = 0;
  std::optional<ZiweiBirthInfoInput> birth_info;
  std::string day_divide;
  std::string report_index;
  std::string report_type;

  static std::optional<std::string> read_arg(const Json& value, ZiweiGenerateReportInput& out);
};

struct ZiweiPalaceReadingInput {
  std::int64_t bazi_id = 0;
  std::optional<ZiweiBirthInfoInput> birth_info;
  std::string palace;

  static std::optional<std::string> read_arg(const Json& value, ZiweiPalaceReadingInput& out);
};

// The reply of a palace reading: key `content`.
struct ZiweiPalaceReading {
  std::string content;
};
void to_json(Json& j, const ZiweiPalaceReading& reading);

// "forward" or "current" after trimming; else "INVALID_ZIWEI_DAY_DIVIDE".
Result<std::string> normalized_day_divide(std::string_view text);
// Trimmed name and day divide; a bad day divide answers its own code, every
// other failure "INVALID_ZIWEI_BIRTH_INFO".
Result<ZiweiBirthInfoInput> normalized_ziwei_birth_info(ZiweiBirthInfoInput info);
// Whether a trimmed index has the form of a (valid) ziwei report type.
bool valid_ziwei_report_index(std::string_view report_type, std::string_view index);
// One of the thirteen palace names after trimming; else "INVALID_ZIWEI_PALACE".
Result<std::string> normalized_ziwei_palace(std::string_view text);

// The checks in their order. Birth data is required for chart 0 and dropped
// (once checked) for every other chart.
Result<ZiweiGenerateReportInput> normalized_ziwei_generate_input(ZiweiGenerateReportInput input);
Result<ZiweiPalaceReadingInput> normalized_ziwei_palace_input(ZiweiPalaceReadingInput input);

Json ziwei_birth_info_payload(const ZiweiBirthInfoInput& info);
Json ziwei_generate_report_payload(const ZiweiGenerateReportInput& input);
Json ziwei_palace_reading_payload(const ZiweiPalaceReadingInput& input);

// The reading in a reply's `data`: a text, or the first present of
// "content", "reading", "markdown", "answer", "answerContent" of an object;
// trimmed, 1 to 200,000 characters.
std::optional<std::string> ziwei_palace_reading_text(const Json& data);

}  // namespace zuvo::reports
