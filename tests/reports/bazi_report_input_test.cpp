// The checks of a bazi report request: the date, date-time and stem-branch
// rules, the snapshot's fields in their order, the report index against the
// snapshot, the daily request, the argument readers (both key forms of the
// snapshot) and the bodies built from the cleaned input.
#include "reports/bazi_report_input.h"

#include "reports_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zuvo::reports {
namespace {

using namespace test_support;

// Folds a result into one string, the cleaned text or the error code, so that a table needs only
// one expected column for accepted and refused input alike.
std::string outcome(const Result<std::string>& r) {
  return r.ok() ? *r : r.error();
}

TEST(BaziReportDateRules, TheDateRule) {
  // Blanks are trimmed only around the whole text: "2024-3-5 " passes, while "2024-3- 5" fails
  // because a part holds a blank. Each part may carry one plus sign and leading zeros, which the
  // result drops, so "+2024-+3-+05" gives "2024-3-5". A leading minus, an empty part, or more or
  // fewer than three parts is refused. The years 1900 and 2200 are still accepted, and the
  // calendar is Gregorian: 2000 is divisible by 400 and has a 29 February, while 1900 is not and
  // has none.
  const std::pair<const char*, const char*> cases[] = {
      {"2024-03-05", "2024-3-5"},
      {" 2024-3-5 ", "2024-3-5"},
      {"+2024-+3-+05", "2024-3-5"},
      {"02024-3-5", "2024-3-5"},
      {"2024-0003-0000000005", "2024-3-5"},
      {"1900-1-1", "1900-1-1"},
      {"2200-12-31", "2200-12-31"},
      {"2000-2-29", "2000-2-29"},
      {"1899-12-31", "INVALID_BAZI_REPORT_DATE"},
      {"2201-1-1", "INVALID_BAZI_REPORT_DATE"},
      {"1900-2-29", "INVALID_BAZI_REPORT_DATE"},
      {"2024-4-31", "INVALID_BAZI_REPORT_DATE"},
      {"2024-13-1", "INVALID_BAZI_REPORT_DATE"},
      {"2024-3-256", "INVALID_BAZI_REPORT_DATE"},
      {"2024/03/05", "INVALID_BAZI_REPORT_DATE"},
      {"2024-3", "INVALID_BAZI_REPORT_DATE"},
      {"2024-3-5-1", "INVALID_BAZI_REPORT_DATE"},
      {"2024--5", "INVALID_BAZI_REPORT_DATE"},
      {"-2024-3-5", "INVALID_BAZI_REPORT_DATE"},
      {"2024-3-+", "INVALID_BAZI_REPORT_DATE"},
      {"2024-3-5 ", "2024-3-5"},
      {"2024-3- 5", "INVALID_BAZI_REPORT_DATE"},
      {"２０２４-3-5", "INVALID_BAZI_REPORT_DATE"},
      {"", "INVALID_BAZI_REPORT_DATE"},
  };
  // The failing row's input is added to the message, and EXPECT lets the remaining rows run after
  // a mismatch.
  for (const auto& [text, want] : cases) EXPECT_EQ(outcome(normalized_bazi_report_date(text)), want) << text;
}

TEST(BaziReportDateRules, TheDateTimeRule) {
  // The cleaned form is zero-padded here, unlike the plain date rule, and missing seconds become
  // 00: "2024-3-5T8:30" gives "2024-03-05 08:30:00". Date and time are parted by a T or by exactly
  // one blank, so two blanks fail. Hours end at 23, minutes and seconds at 59, and fractions or a
  // trailing Z are refused. A bad date inside, such as 30 February, is reported with the date-time
  // code and not the date code.
  const std::pair<const char*, const char*> cases[] = {
      {"1990-05-17T08:30", "1990-05-17 08:30:00"},
      {"2024-3-5T8:30", "2024-03-05 08:30:00"},
      {"2024-3-5 10:22", "2024-03-05 10:22:00"},
      {" 2024-03-05 10:22:07 ", "2024-03-05 10:22:07"},
      {"2024-3-5 +8:+5:+9", "2024-03-05 08:05:09"},
      {"2024-3-5 23:59:59", "2024-03-05 23:59:59"},
      {"2200-12-31 0:0", "2200-12-31 00:00:00"},
      {"1899-12-31 23:00", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990-05-17 24:00", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990-05-17 08:60", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990-05-17 08:30:60", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990-05-17 08:30:00.000", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990-05-17T08:30:00.000Z", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990-05-17 08", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990-05-17 08:30:00:00", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990-05-17 08::00", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990-05-17  08:30", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990-05-17", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990-02-30 08:30", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"1990/05/17 08:30", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"08:30", "INVALID_BAZI_REPORT_DATE_TIME"},
      {"", "INVALID_BAZI_REPORT_DATE_TIME"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(outcome(normalized_bazi_report_date_time(text)), want) << text;
}

TEST(BaziReportDateRules, TheStemBranchRuleAndTheNumberForm) {
  // The trimming has to know the ideographic space U+3000 as well as the ASCII blank, since this
  // input ends in one.
  EXPECT_EQ(outcome(normalized_bazi_report_ganzhi(" 甲子\u3000")), "甲子");
  // This pair does not occur in the traditional cycle of sixty, so the rule checks the two
  // characters separately and does not look the pair up in that cycle.
  EXPECT_EQ(outcome(normalized_bazi_report_ganzhi("甲丑")), "甲丑") << "every stem with every branch";
  // The stem must come first, exactly one branch must follow, and a blank between them is not
  // removed. The empty text and the lone blank both fail because nothing is left after trimming.
  for (const char* bad : {"", " ", "子甲", "甲", "甲子丑", "甲 子", "jz"}) {
    EXPECT_EQ(outcome(normalized_bazi_report_ganzhi(bad)), "INVALID_BAZI_REPORT_GANZHI") << bad;
  }
  // The second argument is the largest value accepted, and it is inclusive: 200 passes under a
  // limit of 200, 201 does not.
  EXPECT_EQ(plus_decimal("+007", 10), 7u);
  EXPECT_EQ(plus_decimal("200", 200), 200u);
  // No trimming happens at this level, so "1 " is refused and a caller must trim first. The last
  // entry is longer than any 64-bit number and must be refused, not wrapped round to a small
  // value.
  for (const char* bad : {"", "+", "-1", "201", "1 ", "++1", "1e2", "99999999999999999999999"}) {
    EXPECT_FALSE(plus_decimal(bad, 200).has_value()) << bad;
  }
}

// A snapshot with one change made by `edit`, and what its check answers.
struct SnapshotCase {
  // Printed when the row fails, since the edit itself cannot be shown.
  const char* what;
  std::function<void(Json&)> edit;
  const char* want;  // "" when accepted
};

std::string check_snapshot(const SnapshotCase& c) {
  // Every call starts from a fresh page snapshot, so one row's edit cannot leak into the next.
  Json page = page_snapshot();
  c.edit(page);
  // The JSON is first read into the input struct and only then checked by the rules, so an edit
  // here has to keep the type of the field it changes. Wrongly typed fields are tested with the
  // argument readers further down.
  auto cleaned = normalized_bazi_report_snapshot(from_page<BaziReportUserSnapshotInput>(page));
  return cleaned.ok() ? "" : cleaned.error();
}

TEST(BaziReportSnapshot, EachFieldByItsRuleInOrder) {
  const auto dayuns = [](int n) {
    Json list = Json::array();
    // The arguments advance by ten per pillar: with n = 20 the last pair is 2090 and 190, with n =
    // 21 it is 2100 and 200. This keeps the generated values moderate, so that the length of the
    // list is what the rows test.
    for (int i = 0; i < n; ++i) list.push_back(page_dayun(1900 + i * 10, i * 10));
    return list;
  };
  // The eight entries of `bazi` alternate between stem and branch, hence index 0 takes 甲 and index
  // 1 refuses 乙. Name lengths count characters, not bytes: 80 times 名 is 240 bytes in UTF-8 and
  // still passes. Blanks around an entry are forgiven, but gender has to match exactly. An empty
  // month name is accepted, whereas an empty user name is not.
  const SnapshotCase cases[] = {
      {"as sent", [](Json&) {}, ""},
      {"spaced entry", [](Json& s) { s["bazi"][0] = " 甲\t"; }, ""},
      {"two characters in one entry", [](Json& s) { s["bazi"][0] = "甲乙"; }, "INVALID_BAZI_REPORT_USER"},
      {"empty entry", [](Json& s) { s["bazi"][0] = " "; }, "INVALID_BAZI_REPORT_USER"},
      {"seven entries", [](Json& s) { s["bazi"].erase(7); }, "INVALID_BAZI_REPORT_USER"},
      {"stem where a branch belongs", [](Json& s) { s["bazi"][1] = "乙"; }, "INVALID_BAZI_REPORT_USER"},
      {"gender Male", [](Json& s) { s["gender"] = "Male"; }, "INVALID_BAZI_REPORT_USER"},
      {"gender with a blank", [](Json& s) { s["gender"] = " male"; }, "INVALID_BAZI_REPORT_USER"},
      {"female", [](Json& s) { s["gender"] = "female"; }, ""},
      {"name of 80", [](Json& s) { s["nickName"] = repeat("名", 80); }, ""},
      {"name of 81", [](Json& s) { s["nickName"] = repeat("名", 81); }, "INVALID_BAZI_REPORT_USER"},
      {"blank name", [](Json& s) { s["nickName"] = " \u3000"; }, "INVALID_BAZI_REPORT_USER"},
      {"name with a tab", [](Json& s) { s["nickName"] = "张\t三"; }, "INVALID_BAZI_REPORT_USER"},
      {"name with U+0085", [](Json& s) { s["nickName"] = "张\u0085三"; }, "INVALID_BAZI_REPORT_USER"},
      {"no luck pillars", [&](Json& s) { s["daYunArray"] = dayuns(0); }, "INVALID_BAZI_REPORT_USER"},
      {"20 luck pillars", [&](Json& s) { s["daYunArray"] = dayuns(20); }, ""},
      {"21 luck pillars", [&](Json& s) { s["daYunArray"] = dayuns(21); }, "INVALID_BAZI_REPORT_USER"},
      {"bare birth date", [](Json& s) { s["birthTime"] = "1990-05-17"; }, "INVALID_BAZI_REPORT_DATE_TIME"},
      {"birth time before the user", [](Json& s) {
         // Both fields are broken on purpose; the code that comes back shows which check runs
         // first. Reordering the checks would change what the page is told.
         s["birthTime"] = "x";
         s["gender"] = "x";
       }, "INVALID_BAZI_REPORT_DATE_TIME"},
      {"user before the luck pillars", [](Json& s) {
         // The same device for the next pair: the gender is reported although the luck pillar is
         // wrong as well.
         s["gender"] = "x";
         s["currentDayun"]["ganZhi"] = "x";
       }, "INVALID_BAZI_REPORT_USER"},
      {"luck pillar stem-branch", [](Json& s) { s["currentDayun"]["ganZhi"] = "寅丙"; }, "INVALID_BAZI_REPORT_GANZHI"},
      {"start after end", [](Json& s) {
         // Neither year is out of range by itself, so the refusal can only come from comparing the
         // two.
         s["currentDayun"]["startYear"] = 2000;
         s["currentDayun"]["endYear"] = 1999;
       }, "INVALID_BAZI_REPORT_DAYUN"},
      {"start equals end", [](Json& s) {
         // The comparison is not strict: a pillar may start and end in the same year.
         s["currentDayun"]["startYear"] = 2000;
         s["currentDayun"]["endYear"] = 2000;
       }, ""},
      {"start age -1", [](Json& s) { s["currentDayun"]["startAge"] = -1; }, "INVALID_BAZI_REPORT_DAYUN"},
      {"start age 201", [](Json& s) { s["currentDayun"]["startAge"] = 201; }, "INVALID_BAZI_REPORT_DAYUN"},
      {"start year 1799", [](Json& s) { s["daYunArray"][1]["startYear"] = 1799; }, "INVALID_BAZI_REPORT_DAYUN"},
      {"end year 2301", [](Json& s) { s["daYunArray"][0]["endYear"] = 2301; }, "INVALID_BAZI_REPORT_DAYUN"},
      {"year pillar stem-branch", [](Json& s) { s["currentLiuNian"]["ganZhi"] = ""; }, "INVALID_BAZI_REPORT_GANZHI"},
      {"year 1899", [](Json& s) { s["currentLiuNian"]["year"] = 1899; }, "INVALID_BAZI_REPORT_LIUNIAN"},
      {"month stem-branch", [](Json& s) { s["currentLiuYue"]["ganZhi"] = "卯丁"; }, "INVALID_BAZI_REPORT_GANZHI"},
      {"month start", [](Json& s) { s["currentLiuYue"]["dateTime"] = "2024-03-05"; }, "INVALID_BAZI_REPORT_DATE_TIME"},
      {"empty month name", [](Json& s) { s["currentLiuYue"]["name"] = ""; }, ""},
      {"month name of 41", [](Json& s) { s["currentLiuYue"]["name"] = repeat("节", 41); }, "INVALID_BAZI_REPORT_LIUYUE"},
      {"month name with a line feed", [](Json& s) { s["currentLiuYue"]["name"] = "惊\n蛰"; },
       "INVALID_BAZI_REPORT_LIUYUE"},
      {"day stem-branch", [](Json& s) { s["currentLiuRi"]["zhu"] = "甲"; }, "INVALID_BAZI_REPORT_GANZHI"},
      {"1900-2-29", [](Json& s) { s["currentLiuRi"] = {{"day", 29}, {"month", 2}, {"year", 1900}, {"zhu", "甲子"}}; },
       "INVALID_BAZI_REPORT_LIURI"},
      {"2000-2-29", [](Json& s) { s["currentLiuRi"] = {{"day", 29}, {"month", 2}, {"year", 2000}, {"zhu", "甲子"}}; },
       ""},
      {"2024-4-31", [](Json& s) { s["currentLiuRi"] = {{"day", 31}, {"month", 4}, {"year", 2024}, {"zhu", "甲子"}}; },
       "INVALID_BAZI_REPORT_LIURI"},
      {"day year 2201", [](Json& s) { s["currentLiuRi"]["year"] = 2201; }, "INVALID_BAZI_REPORT_LIURI"},
  };
  // The expected value is a C string, but the left side is a std::string, so the contents are
  // compared and not the pointers.
  for (const SnapshotCase& c : cases) EXPECT_EQ(check_snapshot(c), c.want) << c.what;
}

TEST(BaziReportSnapshot, TheCleanedSnapshotIsWhatIsSent) {
  Json page = page_snapshot();
  // This and the next edits change only the spelling, with added blanks and a short date with a T.
  // After cleaning, the snapshot must equal kSentSnapshot, the same text that the request bodies
  // further down hold for the unedited page.
  page["bazi"][0] = " 甲 ";
  page["nickName"] = " 张三 ";
  page["currentLiuYue"]["ganZhi"] = " 丁卯 ";
  page["currentLiuYue"]["name"] = " 惊蛰 ";
  page["currentLiuYue"]["dateTime"] = "2024-3-5T10:22";
  auto cleaned = normalized_bazi_report_snapshot(from_page<BaziReportUserSnapshotInput>(page));
  // ASSERT and not EXPECT, because the next line dereferences the result.
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  // The payload is compared as text with sorted keys, so the order in which its fields are added
  // does not matter, but every key and value does.
  EXPECT_EQ(platform::sorted_json_text(bazi_report_snapshot_payload(*cleaned)), kSentSnapshot);
}

// Joins the cleaned type and index with a bar, so that one string shows both after normalisation;
// a refused request gives its error code instead.
std::string check_request(const Json& page) {
  auto cleaned = normalized_bazi_generate_input(from_page<BaziGenerateReportInput>(page));
  return cleaned.ok() ? cleaned->report_type + "|" + cleaned->report_index : cleaned.error();
}

TEST(BaziReportRequest, TypeAndIndexAgainstTheSnapshot) {
  Json broken = page_report_input();
  // The id and the gender are both broken here. The last rows of the table repair the id to
  // uncover the check behind it, which pins the order: id, type, snapshot, index.
  broken["user"]["gender"] = "x";
  broken["baziId"] = -1;
  struct Case {
    const char* what;
    Json input;
    const char* want;
  };
  // What the index must match depends on the type. The natal report takes only "0" after trimming,
  // so "00" fails. A luck report takes the stem-branch of the current pillar, 丙寅. A year report
  // compares text, so "+2024" fails although it is the same number. A month report normalises
  // first: "2024-3-5T10:22" becomes "2024-03-05 10:22:00" and matches. A month index that is no
  // date-time gets the index code, not the date-time code.
  const Case cases[] = {
      {"natal", page_report_input("bazi_analysis", "0"), "bazi_analysis|0"},
      {"natal index with a blank", page_report_input("bazi_analysis", "0 "), "bazi_analysis|0"},
      {"natal index 00", page_report_input("bazi_analysis", "00"), "INVALID_BAZI_REPORT_INDEX"},
      {"natal empty index", page_report_input("bazi_analysis", ""), "INVALID_BAZI_REPORT_INDEX"},
      {"spaced type", page_report_input(" dayun_analysis ", "丙寅"), "dayun_analysis|丙寅"},
      {"luck index spaced", page_report_input("dayun_analysis", " 丙寅 "), "dayun_analysis|丙寅"},
      {"luck index of another pillar", page_report_input("dayun_analysis", "丁卯"), "INVALID_BAZI_REPORT_INDEX"},
      {"Dayun_analysis", page_report_input("Dayun_analysis", "丙寅"), "INVALID_BAZI_REPORT_TYPE"},
      {"daily type", page_report_input("liuri_analysis", "2024-3-5"), "INVALID_BAZI_REPORT_TYPE"},
      {"year", page_report_input("liunian_analysis", "2024"), "liunian_analysis|2024"},
      {"year 02024", page_report_input("liunian_analysis", "02024"), "INVALID_BAZI_REPORT_INDEX"},
      {"year +2024", page_report_input("liunian_analysis", "+2024"), "INVALID_BAZI_REPORT_INDEX"},
      {"another year", page_report_input("liunian_analysis", "2025"), "INVALID_BAZI_REPORT_INDEX"},
      {"month", page_report_input("liuyue_analysis", "2024-3-5T10:22"), "liuyue_analysis|2024-03-05 10:22:00"},
      {"month with seconds", page_report_input("liuyue_analysis", "2024-03-05 10:22:00"),
       "liuyue_analysis|2024-03-05 10:22:00"},
      {"another minute", page_report_input("liuyue_analysis", "2024-03-05 10:23"), "INVALID_BAZI_REPORT_INDEX"},
      {"month index no date-time", page_report_input("liuyue_analysis", "2024-03"), "INVALID_BAZI_REPORT_INDEX"},
      {"id before a broken snapshot", broken, "INVALID_BAZI_REPORT_ID"},
      {"type before the snapshot", [&] {
         // Works on a copy, so `broken` stays as it is for the next row. The lambda is called on
         // the spot, and its result is the row's input.
         Json j = broken;
         j["baziId"] = 3;
         j["reportType"] = "x";
         return j;
       }(), "INVALID_BAZI_REPORT_TYPE"},
      {"snapshot before the index", [&] {
         // The type keeps its default here, so the snapshot and the index are the two faults left,
         // and the snapshot is reported.
         Json j = broken;
         j["baziId"] = 3;
         j["reportIndex"] = "x";
         return j;
       }(), "INVALID_BAZI_REPORT_USER"},
  };
  for (const Case& c : cases) EXPECT_EQ(check_request(c.input), c.want) << c.what;
}

// Shows the cleaned stem-branch and date together, which makes the short date form visible in the
// expected texts.
std::string check_daily(const Json& page) {
  auto cleaned = normalized_bazi_generate_daily_input(from_page<BaziGenerateDailyReportInput>(page));
  return cleaned.ok() ? cleaned->gan_zhi + "|" + cleaned->report_date : cleaned.error();
}

TEST(BaziReportRequest, TheDailyRequestAgainstTheDayPillar) {
  // The stem-branch and the date are unusable too, so the row that uses this proves that the
  // snapshot is checked before either of them.
  Json broken_user = page_daily_input("x", "x");
  // April has 30 days, so day 31 fails whatever the year is.
  broken_user["user"]["currentLiuRi"]["day"] = 31;
  broken_user["user"]["currentLiuRi"]["month"] = 4;
  struct Case {
    const char* what;
    Json input;
    const char* want;
  };
  // The date is compared with the snapshot's day pillar after cleaning, so "2024-03-05" and
  // "2024-3-5" both match. The context code is kept for values that are well formed but belong to
  // another day; malformed ones get the code of their own rule, the stem-branch before the date.
  const Case cases[] = {
      {"the day pillar's day", page_daily_input(" 甲子 ", "2024-03-05"), "甲子|2024-3-5"},
      {"short form", page_daily_input("甲子", "2024-3-5"), "甲子|2024-3-5"},
      {"another stem-branch", page_daily_input("乙丑", "2024-03-05"), "INVALID_BAZI_DAILY_REPORT_CONTEXT"},
      {"another day", page_daily_input("甲子", "2024-03-06"), "INVALID_BAZI_DAILY_REPORT_CONTEXT"},
      {"slashes", page_daily_input("甲子", "2024/03/05"), "INVALID_BAZI_REPORT_DATE"},
      {"bad stem-branch before the date", page_daily_input("子", "2024/03/05"), "INVALID_BAZI_REPORT_GANZHI"},
      {"snapshot first", broken_user, "INVALID_BAZI_REPORT_LIURI"},
  };
  for (const Case& c : cases) EXPECT_EQ(check_daily(c.input), c.want) << c.what;
}

TEST(BaziReportRequest, BodiesHoldTheCleanedInputInSortedKeys) {
  // The index is sent with blanks around it and the id is 12; the body must hold "0" and the
  // number 12.
  auto natal = normalized_bazi_generate_input(from_page<BaziGenerateReportInput>(page_report_input("bazi_analysis", " 0 ", 12)));
  ASSERT_TRUE(natal.ok());
  EXPECT_EQ(platform::sorted_json_text(bazi_generate_report_payload(*natal)),
            R"({"bazi_id":12,"message":"","report_index":"0","report_type":"bazi_analysis","user":)" + kSentSnapshot +
                R"(,"version":4})");
  auto daily = normalized_bazi_generate_daily_input(from_page<BaziGenerateDailyReportInput>(page_daily_input()));
  ASSERT_TRUE(daily.ok());
  // The daily body differs from the one above in more than its values: it has no report id, names
  // the stem-branch `ganzhi`, and carries version 3 where the other has 4.
  EXPECT_EQ(platform::sorted_json_text(bazi_generate_daily_report_payload(*daily)),
            R"({"ganzhi":"甲子","message":"","report_date":"2024-3-5","user":)" + kSentSnapshot + R"(,"version":3})");
}

TEST(BaziReportRequest, TheReadersTakeBothKeyFormsOfTheSnapshot) {
  Json snake = page_snapshot();
  // The first element spells out std::pair, and the type of the other two follows from it.
  for (const auto& [camel, under] : {std::pair{"birthTime", "birth_time"}, {"isSolarTime", "is_solar_time"},
                                     {"nickName", "nick_name"}}) {
    // Copy first, then erase: the value has to be under the new key before the old one goes, and
    // afterwards exactly one form of each key is left.
    snake[under] = snake[camel];
    snake.erase(camel);
  }
  snake["is_solar_time"] = true;
  BaziReportUserSnapshotInput read = from_page<BaziReportUserSnapshotInput>(snake);
  // Still with its T and without seconds: reading leaves the text as the page sent it, and only
  // the later normalisation rewrites it.
  EXPECT_EQ(read.birth_time, "1990-05-17T08:30");
  EXPECT_TRUE(read.is_solar_time);
  EXPECT_EQ(read.nick_name, "张三");

  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    std::string error;
  };
  // Having both forms of a key is an error even when one of them is null, because presence counts
  // and not the value. When neither is there, the message uses the snake_case name. The day is
  // read as an unsigned byte, so 256 already fails here, while an impossible day such as 31 April
  // is read and then refused by the calendar rule.
  const Case cases[] = {
      {"both forms", [](Json& s) { s["nick_name"] = "李四"; }, "duplicate field `nick_name`"},
      {"both forms, one null", [](Json& s) { s["birth_time"] = nullptr; }, "duplicate field `birth_time`"},
      {"neither form", [](Json& s) { s.erase("birthTime"); }, "missing field `birth_time`"},
      {"mistyped camelCase", [](Json& s) { s["isSolarTime"] = 1; },
       "invalid type: integer `1`, expected a boolean"},
      {"day above 255", [](Json& s) { s["currentLiuRi"]["day"] = 256; },
       "invalid value: integer `256`, expected u8"},
      {"gender not a text", [](Json& s) { s["gender"] = 1; }, "invalid type: integer `1`, expected a string"},
      {"missing luck key", [](Json& s) { s["currentDayun"].erase("startAge"); }, "missing field `startAge`"},
  };
  for (const Case& c : cases) {
    Json page = page_snapshot();
    c.edit(page);
    BaziReportUserSnapshotInput out;
    // `read` answers with an error text or with nothing, so an unexpected success turns up as the
    // word "read" in the mismatch.
    EXPECT_EQ(shell::ArgReader<BaziReportUserSnapshotInput>::read(page, out).value_or("read"), c.error) << c.what;
  }
  BaziGenerateReportInput request;
  // The object lacks the other fields as well, yet the wrong type of the id is what gets reported.
  EXPECT_EQ(shell::ArgReader<BaziGenerateReportInput>::read(Json{{"baziId", 1.5}}, request).value_or("read"),
            "invalid type: floating point `1.5`, expected i64");
}

}  // namespace
}  // namespace zuvo::reports
