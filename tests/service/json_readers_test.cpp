// Lenient readers and shared checks, one table per rule.
#include "service/json_readers.h"

#include <gtest/gtest.h>

#include <limits>

namespace zuvo::service {
namespace {

Json J(std::string_view text) {
  auto v = platform::parse_json(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v.value_or(Json());
}

// The object {"v": <value>} read through the aliases {"v"}.
Json holding(std::string_view value_json) {
  return J(std::string(R"({"v":)") + std::string(value_json) + "}");
}

std::string repeat(std::string_view unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

TEST(JsonReadersTest, TheFirstAliasPresentDecidesEvenWhenItsValueIsBad) {
  struct Case {
    const char* object;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {R"({"lastId":null,"last_id":7})", std::nullopt},
      {R"({"lastId":"x","last_id":7})", std::nullopt},
      {R"({"last_id":7})", 7},
      {R"({"lastId":3,"last_id":7})", 3},
      {R"({"LastId":3})", std::nullopt},  // keys match exactly
      {R"({})", std::nullopt},
      {R"([{"lastId":3}])", std::nullopt},
      {R"("lastId")", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(json_i64(J(c.object), {"lastId", "last_id"}), c.expected) << c.object;

  const Json with_null = J(R"({"a":null,"b":1})");
  ASSERT_NE(json_field(with_null, {"a", "b"}), nullptr);
  EXPECT_TRUE(json_field(with_null, {"a", "b"})->is_null());
  EXPECT_EQ(json_field(with_null, {"c"}), nullptr);
  EXPECT_FALSE(json_flag(J(R"({"on":null,"is_on":true})"), {"on", "is_on"}));
  EXPECT_EQ(json_text(J(R"({"name":"  ","title":"x"})"), {"name", "title"}, 10), std::nullopt);
}

TEST(JsonReadersTest, TextIsTrimmedNumbersWrittenOutAndLengthsCountedInCodePoints) {
  const std::string chinese240 = repeat("字", 240);
  struct Case {
    std::string value;  // JSON text
    std::size_t max;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {R"("  hi  ")", 10, "hi"},
      {R"("   ")", 10, std::nullopt},
      {R"("")", 10, std::nullopt},
      {R"("\u3000中\u00a0\n")", 10, "中"},  // ideographic and no-break spaces are white space
      {R"("\u200b中")", 10, "\u200b中"},    // a zero-width space is not
      {"5", 1, "5"},
      {"-42", 3, "-42"},
      {"18446744073709551615", 20, "18446744073709551615"},
      {"1.5", 10, "1.5"},
      {"100.0", 10, "100.0"},
      {"1e21", 10, "1e21"},
      {"1e16", 10, "1e16"},
      {"1e15", 20, "1000000000000000.0"},
      {"123456789.125", 20, "123456789.125"},
      {"0.0001", 10, "0.0001"},
      {"0.00001", 10, "0.00001"},
      {"0.000001", 10, "1e-6"},
      {"-2.5e-7", 10, "-2.5e-7"},
      {"-0.0", 10, "-0.0"},
      {"1.2345678901234567e+30", 30, "1.2345678901234567e30"},
      {"true", 10, std::nullopt},
      {"null", 10, std::nullopt},
      {"[]", 10, std::nullopt},
      {"{}", 10, std::nullopt},
      {"\"12345\"", 4, std::nullopt},  // dropped, never shortened
      {"\"" + chinese240 + "\"", 240, chinese240},
      {"\"" + chinese240 + "字\"", 240, std::nullopt},
      {"\"  " + chinese240 + "  \"", 240, chinese240},  // measured after trimming
  };
  for (const Case& c : cases) EXPECT_EQ(json_text(holding(c.value), {"v"}, c.max), c.expected) << c.value;
}

TEST(JsonReadersTest, IntegersAreSigned64BitOrDecimalTextOfOne) {
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* value;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {"42", 42},
      {"-5", -5},
      {"9223372036854775807", kMax},
      {"9223372036854775808", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"-9223372036854775808", kMin},
      {"42.0", std::nullopt},
      {"1e3", std::nullopt},
      {R"(" 42 ")", 42},
      {R"("+42")", 42},
      {R"("-0")", 0},
      {R"("007")", 7},
      {R"("\u3000 12\n")", 12},
      {R"("4 2")", std::nullopt},
      {R"("42.0")", std::nullopt},
      {R"("1e3")", std::nullopt},
      {R"("0x10")", std::nullopt},
      {R"("1_000")", std::nullopt},
      {R"("1,000")", std::nullopt},
      {R"("")", std::nullopt},
      {R"("-")", std::nullopt},
      {R"("+")", std::nullopt},
      {R"("--1")", std::nullopt},
      {R"("+-1")", std::nullopt},
      {R"("１２")", std::nullopt},
      {R"("9223372036854775807")", kMax},
      {R"("9223372036854775808")", std::nullopt},
      {R"("-9223372036854775808")", kMin},
      {R"("-9223372036854775809")", std::nullopt},
      {R"("99999999999999999999999")", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[1]", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(json_i64(holding(c.value), {"v"}), c.expected) << c.value;
}

TEST(JsonReadersTest, FloatsAcceptAnyNumberAndDecimalTextButOnlyFiniteValues) {
  struct Case {
    const char* value;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"3", 3.0},
      {"-7", -7.0},
      {"2.5", 2.5},
      {"18446744073709551615", 18446744073709551615.0},
      {"9007199254740993", 9007199254740992.0},  // rounded to the nearest double
      {R"(" -3.25 ")", -3.25},
      {R"("+1")", 1.0},
      {R"("2e-3")", 0.002},
      {R"("2E+3")", 2000.0},
      {R"("5.")", 5.0},
      {R"(".5")", 0.5},
      {R"("-.5e1")", -5.0},
      {R"("1e-400")", 0.0},  // underflow reads as zero
      {R"("0.000e999999")", 0.0},
      {R"("1e400")", std::nullopt},
      {R"("-1e400")", std::nullopt},
      {R"("123456789e305")", std::nullopt},
      {R"("1797693134862315e293")", 1.797693134862315e308},
      {R"("inf")", std::nullopt},
      {R"("Infinity")", std::nullopt},
      {R"("NaN")", std::nullopt},
      {R"(".")", std::nullopt},
      {R"("e5")", std::nullopt},
      {R"("1e")", std::nullopt},
      {R"("1e+")", std::nullopt},
      {R"("0x1p3")", std::nullopt},
      {R"("1,5")", std::nullopt},
      {R"("1 5")", std::nullopt},
      {R"("")", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(json_f64(holding(c.value), {"v"}), c.expected) << c.value;
}

TEST(JsonReadersTest, FlagsAreBooleansOrNonZeroIntegers) {
  struct Case {
    const char* value;
    bool expected;
  };
  const Case cases[] = {
      {"true", true},      {"false", false},  {"2", true},          {"-1", true},
      {"0", false},        {"1.0", false},    {"0.5", false},       {R"("1")", true},
      {R"(" 0 ")", false}, {R"("-3")", true}, {R"("true")", false}, {R"("yes")", false},
      {"null", false},     {"{}", false},     {"[1]", false},       {"18446744073709551615", false},
  };
  for (const Case& c : cases) EXPECT_EQ(json_flag(holding(c.value), {"v"}), c.expected) << c.value;
  EXPECT_FALSE(json_flag(J("{}"), {"v"}));
  EXPECT_FALSE(json_flag(J(R"({"other":true})"), {"v"}));
}

TEST(JsonReadersTest, JsonishFieldsHoldJsonOrJsonText) {
  std::string padded_4mib;  // built in place: GCC 12 -O3 misreads the concatenation (-Wrestrict)
  padded_4mib.reserve(kJsonishTextCap);
  padded_4mib.append(1, '"').append(kJsonishTextCap - 2, 'a').append(1, '"');
  std::string padded_over = " " + padded_4mib;
  struct Case {
    std::string what;
    Json value;
    std::optional<Json> expected;
  };
  const Case cases[] = {
      {"object", J(R"({"a":[1]})"), J(R"({"a":[1]})")},
      {"array", J("[1,2]"), J("[1,2]")},
      {"text of an object", Json(R"( {"a":1} )"), J(R"({"a":1})")},
      {"text of a number", Json("12"), Json(12)},
      {"text of a text", Json(R"("x")"), Json("x")},
      {"broken text", Json(R"({"a":)"), std::nullopt},
      {"empty text", Json(""), std::nullopt},
      {"text with a key twice", Json(R"({"a":1,"a":2})"), std::nullopt},
      {"text nested too deep", Json(std::string(100, '[') + std::string(100, ']')), std::nullopt},
      {"text of exactly 4 MiB", Json(padded_4mib), Json(std::string(kJsonishTextCap - 2, 'a'))},
      {"text of 4 MiB and a byte", Json(padded_over), std::nullopt},
      {"null", Json(nullptr), std::nullopt},
      {"boolean", Json(true), std::nullopt},
      {"number", Json(5), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parsed_jsonish(c.value), c.expected) << c.what;
}

TEST(SharedChecksTest, LocalesAreShortAsciiLetterAndHyphenCodes) {
  struct Case {
    std::optional<std::string> locale;
    const char* expected;
  };
  const Case cases[] = {
      {std::nullopt, "zh-Hans"},
      {"", "zh-Hans"},
      {"zh-Hant", "zh-Hant"},
      {"EN", "EN"},
      {"-", "-"},
      {std::string(16, 'a'), "aaaaaaaaaaaaaaaa"},
      {std::string(17, 'a'), "zh-Hans"},
      {" en", "zh-Hans"},
      {"en_US", "zh-Hans"},
      {"en\r\n", "zh-Hans"},
      {"中文", "zh-Hans"},
  };
  for (const Case& c : cases) EXPECT_EQ(normalized_locale(c.locale), c.expected) << c.locale.value_or("(none)");
}

TEST(SharedChecksTest, UtcTimestampsHaveOneFormAndARealDate) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"2024-02-29T23:59:59.999Z", true},
      {"2023-02-29T00:00:00.000Z", false},
      {"1900-02-29T00:00:00.000Z", false},
      {"2000-02-29T00:00:00.000Z", true},
      {"0000-02-29T00:00:00.000Z", true},
      {"9999-12-31T23:59:59.999Z", true},
      {"2024-04-31T00:00:00.000Z", false},
      {"2024-04-30T00:00:00.000Z", true},
      {"2024-00-10T00:00:00.000Z", false},
      {"2024-13-10T00:00:00.000Z", false},
      {"2024-01-00T00:00:00.000Z", false},
      {"2024-01-01T24:00:00.000Z", false},
      {"2024-01-01T00:60:00.000Z", false},
      {"2024-01-01T00:00:60.000Z", false},
      {"2024-01-01T00:00:00Z", false},
      {"2024-01-01T00:00:00.0000Z", false},
      {"2024-01-01t00:00:00.000Z", false},
      {"2024-01-01T00:00:00.000z", false},
      {"2024-01-01T00:00:00.000+08:00", false},
      {"2024-01-01 00:00:00.000Z", false},
      {"2024-1-01T00:00:00.000Z", false},
      {"２024-01-01T00:00:00.000Z", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(valid_utc_timestamp(c.text), c.valid) << c.text;
}

TEST(SharedChecksTest, UnixSecondsDropTheFractionAndRefuseAClockBefore1970) {
  using std::chrono::system_clock;
  const system_clock::time_point epoch{};
  EXPECT_EQ(current_unix_seconds(epoch).value(), 0u);
  EXPECT_EQ(current_unix_seconds(epoch + std::chrono::milliseconds(1999)).value(), 1u);
  auto before = current_unix_seconds(epoch - std::chrono::seconds(1));
  ASSERT_FALSE(before.ok());
  EXPECT_EQ(before.error(), "系统时间不可用");
  EXPECT_TRUE(current_unix_seconds().ok());
}

TEST(SharedChecksTest, ServiceJsonRefusesAmbiguousAndUnboundedDocuments) {
  struct Case {
    std::string what;
    std::string text;
    bool readable;
  };
  const Case cases[] = {
      {"plain", R"({"a":[1,{"b":null}]})", true},
      {"nested to the cap", std::string(kServiceJsonDepth, '[') + std::string(kServiceJsonDepth, ']'), true},
      {"one level past the cap", std::string(kServiceJsonDepth + 1, '[') + std::string(kServiceJsonDepth + 1, ']'),
       false},
      {"a key twice", R"({"a":1,"a":1})", false},
      {"a key twice deep inside", R"({"x":[{"a":1,"a":2}]})", false},
      {"a number past a double", R"([1e400])", false},
      {"invalid UTF-8", "[\"\xc3\x28\"]", false},
      {"an overlong encoding", "[\"\xc0\xaf\"]", false},
      {"a lone surrogate escape", R"(["\ud800"])", false},
      {"trailing text", R"({} x)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_service_json(c.text).has_value(), c.readable) << c.what;
}

TEST(SharedChecksTest, Utf8ValidationMatchesTheEncodingRules) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"plain", true},
      {"中文 😀", true},
      {"\xc3\x28", false},
      {"\xe4\xb8", false},
      {"\xc0\xaf", false},
      {"\xed\xa0\x80", false},
      {"\xf4\x90\x80\x80", false},
      {"\xf0\x9f\x98\x80", true},
      {std::string("a\0b", 3), true},
      {"\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
}

}  // namespace
}  // namespace zuvo::service
