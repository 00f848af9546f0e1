/*
 * Turns the page's JSON into typed bazi report requests, cleans them and builds the bodies to
 * send. Data passes through three stages: the read_arg functions fill the structs, the normalized_
 * functions trim, check and rewrite them, and the payload functions write them out without
 * checking again, so they must be given cleaned values. Both kinds of request carry the same chart
 * snapshot, which is cleaned before the request's own index or date is compared with it. Cleaning
 * stops at the first failure, so the order of the checks decides which error code the page sees.
 */
#include "reports/bazi_report_input.h"

#include "reports/chart_reports.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace zuvo::reports {

using namespace service;

namespace {

constexpr std::int32_t kMinReportYear = 1900;
constexpr std::int32_t kMaxReportYear = 2200;
// Wider than the report years, so a luck pillar that starts before 1900 or ends after 2200 still
// passes.
constexpr std::int32_t kMinDayunYear = 1800;
constexpr std::int32_t kMaxDayunYear = 2300;
constexpr std::int32_t kMaxStartAge = 200;
constexpr std::size_t kBaziPlaces = 8;
// Both name limits count code points, not bytes, so a name of 80 Chinese characters fits although
// it takes 240 bytes or more.
constexpr std::size_t kMaxNickNameChars = 80;
constexpr std::size_t kMaxMonthNameChars = 40;
constexpr std::size_t kMaxDayunCount = 20;

// The daily report has its own input and checks, so it does not go through this list.
constexpr std::array<std::string_view, 4> kRequestTypes{kBaziAnalysis, kDayunAnalysis, kLiunianAnalysis,
                                                       kLiuyueAnalysis};

Error error(std::string_view code) {
  return fail(std::string(code));
}

// The zeros are not a date; a value is meaningful only once report_date has filled it.
struct ReportDate {
  std::int32_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
};

// Takes 64 bits so that a parsed year can be checked before it is narrowed to 32. Both ends are
// included.
bool in_report_years(std::int64_t year) {
  return year >= kMinReportYear && year <= kMaxReportYear;
}

// No zero padding: 2024, 3, 5 gives "2024-3-5". The daily check compares two such texts, so both
// sides must be built here.
std::string short_date(std::int32_t year, unsigned month, unsigned day) {
  return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

// Three non-empty parts split at every "-": the year (an optional sign), the
// month and the day; a real date in the report years.
std::optional<ReportDate> report_date(std::string_view text) {
  std::array<std::string_view, 3> parts;
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t dash = text.find('-', start);
    // Tested before the store, so a fourth part, as in "2024-3-5-6", is refused instead of being
    // written past the array.
    if (count == parts.size()) return std::nullopt;
    parts[count++] = text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  if (count != parts.size()) return std::nullopt;
  const auto year = parse_decimal_i64(parts[0]);
  // 255 only makes the narrowing to 8 bits below lossless; whether the month and day exist is left
  // to valid_calendar_date.
  const auto month = plus_decimal(parts[1], 255);
  const auto day = plus_decimal(parts[2], 255);
  if (!year || !month || !day || !in_report_years(*year)) return std::nullopt;
  ReportDate date{static_cast<std::int32_t>(*year), static_cast<std::uint8_t>(*month),
                  static_cast<std::uint8_t>(*day)};
  if (!valid_calendar_date(date.year, date.month, date.day)) return std::nullopt;
  return date;
}

// H:M or H:M:S, each part an optional "+" and digits.
std::optional<std::array<unsigned, 3>> report_time(std::string_view text) {
  // Seconds stay 0 when they are left out: "9:05" gives 9, 5, 0.
  std::array<unsigned, 3> hms{0, 0, 0};
  constexpr std::array<unsigned, 3> kMax{23, 59, 59};
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    if (count == hms.size()) return std::nullopt;
    const auto part = text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    // The limit follows the position, so "24:00" fails on the hour and "23:59:60" on the seconds.
    const auto value = plus_decimal(part, kMax[count]);
    if (!value) return std::nullopt;
    hms[count++] = static_cast<unsigned>(*value);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  // An hour alone is not a time; minutes are required.
  if (count < 2) return std::nullopt;
  return hms;
}

// "INVALID_BAZI_REPORT_USER" for the chart's characters, name, gender and luck count.
bool valid_snapshot_user(const BaziReportUserSnapshotInput& s) {
  // Expects the places and the name already trimmed, since stray spaces would count as characters
  // here.
  if (s.bazi.size() != kBaziPlaces) return false;
  std::string chart;
  for (const std::string& place : s.bazi) {
    // Each place must hold exactly one character. Checking only the joined text would let one
    // place with two characters make up for an empty one.
    if (!is_valid_utf8(place) || code_point_count(place) != 1) return false;
    chart += place;
  }
  if (!valid_bazi(chart)) return false;
  const std::size_t name_chars = code_point_count(s.nick_name);
  if (name_chars < 1 || name_chars > kMaxNickNameChars || contains_control_character(s.nick_name)) return false;
  if (s.gender != "male" && s.gender != "female") return false;
  // Only the number of luck pillars, 1 to 20, is checked here; the caller cleans each entry
  // afterwards.
  return !s.da_yun_array.empty() && s.da_yun_array.size() <= kMaxDayunCount;
}

// Cleans `text` in place by `rule`; the rule's failure comes back.
template <class Rule>
std::optional<Error> clean(std::string& text, Rule&& rule) {
  // On failure `text` keeps its old value. An empty result means success, which lets callers write
  // the call as the condition of an `if` and return the error it holds.
  auto cleaned = rule(text);
  if (!cleaned) return std::move(cleaned).take_error();
  text = std::move(*cleaned);
  return std::nullopt;
}

// Shared by the current luck pillar and the entries of the list, so both are written in the same
// form.
Json dayun_payload(const BaziReportDaYunInput& d) {
  return Json{{"endYear", d.end_year}, {"ganZhi", d.gan_zhi}, {"startAge", d.start_age}, {"startYear", d.start_year}};
}

// The three snapshot keys the page may also write in camelCase.
constexpr std::array<std::pair<const char*, const char*>, 3> kSnapshotAliases{{
    {"birth_time", "birthTime"},
    {"is_solar_time", "isSolarTime"},
    {"nick_name", "nickName"},
}};

}  // namespace

std::optional<std::uint64_t> plus_decimal(std::string_view text, std::uint64_t max) {
  // A leading minus is refused by its character and not by the value, so "-0" fails too.
  if (text.empty() || text.front() == '-') return std::nullopt;
  const auto value = parse_decimal_i64(text);
  // The sign is tested before the cast; a negative number cast to unsigned would become a huge
  // one.
  if (!value || *value < 0 || static_cast<std::uint64_t>(*value) > max) return std::nullopt;
  return static_cast<std::uint64_t>(*value);
}

std::optional<std::string> BaziReportDaYunInput::read_arg(const Json& value, BaziReportDaYunInput& out) {
  // Read into a local first, so `out` is untouched when a field is missing or wrong. The returned
  // text describes the failure; nothing means success. The other read_arg functions follow the
  // same pattern.
  BaziReportDaYunInput read;
  auto failure = shell::RecordArgs(value, "BaziReportDaYunInput")
                     .required("endYear", read.end_year)
                     .required("ganZhi", read.gan_zhi)
                     .required("startAge", read.start_age)
                     .required("startYear", read.start_year)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

std::optional<std::string> BaziReportLiuNianInput::read_arg(const Json& value, BaziReportLiuNianInput& out) {
  BaziReportLiuNianInput read;
  auto failure = shell::RecordArgs(value, "BaziReportLiuNianInput")
                     .required("ganZhi", read.gan_zhi)
                     .required("year", read.year)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

std::optional<std::string> BaziReportLiuYueInput::read_arg(const Json& value, BaziReportLiuYueInput& out) {
  BaziReportLiuYueInput read;
  auto failure = shell::RecordArgs(value, "BaziReportLiuYueInput")
                     .required("dateTime", read.date_time)
                     .required("ganZhi", read.gan_zhi)
                     .required("name", read.name)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

std::optional<std::string> BaziReportLiuRiInput::read_arg(const Json& value, BaziReportLiuRiInput& out) {
  // The day and month come as separate numbers; that they form a real date with the year is
  // checked later, in normalized_bazi_report_snapshot.
  BaziReportLiuRiInput read;
  auto failure = shell::RecordArgs(value, "BaziReportLiuRiInput")
                     .required("day", read.day)
                     .required("month", read.month)
                     .required("year", read.year)
                     .required("zhu", read.zhu)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

std::optional<std::string> BaziReportUserSnapshotInput::read_arg(const Json& value, BaziReportUserSnapshotInput& out) {
  // The camelCase forms are renamed in a copy; a record naming both forms of
  // one field is refused rather than one of them silently winning.
  const Json* source = &value;
  // Stays unused unless an alias turns up, so a record already in snake_case is read without a
  // copy. A value that is not an object goes to RecordArgs as it is.
  Json renamed;
  if (value.is_object()) {
    for (const auto& [key, alias] : kSnapshotAliases) {
      auto camel = value.find(alias);
      if (camel == value.end()) continue;
      if (value.contains(key)) return "duplicate field `" + std::string(key) + "`";
      // Copies the record at the first alias only; copying again at the next one would undo the
      // renames already made.
      if (source != &renamed) {
        renamed = value;
        source = &renamed;
      }
      // `camel` points into `value`, not into the copy, so it stays valid while the copy is
      // changed. With "birthTime" present, the copy ends up holding only "birth_time".
      renamed[key] = *camel;
      renamed.erase(alias);
    }
  }
  BaziReportUserSnapshotInput read;
  auto failure = shell::RecordArgs(*source, "BaziReportUserSnapshotInput")
                     .required("bazi", read.bazi)
                     .required("birth_time", read.birth_time)
                     .required("currentDayun", read.current_dayun)
                     .required("currentLiuNian", read.current_liu_nian)
                     .required("currentLiuRi", read.current_liu_ri)
                     .required("currentLiuYue", read.current_liu_yue)
                     .required("daYunArray", read.da_yun_array)
                     .required("gender", read.gender)
                     .required("is_solar_time", read.is_solar_time)
                     .required("nick_name", read.nick_name)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

std::optional<std::string> BaziGenerateReportInput::read_arg(const Json& value, BaziGenerateReportInput& out) {
  // Only the shape is read here; whether the index fits the type and the snapshot is decided by
  // normalized_bazi_generate_input.
  BaziGenerateReportInput read;
  auto failure = shell::RecordArgs(value, "BaziGenerateReportInput")
                     .required("baziId", read.bazi_id)
                     .required("reportIndex", read.report_index)
                     .required("reportType", read.report_type)
                     .required("user", read.user)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

std::optional<std::string> BaziGenerateDailyReportInput::read_arg(const Json& value,
                                                                  BaziGenerateDailyReportInput& out) {
  BaziGenerateDailyReportInput read;
  auto failure = shell::RecordArgs(value, "BaziGenerateDailyReportInput")
                     .required("ganZhi", read.gan_zhi)
                     .required("reportDate", read.report_date)
                     .required("user", read.user)
                     .finish();
  if (!failure) out = std::move(read);
  return failure;
}

Result<std::string> normalized_bazi_report_ganzhi(std::string_view text) {
  // The trimmed view points into the caller's text, so the answer is copied into a string of its
  // own.
  const std::string_view trimmed = trim_unicode_whitespace(text);
  if (!is_stem_branch_pair(trimmed)) return error(kInvalidBaziReportGanzhi);
  return std::string(trimmed);
}

Result<std::string> normalized_bazi_report_date(std::string_view text) {
  const auto date = report_date(trim_unicode_whitespace(text));
  if (!date) return error(kInvalidBaziReportDate);
  return short_date(date->year, date->month, date->day);
}

Result<std::string> normalized_bazi_report_date_time(std::string_view text) {
  const std::string_view trimmed = trim_unicode_whitespace(text);
  // A space is looked for first and "T" only when there is none. The text is already trimmed, so a
  // space found here lies inside it.
  std::size_t split = trimmed.find(' ');
  if (split == std::string_view::npos) split = trimmed.find('T');
  if (split == std::string_view::npos) return error(kInvalidBaziReportDateTime);
  const auto date = report_date(trim_unicode_whitespace(trimmed.substr(0, split)));
  const auto time = report_time(trimmed.substr(split + 1));
  if (!date || !time) return error(kInvalidBaziReportDateTime);
  // Large enough: the year has four digits after the range check, so the result is 19 characters
  // and a terminator. "2024-3-5T9:05" becomes "2024-03-05 09:05:00".
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02u-%02u %02u:%02u:%02u", static_cast<int>(date->year),
                static_cast<unsigned>(date->month), static_cast<unsigned>(date->day), (*time)[0], (*time)[1],
                (*time)[2]);
  return std::string(out);
}

Result<BaziReportDaYunInput> normalized_bazi_report_dayun(BaziReportDaYunInput d) {
  // The pillar's characters are checked before its numbers, so when both are wrong the page gets
  // the ganzhi code.
  if (auto failure = clean(d.gan_zhi, normalized_bazi_report_ganzhi)) return std::move(*failure);
  const auto in_years = [](std::int32_t year) { return year >= kMinDayunYear && year <= kMaxDayunYear; };
  // Start and end may be the same year, and ages 0 and 200 are both accepted.
  if (!in_years(d.start_year) || !in_years(d.end_year) || d.start_year > d.end_year || d.start_age < 0 ||
      d.start_age > kMaxStartAge) {
    return error(kInvalidBaziReportDayun);
  }
  return d;
}

Result<BaziReportUserSnapshotInput> normalized_bazi_report_snapshot(BaziReportUserSnapshotInput s) {
  // Must come before valid_snapshot_user, which wants exactly one character in each place and
  // measures the name as it stands.
  for (std::string& place : s.bazi) place = strip_whitespace(place);
  s.nick_name = std::string(trim_unicode_whitespace(s.nick_name));
  if (auto failure = clean(s.birth_time, normalized_bazi_report_date_time)) return std::move(*failure);
  if (!valid_snapshot_user(s)) return error(kInvalidBaziReportUser);

  // The pillar is moved out and put back once cleaned. On failure the whole snapshot is given up,
  // so its emptied field is never seen.
  auto current = normalized_bazi_report_dayun(std::move(s.current_dayun));
  if (!current) return std::move(current).take_error();
  s.current_dayun = std::move(*current);
  for (BaziReportDaYunInput& entry : s.da_yun_array) {
    auto cleaned = normalized_bazi_report_dayun(std::move(entry));
    if (!cleaned) return std::move(cleaned).take_error();
    entry = std::move(*cleaned);
  }

  if (auto failure = clean(s.current_liu_nian.gan_zhi, normalized_bazi_report_ganzhi)) return std::move(*failure);
  if (!in_report_years(s.current_liu_nian.year)) return error(kInvalidBaziReportLiunian);

  BaziReportLiuYueInput& month = s.current_liu_yue;
  if (auto failure = clean(month.gan_zhi, normalized_bazi_report_ganzhi)) return std::move(*failure);
  if (auto failure = clean(month.date_time, normalized_bazi_report_date_time)) return std::move(*failure);
  // The month name may be empty after trimming, unlike the nickname; only its length and control
  // characters are checked.
  month.name = std::string(trim_unicode_whitespace(month.name));
  if (code_point_count(month.name) > kMaxMonthNameChars || contains_control_character(month.name)) {
    return error(kInvalidBaziReportLiuyue);
  }

  BaziReportLiuRiInput& day = s.current_liu_ri;
  if (auto failure = clean(day.zhu, normalized_bazi_report_ganzhi)) return std::move(*failure);
  // The calendar check alone would accept years outside the report range, so both tests are
  // needed.
  if (!in_report_years(day.year) || !valid_calendar_date(day.year, day.month, day.day)) {
    return error(kInvalidBaziReportLiuri);
  }
  return s;
}

Result<BaziGenerateReportInput> normalized_bazi_generate_input(BaziGenerateReportInput in) {
  // Zero is accepted; only negative ids are refused.
  if (in.bazi_id < 0) return error(kInvalidBaziReportId);
  in.report_type = std::string(trim_unicode_whitespace(in.report_type));
  if (std::find(kRequestTypes.begin(), kRequestTypes.end(), in.report_type) == kRequestTypes.end()) {
    return error(kInvalidBaziReportType);
  }
  // Cleaned before the index is looked at, because the index is compared with the cleaned pillars
  // below.
  auto user = normalized_bazi_report_snapshot(std::move(in.user));
  if (!user) return std::move(user).take_error();
  in.user = std::move(*user);

  const std::string index(trim_unicode_whitespace(in.report_index));
  if (in.report_type == kLiuyueAnalysis) {
    // Both sides are compared in the normalised form, so an index of "2024-3-5T0:00" matches a
    // month that starts at "2024-03-05 00:00:00".
    auto date_time = normalized_bazi_report_date_time(index);
    if (!date_time || *date_time != in.user.current_liu_yue.date_time) return error(kInvalidBaziReportIndex);
    in.report_index = std::move(*date_time);
    return in;
  }
  // "0" is left for kBaziAnalysis, the one type not handled by name here. The other two expect the
  // luck pillar's characters or the year in plain decimal. The comparison is textual, so "+2024"
  // does not match 2024.
  std::string wanted = "0";
  if (in.report_type == kDayunAnalysis) wanted = in.user.current_dayun.gan_zhi;
  if (in.report_type == kLiunianAnalysis) wanted = std::to_string(in.user.current_liu_nian.year);
  if (index != wanted) return error(kInvalidBaziReportIndex);
  in.report_index = index;
  return in;
}

Result<BaziGenerateDailyReportInput> normalized_bazi_generate_daily_input(BaziGenerateDailyReportInput in) {
  auto user = normalized_bazi_report_snapshot(std::move(in.user));
  if (!user) return std::move(user).take_error();
  in.user = std::move(*user);
  if (auto failure = clean(in.gan_zhi, normalized_bazi_report_ganzhi)) return std::move(*failure);
  if (auto failure = clean(in.report_date, normalized_bazi_report_date)) return std::move(*failure);
  const BaziReportLiuRiInput& day = in.user.current_liu_ri;
  // The request must name the same day as the snapshot. "2024-03-05" was shortened to "2024-3-5"
  // above, which is what day 5, month 3 of 2024 gives here; without that step padded dates would
  // fail.
  if (in.gan_zhi != day.zhu || in.report_date != short_date(day.year, day.month, day.day)) {
    return error(kInvalidBaziDailyReportContext);
  }
  return in;
}

Json bazi_report_snapshot_payload(const BaziReportUserSnapshotInput& s) {
  // Built in the order of the list, so the luck pillars reach the body in the order the page gave
  // them.
  Json dayuns = Json::array();
  for (const BaziReportDaYunInput& d : s.da_yun_array) dayuns.push_back(dayun_payload(d));
  const BaziReportLiuRiInput& day = s.current_liu_ri;
  const BaziReportLiuYueInput& month = s.current_liu_yue;
  // Writes the three fields that have aliases under their snake_case keys, whichever form the page
  // used; the rest keep the camelCase keys they are read by.
  return Json{
      {"bazi", s.bazi},
      {"birth_time", s.birth_time},
      {"currentDayun", dayun_payload(s.current_dayun)},
      {"currentLiuNian", {{"ganZhi", s.current_liu_nian.gan_zhi}, {"year", s.current_liu_nian.year}}},
      {"currentLiuRi", {{"day", day.day}, {"month", day.month}, {"year", day.year}, {"zhu", day.zhu}}},
      {"currentLiuYue", {{"dateTime", month.date_time}, {"ganZhi", month.gan_zhi}, {"name", month.name}}},
      {"daYunArray", std::move(dayuns)},
      {"gender", s.gender},
      {"is_solar_time", s.is_solar_time},
      {"nick_name", s.nick_name},
  };
}

Json bazi_generate_report_payload(const BaziGenerateReportInput& in) {
  // The top-level keys are snake_case, unlike the "baziId" style read from the page, so the two
  // sets of names must be kept apart when a field is added.
  return Json{{"bazi_id", in.bazi_id},
              {"message", ""},
              {"report_index", in.report_index},
              {"report_type", in.report_type},
              {"user", bazi_report_snapshot_payload(in.user)},
              {"version", 4}};
}

Json bazi_generate_daily_report_payload(const BaziGenerateDailyReportInput& in) {
  // The key is "ganzhi" here but "ganZhi" inside the snapshot, and the version differs from that
  // of the other request body.
  return Json{{"ganzhi", in.gan_zhi},
              {"message", ""},
              {"report_date", in.report_date},
              {"user", bazi_report_snapshot_payload(in.user)},
              {"version", 3}};
}

}  // namespace zuvo::reports
