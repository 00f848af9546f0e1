// The checks every tool record family shares, case by case: the short-text
// rule in UTF-16 units, the multi-line rule, charts and pillars, comma-list
// statuses, the bounded field copy, the ten decades and the person rule.
#include "tools/tool_checks.h"

#include "shell/args.h"

#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zuvo::tools {
namespace {

using test_support::person_input;
using test_support::repeat;
using test_support::ten_decades;

constexpr std::string_view kCode = "INVALID_X";
const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
const std::string kIdeographicSpace = "\xE3\x80\x80";
const std::string kNel = "\xC2\x85";  // U+0085

template <class T>
std::string seen(const Result<T>& result) {
  if (!result.ok()) return "error " + result.error();
  if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return result.value() ? *result.value() : "<absent>";
  } else {
    return result.value();
  }
}

TEST(ToolChecksTest, Utf16UnitsCountCharactersAboveTheBasicPlaneTwice) {
  EXPECT_EQ(utf16_unit_count(""), 0u);
  EXPECT_EQ(utf16_unit_count("abc"), 3u);
  EXPECT_EQ(utf16_unit_count("王小明"), 3u);
  EXPECT_EQ(utf16_unit_count("a" + kEmoji), 3u);
}

TEST(ToolChecksTest, ShortTextsAreTrimmedCountedInUtf16UnitsAndFreeOfControls) {
  struct Case {
    std::string text;
    std::size_t min, max;
    std::string seen;
  };
  const Case cases[] = {
      {"  王小明  ", 1, 80, "王小明"},
      {kIdeographicSpace + "王小明" + kIdeographicSpace, 1, 80, "王小明"},
      {"\t王小明\n", 1, 80, "王小明"},
      {repeat("a", 80), 1, 80, repeat("a", 80)},
      {repeat("a", 81), 1, 80, "error INVALID_X"},
      {repeat(kEmoji, 40), 1, 80, repeat(kEmoji, 40)},
      {repeat(kEmoji, 40) + "a", 1, 80, "error INVALID_X"},
      {"王\t小明", 1, 80, "error INVALID_X"},
      {"王\n小明", 1, 80, "error INVALID_X"},
      {"王" + kNel + "明", 1, 80, "error INVALID_X"},
      {"王\x7f明", 1, 80, "error INVALID_X"},
      {"   ", 1, 80, "error INVALID_X"},
      {kIdeographicSpace, 0, 80, ""},
      {"ab", 3, 10, "error INVALID_X"},
      {"a\xff", 1, 80, "error INVALID_X"},
  };
  for (const Case& c : cases) EXPECT_EQ(seen(normalized_qiming_text(c.text, c.min, c.max, kCode)), c.seen) << c.text;

  struct OptionalCase {
    std::optional<std::string> text;
    std::string seen;
  };
  const OptionalCase optional_cases[] = {
      {std::nullopt, "<absent>"},  {"  " + kIdeographicSpace, "<absent>"},
      {" 科技 ", "科技"},          {repeat("字", 11), "error INVALID_X"},
      {"a\tb", "error INVALID_X"},
  };
  for (const OptionalCase& c : optional_cases) {
    EXPECT_EQ(seen(normalized_optional_qiming_text(c.text, 10, kCode)), c.seen) << c.text.value_or("<absent>");
  }
}

