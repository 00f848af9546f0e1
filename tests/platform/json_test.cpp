#include "platform/json.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo::platform {
namespace {

TEST(JsonTest, CapsNestingDepthBeforeBuildingDeepValues) {
  const std::string ok = std::string(64, '[') + std::string(64, ']');
  EXPECT_TRUE(parse_json(ok).has_value());
  std::string error;
  const std::string deep = std::string(65, '[') + std::string(65, ']');
  EXPECT_FALSE(parse_json(deep, {}, &error).has_value());
  EXPECT_EQ(error, "nesting too deep");
  // A hostile megabyte of brackets must fail fast, not exhaust the stack.
  const std::string hostile(1 << 20, '[');
  EXPECT_FALSE(parse_json(hostile).has_value());
}

TEST(JsonTest, DuplicateKeysAreRefusedOnlyWhenAsked) {
  const std::string text = R"({"a":1,"b":{"a":2},"a":3})";
  EXPECT_EQ(parse_json(text)->dump(), R"({"a":3,"b":{"a":2}})") << "the last value, in the first place";
  std::string error;
  EXPECT_FALSE(parse_json(text, {kDefaultJsonDepth, true}, &error).has_value());
  EXPECT_EQ(error, "duplicate key \"a\"");
  EXPECT_TRUE(parse_json(R"({"a":{"a":1},"b":[{"a":1},{"a":2}]})", {kDefaultJsonDepth, true}).has_value());

  // A large object keeps its keys in an index: repeats before and after it is made are both found.
  std::string large = "{";
  std::string expected = "{";
  for (int i = 0; i < 20; ++i) {
    large += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    expected += "\"k" + std::to_string(i) + "\":" + (i == 3 ? "100" : i == 18 ? "101" : std::to_string(i)) + ",";
  }
  large += R"("k3":100,"k18":101})";
  expected.back() = '}';
  EXPECT_EQ(parse_json(large)->dump(), expected);
  EXPECT_FALSE(parse_json(large, {kDefaultJsonDepth, true}, &error).has_value());
  EXPECT_EQ(error, "duplicate key \"k3\"");
  large.replace(large.find(R"("k3":100,)"), 9, "");
  EXPECT_FALSE(parse_json(large, {kDefaultJsonDepth, true}, &error).has_value());
  EXPECT_EQ(error, "duplicate key \"k18\"");
}

TEST(JsonTest, ObjectsKeepTheirKeyOrderAndSortedTextSortsEveryLevel) {
  const Json built{{"zeta", 1}, {"alpha", {{"b", 2}, {"a", Json::array({Json{{"y", 1}, {"x", 2}}})}}}, {"Mid", "值"}};
  const std::string in_order = R"({"zeta":1,"alpha":{"b":2,"a":[{"y":1,"x":2}]},"Mid":"值"})";
  EXPECT_EQ(built.dump(), in_order);
  EXPECT_EQ(parse_json(in_order, {kDefaultJsonDepth, true})->dump(), in_order);
  EXPECT_EQ(sorted_json_text(built), R"({"Mid":"值","alpha":{"a":[{"x":2,"y":1}],"b":2},"zeta":1})");
  EXPECT_EQ(sorted_json_text(Json("a\n\x01")), R"("a\n\u0001")");
  EXPECT_THROW(sorted_json_text(Json{{"k", "\xff"}}), Json::exception);
}

TEST(JsonTest, MalformedTextIsAnErrorNotAnException) {
  for (const char* text : {"", "{", "{\"a\":}", "[1,]", "nul", "\"\\ud800\"x", "{} {}"}) {
    std::string error;
    EXPECT_FALSE(parse_json(text, {}, &error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace zuvo::platform
