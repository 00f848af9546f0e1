// The checks of a ziwei report request and a palace reading: report types
// and the index form of each, the day divide, the birth data, the palaces,
// the order of the checks, the bodies, and the reading taken from a reply.
#include "reports/chart_reports.h"
#include "reports/ziwei_report_input.h"

#include "reports_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zuvo::reports {
namespace {

using namespace test_support;

// A complete, valid set of birth data without a longitude, so the bodies below show that a missing
// one is sent as null. Tests change one field at a time from here.
Json page_birth_info() {
  return Json{{"day", 17},     {"dayDivide", "forward"}, {"gender", "female"}, {"hour", 8},     {"isUnknownTime", false},
              {"month", 5},    {"name", "王五"},         {"year", 1990}};
}

// The defaults make a request that passes every check, so a test names only what it wants to vary.
// Birth data is present whatever the chart id, which lets the cases for saved charts show that it
// is left out of the body.
Json page_generate_input(std::int64_t bazi_id = 0, std::string_view type = "ziwei_analysis",
                         std::string_view index = "0") {
  return Json{{"baziId", bazi_id},
              {"birthInfo", page_birth_info()},
              {"dayDivide", "current"},
              {"reportIndex", index},
              {"reportType", type}};
}

TEST(ZiweiReportInput, ReportTypesAndTheirIndexes) {
  // Spaces and tabs around the type are trimmed, but the case of the letters counts:
  // "Ziwei_analysis" is refused below.
  EXPECT_EQ(*normalized_ziwei_report_type(" ziwei_liunian_analysis\t"), "ziwei_liunian_analysis");
  for (const char* bad : {"Ziwei_analysis", "bazi_analysis", "", "ziwei"}) {
    EXPECT_EQ(normalized_ziwei_report_type(bad).error(), "INVALID_ZIWEI_REPORT_TYPE") << bad;
  }
  struct Case {
    std::string_view type;
    const char* index;
    bool valid;
  };
  // The form of the index depends on the type. The plain analysis takes the exact text "0", so
  // "00" fails. The dayun type reads a number from 0 to 200, so "0200" and "+12" pass. The liunian
  // type takes a year from 1900 to 2200, both ends included. The liuyue type takes year-month,
  // with the month from 1 to 12 and its leading zero optional; "2025-3-1" has one part too many.
  const Case cases[] = {
      {kZiweiAnalysis, "0", true},          {kZiweiAnalysis, "00", false},
      {kZiweiAnalysis, "1", false},         {kZiweiAnalysis, "+0", false},
      {kZiweiDayunAnalysis, "0", true},     {kZiweiDayunAnalysis, "200", true},
      {kZiweiDayunAnalysis, "0200", true},  {kZiweiDayunAnalysis, "+12", true},
      {kZiweiDayunAnalysis, "201", false},  {kZiweiDayunAnalysis, "", false},
      {kZiweiDayunAnalysis, "-1", false},   {kZiweiDayunAnalysis, "1 2", false},
      {kZiweiLiunianAnalysis, "1900", true}, {kZiweiLiunianAnalysis, "2200", true},
      {kZiweiLiunianAnalysis, "1899", false}, {kZiweiLiunianAnalysis, "2201", false},
      {kZiweiLiuyueAnalysis, "2025-3", true}, {kZiweiLiuyueAnalysis, "2025-03", true},
      {kZiweiLiuyueAnalysis, "2025-12", true}, {kZiweiLiuyueAnalysis, "2025-13", false},
      {kZiweiLiuyueAnalysis, "2025-0", false}, {kZiweiLiuyueAnalysis, "2025", false},
      {kZiweiLiuyueAnalysis, "2025-", false}, {kZiweiLiuyueAnalysis, "-3", false},
      {kZiweiLiuyueAnalysis, "2025-3-1", false}, {kZiweiLiuyueAnalysis, "1899-3", false},
  };
  for (const Case& c : cases) EXPECT_EQ(valid_ziwei_report_index(c.type, c.index), c.valid) << c.type << " " << c.index;
}

// Applies one edit to a new copy of the valid data, then runs the real path: read the page's
// fields, clean them, build the payload. It returns the body text or the error code, so one table
// can hold both outcomes.
std::string check_birth_info(const std::function<void(Json&)>& edit) {
  Json page = page_birth_info();
  edit(page);
  auto cleaned = normalized_ziwei_birth_info(from_page<ZiweiBirthInfoInput>(page));
  return cleaned.ok() ? platform::sorted_json_text(ziwei_birth_info_payload(*cleaned)) : cleaned.error();
}

TEST(ZiweiReportInput, TheBirthData) {
  const std::string sent =
      R"({"day":17,"dayDivide":"forward","gender":"female","hour":8,"isUnknownTime":false,"longitude":null,)"
      R"("month":5,"name":"王五","year":1990})";
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    std::string want;  // "" for the body above
  };
  // Rows that expect a different body are mostly cut from the usual one: dropping the last five
  // characters, "1990}", makes room for "2099}". Years run from 1900 to 2099. The name limit
  // counts characters, not bytes: 80 of 名 pass although they take 240 bytes in UTF-8. A longitude
  // given as the integer 180 is sent as 180.0, and both ends of the range are allowed.
  const Case cases[] = {
      {"as sent", [](Json&) {}, ""},
      {"spaced name and divide", [](Json& b) {
         // Outer spaces are trimmed from both fields, so the body is the usual one; a tab inside
         // the name is refused further down.
         b["name"] = " 王五 ";
         b["dayDivide"] = " forward ";
       }, ""},
      {"longitude null", [](Json& b) { b["longitude"] = nullptr; }, ""},
      {"2000-02-29", [](Json& b) {
         // 2000 divides by 400, so it is a leap year and the day exists.
         b["year"] = 2000;
         b["month"] = 2;
         b["day"] = 29;
       }, R"({"day":29,"dayDivide":"forward","gender":"female","hour":8,"isUnknownTime":false,"longitude":null,)"
          R"("month":2,"name":"王五","year":2000})"},
      {"1900-02-29", [](Json& b) {
         // 1900 divides by 100 but not by 400, so it has no 29 February. A check that only divides
         // by 4 would pass this date.
         b["year"] = 1900;
         b["month"] = 2;
         b["day"] = 29;
       }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"2023-02-29", [](Json& b) {
         b["year"] = 2023;
         b["month"] = 2;
         b["day"] = 29;
       }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"year 2099", [](Json& b) { b["year"] = 2099; }, sent.substr(0, sent.size() - 5) + "2099}"},
      {"year 2100", [](Json& b) { b["year"] = 2100; }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"year 1899", [](Json& b) { b["year"] = 1899; }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"month 13", [](Json& b) { b["month"] = 13; }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"day 0", [](Json& b) { b["day"] = 0; }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"hour 24", [](Json& b) { b["hour"] = 24; }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"Female", [](Json& b) { b["gender"] = "Female"; }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"blank name", [](Json& b) { b["name"] = "  "; }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"name of 80", [](Json& b) { b["name"] = repeat("名", 80); },
       sent.substr(0, sent.find("王五")) + repeat("名", 80) + R"(","year":1990})"},
      {"name of 81", [](Json& b) { b["name"] = repeat("名", 81); }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"name with a tab", [](Json& b) { b["name"] = "王\t五"; }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"longitude 180", [](Json& b) { b["longitude"] = 180; },
       R"({"day":17,"dayDivide":"forward","gender":"female","hour":8,"isUnknownTime":false,"longitude":180.0,)"
       R"("month":5,"name":"王五","year":1990})"},
      {"longitude -180", [](Json& b) { b["longitude"] = -180.0; },
       R"({"day":17,"dayDivide":"forward","gender":"female","hour":8,"isUnknownTime":false,"longitude":-180.0,)"
       R"("month":5,"name":"王五","year":1990})"},
      {"longitude 180.5", [](Json& b) { b["longitude"] = 180.5; }, "INVALID_ZIWEI_BIRTH_INFO"},
      {"divide of its own before the rest", [](Json& b) {
         // Both fields are wrong, and the divide has an error code of its own. Getting that code
         // shows it is checked before the hour.
         b["dayDivide"] = "later";
         b["hour"] = 30;
       }, "INVALID_ZIWEI_DAY_DIVIDE"},
  };
  // An empty want stands for the usual body, which keeps the rows that should change nothing
  // short.
  for (const Case& c : cases) EXPECT_EQ(check_birth_info(c.edit), c.want.empty() ? sent : c.want) << c.what;
}

