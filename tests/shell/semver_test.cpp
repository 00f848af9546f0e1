#include "shell/semver.h"

#include <gtest/gtest.h>

namespace zuvo::shell {
namespace {

TEST(SemverTest, ParsesAndFormatsRoundTrip) {
  for (const char* text : {"1.0.2", "0.0.0", "10.20.30", "1.0.0-alpha.1", "1.0.0+build.5", "1.0.0-rc.1+sha.abc"}) {
    auto v = SemanticVersion::parse(text);
    ASSERT_TRUE(v.has_value()) << text;
    EXPECT_EQ(v->to_string(), text);
  }
}

TEST(SemverTest, RejectsMalformedVersions) {
  for (const char* text : {"", "1", "1.0", "1.0.2.3", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.0+", "a.b.c", "1.0.0-a..b",
                           " 1.0.0", "1.0.x"}) {
    EXPECT_FALSE(SemanticVersion::parse(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace zuvo::shell
