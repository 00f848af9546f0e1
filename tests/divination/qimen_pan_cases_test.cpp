// The qimen `pan` rule against the shared case table that the page's own
// checker also runs, so the two cannot drift apart.
#include "divination/qimen_record.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace zuvo::divination {
namespace {

std::string utf8_repeat(const std::string& unit, std::size_t count) {
  std::string out;
  out.reserve(unit.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += unit;
  return out;
}

// Builds a case's chart as the page's test does.
Json chart_of(const Json& shape) {
  Json pan = shape.at("pan");
  if (shape.contains("nest")) {
    Json inner = Json::object();
    for (int i = 1; i < shape.at("nest").get<int>(); ++i) inner = Json{{"a", inner}};
    pan["x"] = inner;
  }
  if (shape.contains("padBytes") || shape.contains("padBelow")) {
    const std::string unit = shape.at("padChar").get<std::string>();
    pan["x"] = "";
    const std::size_t base = pan.dump().size();
    if (shape.contains("padBytes")) {
      const std::size_t target = shape.at("padBytes").get<std::size_t>();
      pan["x"] = utf8_repeat(unit, (target - base + unit.size() - 1) / unit.size());
    } else {
      pan["x"] = utf8_repeat(unit, (shape.at("padBelow").get<std::size_t>() - base) / unit.size());
    }
  }
  return pan;
}

TEST(QimenPanCases, TheHostRuleMatchesTheSharedTable) {
  std::ifstream in(std::string(ZUVO_TEST_FIXTURES_DIR) + "/divination/qimen_pan_cases.json");
  ASSERT_TRUE(in) << "missing case table";
  std::stringstream text;
  text << in.rdbuf();
  const Json table = Json::parse(text.str());
  ASSERT_FALSE(table.at("cases").empty());
  for (const Json& shape : table.at("cases")) {
    const std::string name = shape.at("name").get<std::string>();
    EXPECT_EQ(bounded_qimen_pan(chart_of(shape)).has_value(), shape.at("ok").get<bool>()) << name;
  }
}

}  // namespace
}  // namespace zuvo::divination