TEST(ToolChecksTest, QuestionsKeepTabsAndLineBreaksAndCountUtf16Units) {
  struct Case {
    std::optional<std::string> message;
    std::string seen;
  };
  const Case cases[] = {
      {std::nullopt, "<absent>"},
      {" \n\t" + kIdeographicSpace + "\r\n", "<absent>"},
      {repeat("桃", 200), repeat("桃", 200)},
      {repeat("桃", 199) + kEmoji, "error INVALID_TAOHUA_MESSAGE"},
      {repeat("桃", 201), "error INVALID_TAOHUA_MESSAGE"},
      {" 今年\t有缘吗？\r\n明年呢？ ", "今年\t有缘吗？\r\n明年呢？"},
      {"今年" + kNel + "有缘吗", "error INVALID_TAOHUA_MESSAGE"},
      {"今年\x07有缘吗", "error INVALID_TAOHUA_MESSAGE"},
      {"今年\x0b有缘吗", "error INVALID_TAOHUA_MESSAGE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(seen(normalized_optional_taohua_message(c.message)), c.seen) << c.message.value_or("<absent>");
  }
}

TEST(ToolChecksTest, ChartsAndPillarsAlternateStemAndBranch) {
  struct Case {
    std::string text;
    bool chart;
  };
  const Case charts[] = {
      {"甲子乙丑丙寅丁卯", true},
      {"癸亥癸亥癸亥癸亥", true},
      {"甲丑乙子丙卯丁寅", true},
      {"子甲乙丑丙寅丁卯", false},
      {"甲子乙丑丙寅丁", false},
      {"甲子 乙丑丙寅丁卯", false},
      {"", false},
      {"甲子乙丑丙寅丁卯戊", false},
      {"abcdefgh", false},
  };
  for (const Case& c : charts) EXPECT_EQ(valid_qiming_bazi(c.text), c.chart) << c.text;

  EXPECT_TRUE(valid_taohua_gan_zhi("", true));
  EXPECT_FALSE(valid_taohua_gan_zhi("", false));
  EXPECT_TRUE(valid_taohua_gan_zhi("甲子", false));
  EXPECT_FALSE(valid_taohua_gan_zhi("子甲", false));
  EXPECT_FALSE(valid_taohua_gan_zhi("甲子丑", true));
  EXPECT_FALSE(valid_taohua_gan_zhi("甲", true));
}

TEST(ToolChecksTest, StatusListsHoldOneToFourDistinctReportStatuses) {
  struct Case {
    std::optional<std::string> text;
    std::string seen;
  };
  const Case cases[] = {
      {std::nullopt, "<absent>"},
      {" " + kIdeographicSpace + " ", "<absent>"},
      {"2", "2"},
      {"-1,2", "-1,2"},
      {" 2 , +1 ", "2,1"},
      {"2,1,0,-1", "2,1,0,-1"},
      {"00", "0"},
      {"1,1", "error INVALID_HEHUN_STATUS"},
      {"3", "error INVALID_HEHUN_STATUS"},
      {"-2", "error INVALID_HEHUN_STATUS"},
      {"-1,0,1,2,1", "error INVALID_HEHUN_STATUS"},
      {"a", "error INVALID_HEHUN_STATUS"},
      {"1,", "error INVALID_HEHUN_STATUS"},
      {",1", "error INVALID_HEHUN_STATUS"},
      {"1,,2", "error INVALID_HEHUN_STATUS"},
      {"1.0", "error INVALID_HEHUN_STATUS"},
      {"1 2", "error INVALID_HEHUN_STATUS"},
      {"\xEF\xBC\x91", "error INVALID_HEHUN_STATUS"},  // a full-width digit one
      {"99999999999999999999", "error INVALID_HEHUN_STATUS"},
  };
  for (const Case& c : cases) EXPECT_EQ(seen(normalized_hehun_status(c.text)), c.seen) << c.text.value_or("<absent>");
  EXPECT_EQ(seen(normalized_kline_status(std::string("1,2"))), "1,2");
  EXPECT_EQ(seen(normalized_kline_status(std::string("5"))), "error INVALID_KLINE_STATUS");
  EXPECT_EQ(seen(normalized_hehuo_status(std::string("5"))), "error INVALID_HEHUO_STATUS");
}

TEST(ToolChecksTest, BoundedFieldsCopyTheFirstPresentValueUpToFourMebibytes) {
  const std::string at_cap(kBoundedFieldBytes - 2, 'x');  // two quotes make the cap
  struct Case {
    const char* what;
    Json item;
    bool include;
    std::optional<Json> seen;
  };
  const Case cases[] = {
      {"flag clear", Json{{"report", "text"}}, false, std::nullopt},
      {"text", Json{{"report", "text"}}, true, Json("text")},
      {"object", Json{{"result", {{"a", 1}}}}, true, Json{{"a", 1}}},
      {"number zero", Json{{"report", 0}}, true, Json(0)},
      {"empty text", Json{{"report", ""}}, true, Json("")},
      {"first alias null", Json{{"answerContent", nullptr}, {"report", "text"}}, true, std::nullopt},
      {"first alias decides", Json{{"report", "later"}, {"answerContent", "first"}}, true, Json("first")},
      {"no alias", Json{{"other", 1}}, true, std::nullopt},
      {"not an object", Json::array({"report"}), true, std::nullopt},
      {"at the cap", Json{{"report", at_cap}}, true, Json(at_cap)},
      {"one byte over", Json{{"report", at_cap + "x"}}, true, std::nullopt},
      {"5 MiB", Json{{"report", std::string(5 << 20, 'x')}}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bounded_qiming_field(c.item, {"answerContent", "report", "result"}, c.include), c.seen) << c.what;
  }
}

// Moves a decade and its years by `years`.
void shift(Json& decade, int years) {
  for (const char* key : {"startYear", "endYear", "year"}) decade[key] = decade[key].get<int>() + years;
  for (Json& year : decade["liuNianList"]) year["year"] = year["year"].get<int>() + years;
}

std::vector<TaohuaDayunInput> decades_from(const Json& json) {
  std::vector<TaohuaDayunInput> decades;
  EXPECT_EQ(shell::ArgReader<std::vector<TaohuaDayunInput>>::read(json, decades), std::nullopt);
  return decades;
}

TEST(ToolChecksTest, TenDecadesFollowEachOtherWithOneEntryPerYear) {
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    bool valid;
  };
  const Case cases[] = {
      {"ten decades from 1990", [](Json&) {}, true},
      {"first pillar given", [](Json& d) { d[0]["ganZhi"] = "癸亥"; }, true},
      {"nine decades", [](Json& d) { d.erase(d.size() - 1); }, false},
      {"eleven decades", [](Json& d) { d.push_back(d[9]); }, false},
      {"a gap after 2000-2009",
       [](Json& d) {
         for (std::size_t i = 2; i < d.size(); ++i) shift(d[i], 1);
       },
       false},
      {"every decade a year later",
       [](Json& d) {
         for (Json& decade : d) shift(decade, 1);
       },
       true},
      {"a later pillar empty", [](Json& d) { d[4]["ganZhi"] = ""; }, false},
      {"a pillar reversed", [](Json& d) { d[4]["ganZhi"] = "子甲"; }, false},
      {"a minor luck empty", [](Json& d) { d[2]["liuNianList"][3]["xiaoYun"] = ""; }, false},
      {"a year pillar empty", [](Json& d) { d[2]["liuNianList"][3]["ganZhi"] = ""; }, false},
      {"age 0", [](Json& d) { d[0]["age"] = 0; }, false},
      {"age 120", [](Json& d) { d[9]["age"] = 120; }, true},
      {"age 121", [](Json& d) { d[9]["age"] = 121; }, false},
      {"year not the start year", [](Json& d) { d[3]["year"] = 2021; }, false},
      {"a year out of order", [](Json& d) { d[3]["liuNianList"][5]["year"] = 2026; }, false},
      {"a year missing", [](Json& d) { d[9]["liuNianList"].erase(9); }, false},
      {"a short last decade",
       [](Json& d) {
         d[9]["endYear"] = 2085;
         d[9]["liuNianList"].erase(9);
         d[9]["liuNianList"].erase(8);
         d[9]["liuNianList"].erase(7);
         d[9]["liuNianList"].erase(6);
       },
       true},
      {"end before start", [](Json& d) { d[9]["endYear"] = 2079; }, false},
      {"eleven years",
       [](Json& d) {
         d[9]["endYear"] = 2090;
         d[9]["liuNianList"].push_back({{"ganZhi", "甲子"}, {"xiaoYun", "甲子"}, {"year", 2090}});
       },
       false},
      {"before 1800", [](Json& d) { d = test_support::ten_decades(1795); }, false},
      {"after 2300", [](Json& d) { d = test_support::ten_decades(2205); }, false},
      {"up to 2300", [](Json& d) { d = test_support::ten_decades(2201); }, true},
  };
  for (const Case& c : cases) {
    Json decades = ten_decades();
    c.change(decades);
    EXPECT_EQ(valid_taohua_dayun_list(decades_from(decades)), c.valid) << c.what;
  }
}