// Takes a whole request through reading, cleaning and payload building, and gives back the body or
// the first error met.
std::string check_generate(const Json& page) {
  auto cleaned = normalized_ziwei_generate_input(from_page<ZiweiGenerateReportInput>(page));
  return cleaned.ok() ? platform::sorted_json_text(ziwei_generate_report_payload(*cleaned)) : cleaned.error();
}

TEST(ZiweiReportInput, TheReportRequestInItsOrder) {
  // The base is taken by value, so each row edits its own copy and can be written in place inside
  // the table.
  const auto edited = [](Json base, const std::function<void(Json&)>& edit) {
    edit(base);
    return base;
  };
  const std::string birth =
      R"({"day":17,"dayDivide":"forward","gender":"female","hour":8,"isUnknownTime":false,"longitude":null,)"
      R"("month":5,"name":"王五","year":1990})";
  struct Case {
    const char* what;
    Json input;
    std::string want;
  };
  // The checks run in the order id, type, index, divide, birth data. Rows named "before" break two
  // of them at once and expect the earlier code: id -1 with type "nope" gives the id error. For a
  // saved chart, birth data may be missing, but if given it must be valid. The index is sent as
  // typed after trimming, so "2025-03" keeps its zero.
  const Case cases[] = {
      {"own chart with birth data", page_generate_input(0, " ziwei_analysis ", " 0 "),
       R"({"bazi_id":0,"birthInfo":)" + birth +
           R"(,"dayDivide":"current","report_index":"0","report_type":"ziwei_analysis","version":1})"},
      {"saved chart: birth data checked, not sent", page_generate_input(12, "ziwei_liuyue_analysis", "2025-03"),
       R"({"bazi_id":12,"dayDivide":"current","report_index":"2025-03","report_type":"ziwei_liuyue_analysis","version":1})"},
      {"saved chart without birth data", edited(page_generate_input(12), [](Json& j) { j.erase("birthInfo"); }),
       R"({"bazi_id":12,"dayDivide":"current","report_index":"0","report_type":"ziwei_analysis","version":1})"},
      {"own chart without birth data", edited(page_generate_input(0), [](Json& j) { j["birthInfo"] = nullptr; }),
       "ZIWEI_BIRTH_INFO_REQUIRED"},
      {"saved chart with hour 24", edited(page_generate_input(12), [](Json& j) { j["birthInfo"]["hour"] = 24; }),
       "INVALID_ZIWEI_BIRTH_INFO"},
      {"id before the type", page_generate_input(-1, "nope"), "INVALID_ZIWEI_BAZI_ID"},
      {"type before the index", page_generate_input(0, "nope", "x"), "INVALID_ZIWEI_REPORT_TYPE"},
      {"index before the divide", edited(page_generate_input(0, "ziwei_analysis", "00"),
                                         [](Json& j) { j["dayDivide"] = "x"; }),
       "INVALID_ZIWEI_REPORT_INDEX"},
      {"divide before the birth data", edited(page_generate_input(0), [](Json& j) {
         // The divide and the hour are both wrong. The two have different codes, so the result
         // shows which was checked first.
         j["dayDivide"] = "x";
         j["birthInfo"]["hour"] = 24;
       }), "INVALID_ZIWEI_DAY_DIVIDE"},
      {"the birth data's own divide", edited(page_generate_input(0), [](Json& j) { j["birthInfo"]["dayDivide"] = ""; }),
       "INVALID_ZIWEI_DAY_DIVIDE"},
  };
  for (const Case& c : cases) EXPECT_EQ(check_generate(c.input), c.want) << c.what;
}

