// The shared input checks, one table per rule, boundaries included.
#include "service/input_checks.h"
#include "service/json_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace zuvo::service {
namespace {

TEST(InputChecksTest, ChartTextsAlternateStemAndBranch) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"甲子乙丑丙寅丁卯", true},
      {"癸亥癸亥癸亥癸亥", true},          // last stem, last branch
      {"甲丑乙子丙卯丁寅", true},          // pairs outside the sixty are not tested
      {"甲子乙丑丙寅丁", false},           // 7 characters
      {"甲子乙丑丙寅丁卯戊", false},       // 9 characters
      {"子甲乙丑丙寅丁卯", false},         // branch first
      {"甲子 乙丑丙寅丁卯", false},        // not stripped here
      {" 甲子乙丑丙寅丁卯", false},        // nor trimmed
      {"甲子乙丑丙寅丁ab", false},         // 8 characters, not all CJK
      {"甲子乙丑丙寅丁卯\xe5", false},     // broken UTF-8
      {"甲甲乙丑丙寅丁卯", false},         // stem where a branch belongs
      {"甲子乙丑丙寅丁子", true},
      {"甲子乙醜丙寅丁卯", false},         // traditional form of 丑
      {"ＡＢＣＤＥＦＧＨ", false},         // eight full-width letters, same byte length
  };
  for (const Case& c : cases) EXPECT_EQ(valid_bazi(c.text), c.valid) << c.text;

  for (std::size_t i = 0; i < kHeavenlyStems.size(); i += 3) {
    const std::string stem(kHeavenlyStems.substr(i, 3));
    for (std::size_t j = 0; j < kEarthlyBranches.size(); j += 3) {
      const std::string branch(kEarthlyBranches.substr(j, 3));
      EXPECT_TRUE(is_stem_branch_pair(stem + branch)) << stem << branch;
      EXPECT_FALSE(is_stem_branch_pair(branch + stem)) << branch << stem;
    }
  }
  for (const char* text : {"", "甲", "甲子甲", "甲 子", "ab", "子子", "甲甲", "甲子 "}) {
    EXPECT_FALSE(is_stem_branch_pair(text)) << text;
  }
  EXPECT_FALSE(is_heavenly_stem(U'子'));
  EXPECT_FALSE(is_earthly_branch(U'甲'));
}

