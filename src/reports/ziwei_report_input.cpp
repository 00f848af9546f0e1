/*
 * Reads, checks and shapes the input of Ziwei report and palace reading requests, and takes the
 * text out of a reading reply. Input passes three steps in order: read_arg fills a struct from
 * JSON, a normalizing function returns a trimmed and checked copy or the first error, and a
 * payload function writes the request body. The payload functions check nothing themselves, so
 * they rely on normalized input. Both requests share one rule for birth data: chart id 0 needs it,
 * and other ids drop it.
 */
#include "reports/ziwei_report_input.h"

#include "reports/bazi_report_input.h"
#include "reports/chart_reports.h"
#include "reports/report_replies.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace zuvo::reports {

using namespace service;

namespace {

constexpr std::int32_t kMinBirthYear = 1900;
constexpr std::int32_t kMaxBirthYear = 2099;
constexpr std::size_t kMaxNameChars = 80;
constexpr double kMaxLongitude = 180;
constexpr std::uint64_t kMaxDayunIndex = 200;
// Index years have their own range, 1900 to 2200, which reaches past the latest birth year of
// 2099.
constexpr std::uint64_t kMinIndexYear = 1900;
constexpr std::uint64_t kMaxIndexYear = 2200;
constexpr std::size_t kMaxReadingChars = 200'000;

// 交友 and 仆役 name the same palace; both are accepted as sent.
constexpr std::array<std::string_view, 13> kPalaces{"命宫", "兄弟", "夫妻", "子女", "财帛", "疾厄", "迁移",
                                                    "交友", "仆役", "官禄", "田宅", "福德", "父母"};

// An Error converts to each Result type used here, so one helper serves functions with different
// results.
Error error(std::string_view code) {
  return fail(std::string(code));
}

bool index_year(std::string_view text) {
  // The upper limit goes to plus_decimal; the lower one is tested below, so 1899 is refused.
  const auto year = plus_decimal(text, kMaxIndexYear);
  return year && *year >= kMinIndexYear;
}

// Checks and trims the optional birth data, then applies the chart-0 rule.
std::optional<Error> clean_birth_info(std::int64_t bazi_id, std::optional<ZiweiBirthInfoInput>& info) {
  // Works on `info` in place, and returning nothing means success. Bad birth data fails the
  // request even for a chart other than 0, where good data would be dropped afterwards.
  if (info) {
    auto cleaned = normalized_ziwei_birth_info(std::move(*info));
    if (!cleaned) return std::move(cleaned).take_error();
    info = std::move(*cleaned);
  }
  if (bazi_id == 0 && !info) return error(kZiweiBirthInfoRequired);
  if (bazi_id != 0) info.reset();  // checked, but only the own record's data is sent
  return std::nullopt;
}

void put_birth_info(Json& body, const std::optional<ZiweiBirthInfoInput>& info) {
  // Without birth data the key is left out, not written as null. After clean_birth_info that is
  // the case for each chart id but 0.
  if (info) body["birthInfo"] = ziwei_birth_info_payload(*info);
}

}  // namespace

