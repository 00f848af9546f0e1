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
  EXPECT_EQ(parse_json(text)->at("a"), 3);
  std::string error;
  EXPECT_FALSE(parse_json(text, {kDefaultJsonDepth, true}, &error).has_value());
  EXPECT_EQ(error, "duplicate key \"a\"");
  EXPECT_TRUE(parse_json(R"({"a":{"a":1},"b":[{"a":1},{"a":2}]})", {kDefaultJsonDepth, true}).has_value());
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