// The palace counterpart of check_generate: the body on success, the error code otherwise.
std::string check_palace(const Json& page) {
  auto cleaned = normalized_ziwei_palace_input(from_page<ZiweiPalaceReadingInput>(page));
  return cleaned.ok() ? platform::sorted_json_text(ziwei_palace_reading_payload(*cleaned)) : cleaned.error();
}

TEST(ZiweiReportInput, PalacesAndThePalaceRequest) {
  // 交友 and 仆役 are both accepted, and each comes back exactly as given.
  for (const char* palace : {"命宫", "兄弟", "夫妻", "子女", "财帛", "疾厄", "迁移", "交友", "仆役", "官禄", "田宅",
                             "福德", "父母"}) {
    EXPECT_EQ(*normalized_ziwei_palace(palace), palace);
  }
  EXPECT_EQ(*normalized_ziwei_palace(" 仆役 "), "仆役") << "not rewritten to 交友";
  // Names must match in full: a traditional character, an added 宫, an empty text and half a name
  // all fail.
  for (const char* bad : {"命宮", "财帛宫", "", "命"}) {
    EXPECT_EQ(normalized_ziwei_palace(bad).error(), "INVALID_ZIWEI_PALACE") << bad;
  }
  const Json birth = page_birth_info();
  // A saved chart needs only its id and the palace, so the birth data given here does not appear
  // in the body.
  EXPECT_EQ(check_palace(Json{{"baziId", 12}, {"birthInfo", birth}, {"palace", " 仆役 "}}),
            R"({"bazi_id":12,"palace":"仆役"})");
  EXPECT_EQ(check_palace(Json{{"baziId", 0}, {"palace", "命宫"}}), "ZIWEI_BIRTH_INFO_REQUIRED");
  // The id is checked before the palace; the next line but one shows that the palace in turn is
  // checked before missing birth data.
  EXPECT_EQ(check_palace(Json{{"baziId", -1}, {"palace", "x"}}), "INVALID_ZIWEI_BAZI_ID");
  EXPECT_EQ(check_palace(Json{{"baziId", 0}, {"palace", "命宮"}}), "INVALID_ZIWEI_PALACE") << "palace before birth data";
  // Looks only for the start of the birth data, since its full form is covered by the birth data
  // test.
  EXPECT_NE(check_palace(Json{{"baziId", 0}, {"birthInfo", birth}, {"palace", "命宫"}}).find(R"("birthInfo":{"day":17)"),
            std::string::npos);
}