std::optional<std::string> ZiweiBirthInfoInput::read_arg(const Json& value, ZiweiBirthInfoInput& out) {
  // Filled as a local and moved to `out` only when the whole record was read, so a failed read
  // leaves the caller's value untouched. The returned text is the failure; nothing means success.
  ZiweiBirthInfoInput read;
  auto failure = shell::RecordArgs(value, "ZiweiBirthInfoInput")
                     .required("day", read.day)
                     .required("dayDivide", read.day_divide)
                     .required("gender", read.gender)
                     .required("hour", read.hour)
                     .required("isUnknownTime", read.is_unknown_time)
                     .optional("longitude", read.longitude)
                     .required("month", read.month)
                     .required("name", read.name)
                     .required("year", read.year)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

// Reads the fields without judging their values: a negative baziId or an unknown report type is
// refused later, by normalized_ziwei_generate_input.
std::optional<std::string> ZiweiGenerateReportInput::read_arg(const Json& value, ZiweiGenerateReportInput& out) {
  ZiweiGenerateReportInput read;
  auto failure = shell::RecordArgs(value, "ZiweiGenerateReportInput")
                     .required("baziId", read.bazi_id)
                     .optional("birthInfo", read.birth_info)
                     .required("dayDivide", read.day_divide)
                     .required("reportIndex", read.report_index)
                     .required("reportType", read.report_type)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

std::optional<std::string> ZiweiPalaceReadingInput::read_arg(const Json& value, ZiweiPalaceReadingInput& out) {
  ZiweiPalaceReadingInput read;
  auto failure = shell::RecordArgs(value, "ZiweiPalaceReadingInput")
                     .required("baziId", read.bazi_id)
                     .optional("birthInfo", read.birth_info)
                     .required("palace", read.palace)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

void to_json(Json& j, const ZiweiPalaceReading& reading) {
  j = Json::object();
  j["content"] = reading.content;
}

// Matches the exact word after trimming: " forward " becomes "forward", while "Forward" and blank
// text are refused. It serves both the request's own day divide and the one inside the birth data.
Result<std::string> normalized_day_divide(std::string_view text) {
  const std::string_view trimmed = trim_unicode_whitespace(text);
  if (trimmed != "forward" && trimmed != "current") return error(kInvalidZiweiDayDivide);
  return std::string(trimmed);
}

Result<ZiweiBirthInfoInput> normalized_ziwei_birth_info(ZiweiBirthInfoInput info) {
  // Checked first and with its own code; the remaining faults share kInvalidZiweiBirthInfo.
  auto divide = normalized_day_divide(info.day_divide);
  if (!divide) return std::move(divide).take_error();
  info.day_divide = std::move(*divide);
  // Trimmed before the tests below, so a name of blanks counts as empty and outer blanks do not
  // use up the length limit.
  info.name = std::string(trim_unicode_whitespace(info.name));
  // The name limit counts code points, not bytes: 80 Chinese characters pass although they take
  // 240 bytes in UTF-8. Gender is not trimmed, so " male" fails. The hour is checked even when the
  // time is marked unknown, and an absent longitude is accepted.
  const bool valid = info.year >= kMinBirthYear && info.year <= kMaxBirthYear &&
                     valid_calendar_date(info.year, info.month, info.day) && info.hour <= 23 &&
                     (info.gender == "male" || info.gender == "female") && !info.name.empty() &&
                     code_point_count(info.name) <= kMaxNameChars && !contains_control_character(info.name) &&
                     (!info.longitude || (std::isfinite(*info.longitude) && std::fabs(*info.longitude) <= kMaxLongitude));
  if (!valid) return error(kInvalidZiweiBirthInfo);
  return info;
}

bool valid_ziwei_report_index(std::string_view report_type, std::string_view index) {
  // Compared as text, so "00" is refused although it is also zero.
  if (report_type == kZiweiAnalysis) return index == "0";
  if (report_type == kZiweiDayunAnalysis) return plus_decimal(index, kMaxDayunIndex).has_value();
  if (report_type == kZiweiLiunianAnalysis) return index_year(index);
  if (report_type == kZiweiLiuyueAnalysis) {
    // The index is year, dash, month: "2024-5" splits into 2024 and 5. "2024" has no dash and
    // fails, and month 0 is caught by the lower bound below.
    const std::size_t dash = index.find('-');
    if (dash == std::string_view::npos) return false;
    const auto month = plus_decimal(index.substr(dash + 1), 12);
    return index_year(index.substr(0, dash)) && month && *month >= 1;
  }
  // A report type without a branch above has no valid index, so a new type must be added here as
  // well.
  return false;
}

Result<std::string> normalized_ziwei_palace(std::string_view text) {
  const std::string_view trimmed = trim_unicode_whitespace(text);
  // The whole name must match: " 财帛 " is accepted as "财帛", but "财" alone is not.
  if (std::find(kPalaces.begin(), kPalaces.end(), trimmed) == kPalaces.end()) return error(kInvalidZiweiPalace);
  return std::string(trimmed);
}

Result<ZiweiGenerateReportInput> normalized_ziwei_generate_input(ZiweiGenerateReportInput in) {
  // 0 is allowed: it marks a request that brings its own birth data, which clean_birth_info then
  // insists on.
  if (in.bazi_id < 0) return error(kInvalidZiweiBaziId);
  // The type has to be normalized before the index is checked, because it decides which indexes
  // are valid.
  auto type = normalized_ziwei_report_type(in.report_type);
  if (!type) return std::move(type).take_error();
  in.report_type = std::move(*type);
  // Trimmed first because the index check takes the text as it stands: " 0 " passes only once it
  // is "0".
  in.report_index = std::string(trim_unicode_whitespace(in.report_index));
  if (!valid_ziwei_report_index(in.report_type, in.report_index)) return error(kInvalidZiweiReportIndex);
  auto divide = normalized_day_divide(in.day_divide);
  if (!divide) return std::move(divide).take_error();
  in.day_divide = std::move(*divide);
  // The birth data has a day divide of its own, checked separately; nothing here requires the two
  // to agree.
  if (auto failure = clean_birth_info(in.bazi_id, in.birth_info)) return std::move(*failure);
  return in;
}

Result<ZiweiPalaceReadingInput> normalized_ziwei_palace_input(ZiweiPalaceReadingInput in) {
  if (in.bazi_id < 0) return error(kInvalidZiweiBaziId);
  auto palace = normalized_ziwei_palace(in.palace);
  if (!palace) return std::move(palace).take_error();
  in.palace = std::move(*palace);
  // This request has no day divide at the top level, so one is checked only when birth data came
  // along.
  if (auto failure = clean_birth_info(in.bazi_id, in.birth_info)) return std::move(*failure);
  return in;
}

Json ziwei_birth_info_payload(const ZiweiBirthInfoInput& info) {
  return Json{{"day", info.day},
              {"dayDivide", info.day_divide},
              {"gender", info.gender},
              {"hour", info.hour},
              {"isUnknownTime", info.is_unknown_time},
              {"longitude", or_null(info.longitude)},
              {"month", info.month},
              {"name", info.name},
              {"year", info.year}};
}

Json ziwei_generate_report_payload(const ZiweiGenerateReportInput& in) {
  Json body = Json::object();
  // The body mixes key styles, `bazi_id` and `report_type` beside `birthInfo` and `dayDivide`.
  // These names go out in the request, so do not even them out.
  body["bazi_id"] = in.bazi_id;
  put_birth_info(body, in.birth_info);
  body["dayDivide"] = in.day_divide;
  body["report_index"] = in.report_index;
  body["report_type"] = in.report_type;
  body["version"] = 1;
  return body;
}

Json ziwei_palace_reading_payload(const ZiweiPalaceReadingInput& in) {
  Json body = Json::object();
  body["bazi_id"] = in.bazi_id;
  put_birth_info(body, in.birth_info);
  body["palace"] = in.palace;
  return body;
}

std::optional<std::string> ziwei_palace_reading_text(const Json& data) {
  // A reply may be the bare text or an object holding it; null, numbers and arrays give nothing.
  if (data.is_string()) {
    const std::string_view trimmed = trim_unicode_whitespace(data.get_ref<const std::string&>());
    // Counted after trimming, in code points. Blank text gives nothing, and text over 200,000 is
    // refused whole, not cut.
    const std::size_t chars = code_point_count(trimmed);
    if (chars < 1 || chars > kMaxReadingChars) return std::nullopt;
    return std::string(trimmed);
  }
  if (!data.is_object()) return std::nullopt;
  return json_text(data, {"content", "reading", "markdown", "answer", "answerContent"}, kMaxReadingChars);
}

}  // namespace zuvo::reports