TaohuaSaveInput save_input(const Json& json) {
  TaohuaSaveInput input;
  EXPECT_EQ(TaohuaSaveInput::read_arg(json, input), std::nullopt) << json.dump();
  return input;
}

TEST(ToolChecksTest, ThePersonRuleCleansTheNameChartAndPalaceAndRefusesTheRest) {
  const Json base{{"personInfo", person_input()}, {"dayunList", ten_decades()}, {"userMessage", " 何时有缘？ "}};
  auto cleaned = normalized_taohua_save_input(save_input(base));
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  EXPECT_EQ(cleaned->person_info.nickname, "王小明");
  EXPECT_EQ(cleaned->person_info.bazi, "甲子乙丑丙寅丁卯");
  EXPECT_EQ(cleaned->person_info.ming_gong, "甲子");
  EXPECT_EQ(cleaned->person_info.birth_time, "1990-05-01T02:30:00.000Z");
  EXPECT_EQ(cleaned->user_message, "何时有缘？");
  EXPECT_EQ(cleaned->person_info.bazi_id, std::nullopt);

  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    std::string taohua;  // empty: accepted
  };
  const Case cases[] = {
      {"archive id 12", [](Json& in) { in["personInfo"]["baziId"] = 12; }, ""},
      {"archive id null", [](Json& in) { in["personInfo"]["baziId"] = nullptr; }, ""},
      {"archive id 0", [](Json& in) { in["personInfo"]["baziId"] = 0; }, "INVALID_TAOHUA_PROFILE"},
      {"gender Male", [](Json& in) { in["personInfo"]["gender"] = "Male"; }, "INVALID_TAOHUA_PROFILE"},
      {"gender with a space", [](Json& in) { in["personInfo"]["gender"] = "male "; }, "INVALID_TAOHUA_PROFILE"},
      {"birth time without milliseconds", [](Json& in) { in["personInfo"]["birthTime"] = "1990-05-01T02:30:00Z"; },
       "INVALID_TAOHUA_PROFILE"},
      {"birth time with a space", [](Json& in) { in["personInfo"]["birthTime"] = " 1990-05-01T02:30:00.000Z"; },
       "INVALID_TAOHUA_PROFILE"},
      {"seven chart characters", [](Json& in) { in["personInfo"]["bazi"] = "甲子乙丑丙寅丁"; },
       "INVALID_TAOHUA_PROFILE"},
      {"palace of one character", [](Json& in) { in["personInfo"]["mingGong"] = "甲"; }, "INVALID_TAOHUA_PROFILE"},
      {"palace reversed", [](Json& in) { in["personInfo"]["mingGong"] = "子甲"; }, "INVALID_TAOHUA_PROFILE"},
      {"blank name", [](Json& in) { in["personInfo"]["nickname"] = "   "; }, "INVALID_TAOHUA_PROFILE"},
      {"name with a tab", [](Json& in) { in["personInfo"]["nickname"] = "王\t明"; }, "INVALID_TAOHUA_PROFILE"},
      {"name of 81", [](Json& in) { in["personInfo"]["nickname"] = repeat("a", 81); }, "INVALID_TAOHUA_PROFILE"},
      {"nine decades", [](Json& in) { in["dayunList"].erase(9); }, "INVALID_TAOHUA_PROFILE"},
      {"question too long", [](Json& in) { in["userMessage"] = repeat("桃", 201); }, "INVALID_TAOHUA_MESSAGE"},
      {"question blank", [](Json& in) { in["userMessage"] = " \n "; }, ""},
      {"person and question wrong",
       [](Json& in) {
         in["personInfo"]["gender"] = "Female";
         in["userMessage"] = repeat("桃", 201);
       },
       "INVALID_TAOHUA_PROFILE"},
  };
  for (const Case& c : cases) {
    Json json = base;
    c.change(json);
    auto taohua = normalized_taohua_save_input(save_input(json));
    EXPECT_EQ(taohua.ok() ? "" : taohua.error(), c.taohua) << c.what;
    // The life K-line save has no question; any fault of its person is its own code.
    json.erase("userMessage");
    KlineSaveInput kline_input;
    ASSERT_EQ(KlineSaveInput::read_arg(json, kline_input), std::nullopt);
    auto kline = normalized_kline_save_input(std::move(kline_input));
    const bool person_fault = c.taohua == "INVALID_TAOHUA_PROFILE";
    EXPECT_EQ(kline.ok() ? "" : kline.error(), person_fault ? "INVALID_KLINE_PROFILE" : "") << c.what;
  }
}

}  // namespace
}  // namespace zuvo::tools