TEST(ZiweiReportInput, TheReadingInAReply) {
  struct Case {
    const char* what;
    Json data;
    // No value means the reply held no usable reading. That differs from an empty text, so
    // returning "" for a blank reply would fail these cases.
    std::optional<std::string> reading;
  };
  // The reading may be the data itself or sit under one of several keys. The first key present
  // decides even when it is blank: content "" hides the usable reading beside it. The limit of
  // 200,000 counts characters, as 文 takes three bytes in UTF-8, and a longer text is refused, not
  // cut.
  const Case cases[] = {
      {"plain text", " 命宫主星紫微 ", "命宫主星紫微"},
      {"blank text", " \n ", std::nullopt},
      {"reading key", Json{{"reading", " 解读 "}}, "解读"},
      {"first present decides", Json{{"content", ""}, {"reading", "解读"}}, std::nullopt},
      {"answerContent", Json{{"answerContent", "内容"}}, "内容"},
      {"only blank texts", Json{{"content", " "}}, std::nullopt},
      {"text of 200000", Json(repeat("文", 200'000)), repeat("文", 200'000)},
      {"text of 200001", Json(repeat("文", 200'001)), std::nullopt},
      {"array", Json::array({"x"}), std::nullopt},
      {"null", Json(nullptr), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ziwei_palace_reading_text(c.data), c.reading) << c.what;
}

}  // namespace
}  // namespace zuvo::reports