TEST(InputChecksTest, CalendarDatesFollowTheGregorianRule) {
  struct Case {
    std::int32_t year;
    int month;
    int day;
    bool valid;
  };
  const Case cases[] = {
      {2000, 2, 29, true},  {1900, 2, 29, false}, {2024, 2, 29, true},  {2023, 2, 29, false},
      {2023, 2, 28, true},  {2023, 4, 31, false}, {2023, 4, 30, true},  {2023, 12, 31, true},
      {2023, 1, 31, true},  {2023, 1, 32, false}, {2023, 6, 31, false}, {2023, 9, 31, false},
      {2023, 11, 31, false}, {2023, 7, 31, true}, {2023, 8, 31, true},  {2023, 1, 0, false},
      {2023, 0, 1, false},  {2023, 13, 1, false}, {0, 2, 29, true},     {-4, 2, 29, true},
      {-100, 2, 29, false}, {-400, 2, 29, true},  {2100, 2, 29, false}, {2400, 2, 29, true},
      {2023, 255, 1, false}, {2023, 1, 255, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(valid_calendar_date(c.year, static_cast<std::uint8_t>(c.month), static_cast<std::uint8_t>(c.day)),
              c.valid)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(InputChecksTest, ControlCharactersAreC0AndC1) {
  struct Case {
    std::string text;
    bool any;     // contains_control_character
    bool strict;  // contains_control_character_except_tab_lf
  };
  const Case cases[] = {
      {"", false, false},
      {"plain 文字", false, false},
      {"a\tb", true, false},
      {"a\nb", true, false},
      {"a\tb\nc", true, false},
      {"a\r\nb", true, true},
      {std::string("a\0b", 3), true, true},
      {"a\x1f", true, true},
      {"a\x7f", true, true},
      {"a\xc2\x85", true, true},   // U+0085
      {"a\xc2\x9f", true, true},   // U+009F
      {"a\xc2\xa0", false, false},  // U+00A0
      {"a\xe2\x80\xa8", false, false},  // U+2028: a separator, not a control
      {"a\xff", true, true},        // not UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(contains_control_character(c.text), c.any) << c.text;
    EXPECT_EQ(contains_control_character_except_tab_lf(c.text), c.strict) << c.text;
  }
}

TEST(InputChecksTest, StrippingRemovesEveryWhiteSpaceCharacter) {
  struct Case {
    std::string text;
    std::string stripped;
  };
  const Case cases[] = {
      {"", ""},
      {"甲 子\u3000乙丑", "甲子乙丑"},
      {" \t\n\v\f\r甲子 ", "甲子"},
      {"甲\u00a0子\u1680乙\u2000丑\u200a丙\u2028寅\u2029丁\u202f卯\u205f", "甲子乙丑丙寅丁卯"},
      {"a\u0085b", "ab"},
      {"甲\u200b子\ufeff", "甲\u200b子\ufeff"},  // zero-width space and BOM are not white space
  };
  for (const Case& c : cases) EXPECT_EQ(strip_whitespace(c.text), c.stripped) << c.text;
}

TEST(InputChecksTest, TimeZoneAndIdentifierCharacters) {
  struct Case {
    std::string text;
    bool timezone;
    bool identifier;
  };
  const Case cases[] = {
      {"", true, true},
      {"Asia/Shanghai", true, false},
      {"Etc/GMT-8", true, false},
      {"Etc/GMT+8", true, false},
      {"America/Port_of_Spain", true, false},
      {"UTC+08:00", false, false},
      {"default", true, true},
      {"a-b_C9", true, true},
      {"with space", false, false},
      {"a.b", false, false},
      {"a:b", false, false},
      {"a/b", true, false},
      {"家人", false, false},
      {"Ａ", false, false},
      {std::string("a\0b", 3), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(valid_timezone_chars(c.text), c.timezone) << c.text;
    EXPECT_EQ(valid_identifier_chars(c.text), c.identifier) << c.text;
  }
}

TEST(InputChecksTest, PredictionDatesAreTrimmedDateKeysFrom1900To2200) {
  struct Case {
    std::string text;
    std::optional<std::string> date;
  };
  const Case cases[] = {
      {" 2024-02-29 ", "2024-02-29"},
      {"\u30002024-02-29\n", "2024-02-29"},
      {"2023-02-29", std::nullopt},
      {"1899-12-31", std::nullopt},
      {"1900-01-01", "1900-01-01"},
      {"2200-12-31", "2200-12-31"},
      {"2201-01-01", std::nullopt},
      {"2024-2-29", std::nullopt},
      {"2024/02/29", std::nullopt},
      {"２０２４-０２-２９", std::nullopt},
      {"2024-02-29T00:00", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-00-10", std::nullopt},
      {"2024-01-00", std::nullopt},
      {"2024-04-31", std::nullopt},
      {"+024-01-01", std::nullopt},
      {"2024-0a-01", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const Case& c : cases) {
    auto date = normalized_prediction_date(c.text);
    if (c.date) {
      ASSERT_TRUE(date.ok()) << c.text;
      EXPECT_EQ(*date, *c.date);
    } else {
      ASSERT_FALSE(date.ok()) << c.text;
      EXPECT_EQ(date.error(), "INVALID_PREDICTION_NOTE_DATE") << c.text;
    }
  }
}

TEST(InputChecksTest, CoordinatesAreNumbersOrTextsAndOnlyFiniteValuesCount) {
  struct Case {
    const char* json;
    bool decodes;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"12.5", true, 12.5},
      {"0", true, 0.0},
      {"-33", true, -33.0},
      {"18446744073709551615", true, 18446744073709551615.0},
      {R"(" 12.5 ")", true, 12.5},
      {R"("31.2")", true, 31.2},
      {R"("-0.5e1")", true, -5.0},
      {R"("+.5")", true, 0.5},
      {R"("5.")", true, 5.0},
      {R"("")", true, std::nullopt},
      {R"("abc")", true, std::nullopt},
      {R"("inf")", true, std::nullopt},
      {R"("-Infinity")", true, std::nullopt},
      {R"("NaN")", true, std::nullopt},
      {R"("1e999")", true, std::nullopt},
      {R"("0x10")", true, std::nullopt},
      {R"("1,5")", true, std::nullopt},
      {"true", false, std::nullopt},
      {"null", false, std::nullopt},
      {"[1]", false, std::nullopt},
      {R"({"v":1})", false, std::nullopt},
  };
  for (const Case& c : cases) {
    auto coordinate = BaziCoordinateData::from_json(Json::parse(c.json));
    ASSERT_EQ(coordinate.has_value(), c.decodes) << c.json;
    if (!coordinate) continue;
    EXPECT_EQ(std::move(*coordinate).finite_value(), c.value) << c.json;
  }
  EXPECT_EQ(BaziCoordinateData{std::numeric_limits<double>::infinity()}.finite_value(), std::nullopt);
  EXPECT_EQ(BaziCoordinateData{std::nan("")}.finite_value(), std::nullopt);
}

TEST(InputChecksTest, RecordIdsAreOneTo255IdentifierBytes) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"a", true},
      {"abc-1_Z9", true},
      {std::string(255, 'x'), true},
      {std::string(256, 'x'), false},
      {"", false},
      {" abc", false},
      {"a/b", false},
      {"..", false},
      {"a%2F", false},
      {"笔记", false},
      {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(valid_record_id(c.text), c.valid) << c.text;
}

TEST(InputChecksTest, LineBreaksAndTabsAreTheOnlyControlsOfMultiLineTexts) {
  struct Case {
    std::string text;
    bool refused;
  };
  const Case cases[] = {
      {"", false},
      {"梦见\t大海\r\n又回到家\n", false},
      {"a\x07", true},
      {"a\x0b", true},
      {"a\x7f", true},
      {"a\xc2\x85", true},  // U+0085, a line break outside the allowed three
      {"a\xc2\xa0", false},
      {std::string("a\0b", 3), true},
      {"a\xff", true},  // not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(contains_control_character_except_line_breaks(c.text), c.refused) << c.text;
}

TEST(InputChecksTest, RecordTimesAreStrictUtcTimestampsFrom1800To2300) {
  const std::pair<const char*, bool> cases[] = {
      {" 2024-02-29T23:59:59.999Z\n", true}, {"1800-01-01T00:00:00.000Z", true}, {"2300-12-31T23:59:59.999Z", true},
      {"1799-12-31T23:59:59.999Z", false},   {"2301-01-01T00:00:00.000Z", false}, {"2023-02-29T08:30:00.000Z", false},
      {"2024-01-01T24:00:00.000Z", false},   {"2024-01-01T00:60:00.000Z", false}, {"2024-01-01T00:00:60.000Z", false},
      {"2024-01-01t00:00:00.000Z", false},   {"2024-01-01T00:00:00Z", false},     {"2024-01-01T00:00:00.000+00:00", false},
      {"\xef\xbc\x92" "024-01-01T00:00:00.000Z", false},  // a full-width digit
  };
  for (const auto& [text, ok] : cases) {
    auto checked = normalized_liuyao_datetime(text);
    ASSERT_EQ(checked.ok(), ok) << text;
    EXPECT_EQ(ok ? *checked : checked.error(),
              ok ? std::string(trim_unicode_whitespace(text)) : std::string("INVALID_LIUYAO_QIKE_TIME"))
        << text;
  }
}

}  // namespace
}  // namespace zuvo::service
