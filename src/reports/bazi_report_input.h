// What the page sends to have a bazi report written: the request (natal
// chart, luck pillar, year or month), the daily request, and the chart
// snapshot that both carry; the checks that clean them, each answering the
// cleaned value or one error code; and the request bodies built from the
// cleaned values.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::reports {

inline constexpr std::string_view kInvalidBaziReportId = "INVALID_BAZI_REPORT_ID";
inline constexpr std::string_view kInvalidBaziReportType = "INVALID_BAZI_REPORT_TYPE";
inline constexpr std::string_view kInvalidBaziReportIndex = "INVALID_BAZI_REPORT_INDEX";
inline constexpr std::string_view kInvalidBaziDailyReportContext = "INVALID_BAZI_DAILY_REPORT_CONTEXT";
inline constexpr std::string_view kInvalidBaziDailyReportProfile = "INVALID_BAZI_DAILY_REPORT_PROFILE";
inline constexpr std::string_view kInvalidBaziReportDate = "INVALID_BAZI_REPORT_DATE";
inline constexpr std::string_view kInvalidBaziReportUser = "INVALID_BAZI_REPORT_USER";
inline constexpr std::string_view kInvalidBaziReportDateTime = "INVALID_BAZI_REPORT_DATE_TIME";
inline constexpr std::string_view kInvalidBaziReportGanzhi = "INVALID_BAZI_REPORT_GANZHI";
inline constexpr std::string_view kInvalidBaziReportDayun = "INVALID_BAZI_REPORT_DAYUN";
inline constexpr std::string_view kInvalidBaziReportLiunian = "INVALID_BAZI_REPORT_LIUNIAN";
inline constexpr std::string_view kInvalidBaziReportLiuyue = "INVALID_BAZI_REPORT_LIUYUE";
inline constexpr std::string_view kInvalidBaziReportLiuri = "INVALID_BAZI_REPORT_LIURI";

// A luck pillar.
struct BaziReportDaYunInput {
  std::int32_t end_year = 0;
  std::string gan_zhi;
  std::int32_t start_age = 0;
  std::int32_t start_year = 0;

  static std::optional<std::string> read_arg(const Json& value, BaziReportDaYunInput& out);
};

// The current year pillar.
struct BaziReportLiuNianInput {
  std::string gan_zhi;
  std::int32_t year = 0;

  static std::optional<std::string> read_arg(const Json& value, BaziReportLiuNianInput& out);
};

// The current month pillar; `date_time` is the start of its period.
struct BaziReportLiuYueInput {
  std::string date_time;
  std::string gan_zhi;
  std::string name;

  static std::optional<std::string> read_arg(const Json& value, BaziReportLiuYueInput& out);
};

// The current day pillar.
struct BaziReportLiuRiInput {
  std::uint8_t day = 0;
  std::uint8_t month = 0;
  std::int32_t year = 0;
  std::string zhu;

  static std::optional<std::string> read_arg(const Json& value, BaziReportLiuRiInput& out);
};

// The chart as the page computed it. `birth_time`, `is_solar_time` and
// `nick_name` are also read under their camelCase keys (one form per record).
struct BaziReportUserSnapshotInput {
  std::vector<std::string> bazi;
  std::string birth_time;
  BaziReportDaYunInput current_dayun;
  BaziReportLiuNianInput current_liu_nian;
  BaziReportLiuRiInput current_liu_ri;
  BaziReportLiuYueInput current_liu_yue;
  std::vector<BaziReportDaYunInput> da_yun_array;
  std::string gender;
  bool is_solar_time = false;
  std::string nick_name;

  static std::optional<std::string> read_arg(const Json& value, BaziReportUserSnapshotInput& out);
};

struct BaziGenerateReportInput {
  std::int64_t bazi_id = 0;
  std::string report_index;
  std::string report_type;
  BaziReportUserSnapshotInput user;

  static std::optional<std::string> read_arg(const Json& value, BaziGenerateReportInput& out);
};

struct BaziGenerateDailyReportInput {
  std::string gan_zhi;
  std::string report_date;
  BaziReportUserSnapshotInput user;

  static std::optional<std::string> read_arg(const Json& value, BaziGenerateDailyReportInput& out);
};

// Decimal digits after an optional "+" (leading zeros allowed) of a value
// up to `max`; nothing for any other text. The number form of report dates,
// times and indexes.
std::optional<std::uint64_t> plus_decimal(std::string_view text, std::uint64_t max);

// A stem then a branch, trimmed; anything else "INVALID_BAZI_REPORT_GANZHI".
Result<std::string> normalized_bazi_report_ganzhi(std::string_view text);
// Year-month-day of a real date with year 1900 to 2200, parts decimal (an
// optional "+"), in the short form 2024-3-5; else "INVALID_BAZI_REPORT_DATE".
Result<std::string> normalized_bazi_report_date(std::string_view text);
// A date by the date rule, a space or "T", then H:M or H:M:S; answered as
// YYYY-MM-DD HH:MM:SS; else "INVALID_BAZI_REPORT_DATE_TIME".
Result<std::string> normalized_bazi_report_date_time(std::string_view text);

Result<BaziReportDaYunInput> normalized_bazi_report_dayun(BaziReportDaYunInput dayun);
Result<BaziReportUserSnapshotInput> normalized_bazi_report_snapshot(BaziReportUserSnapshotInput snapshot);
// The index then agrees with the type (the month's index becomes the month
// pillar's normalised date-time).
Result<BaziGenerateReportInput> normalized_bazi_generate_input(BaziGenerateReportInput input);
// `report_date` then in the short form.
Result<BaziGenerateDailyReportInput> normalized_bazi_generate_daily_input(BaziGenerateDailyReportInput input);

// Bodies of cleaned inputs (sorted keys once written).
Json bazi_report_snapshot_payload(const BaziReportUserSnapshotInput& snapshot);
Json bazi_generate_report_payload(const BaziGenerateReportInput& input);
Json bazi_generate_daily_report_payload(const BaziGenerateDailyReportInput& input);

}  // namespace zuvo::reports
