// The shared server-text reader and the feedback checks.
#include "service/text_checks.h"

#include "support/page_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zuvo::service {
namespace {

using test::seen_by_page;

TEST(NotificationTextTest, TheFirstPresentKeyDecides) {
  struct Case {
    const char* what;
    std::string object;
    std::size_t cap;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"line breaks unified and trimmed", R"({"a":"  a\r\nb\rc "})", 10, "a\nb\nc"},
      {"a number as its text", R"({"a":812})", 10, "812"},
      {"a number is not held to the cap", R"({"a":123456})", 2, "123456"},
      {"a negative number", R"({"a":-5})", 10, "-5"},
      {"a fraction", R"({"a":8.5})", 10, "8.5"},
      {"only white space", R"({"a":" \u3000 ","b":"later"})", 10, std::nullopt},
      {"null", R"({"a":null,"b":"later"})", 10, std::nullopt},
      {"over the cap", R"({"a":"abcd","b":"ok"})", 3, std::nullopt},
      {"exactly the cap, after trimming", R"({"a":"  abc  "})", 3, "abc"},
      {"cap counted in characters", R"({"a":"消息提醒"})", 4, "消息提醒"},
      {"a boolean", R"({"a":true,"b":"later"})", 10, std::nullopt},
      {"an array", R"({"a":["x"],"b":"later"})", 10, std::nullopt},
      {"an object", R"({"a":{"x":1},"b":"later"})", 10, std::nullopt},
      {"the first key absent", R"({"b":" later "})", 10, "later"},
      {"no key present", R"({"c":"x"})", 10, std::nullopt},
      {"tab and line feed kept", R"({"a":"x\ty\nz"})", 10, "x\ty\nz"},
      {"a C0 control", R"({"a":"x\u0001y"})", 10, std::nullopt},
      {"DEL", R"({"a":"x\u007fy"})", 10, std::nullopt},
      {"a C1 control", R"({"a":"x\u0085y"})", 10, std::nullopt},
      {"U+00A0 inside is fine", "{\"a\":\"x\\u00a0y\"}", 10, "x\u00a0y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notification_text(Json::parse(c.object), {"a", "b"}, c.cap), c.text) << c.what;
  }
  EXPECT_EQ(notification_text(Json::parse(R"(["a"])"), {"a"}, 10), std::nullopt) << "not an object";
  EXPECT_EQ(notification_text(Json("a"), {"a"}, 10), std::nullopt);
  Json broken = Json::object();
  broken["a"] = std::string("\xff\xfe");
  EXPECT_EQ(notification_text(broken, {"a"}, 10), std::nullopt) << "bytes that are not UTF-8";
}

TEST(FeedbackTextTest, TrimsUnifiesLinesAndHoldsTheBounds) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t min, max;
    std::string answer;
  };
  const Case cases[] = {
      {"lines unified", "  a\r\nb", 1, 10, R"("a\nb")"},
      {"too short once trimmed", "  a\r\nb", 10, 100, "INVALID_FEEDBACK_TEXT"},
      {"lone CR", "a\rb", 1, 10, R"("a\nb")"},
      {"tab passes", "a\tb", 1, 10, R"("a\tb")"},
      {"U+0085 fails", "a\u0085b", 1, 10, "INVALID_FEEDBACK_TEXT"},
      {"a C0 control fails", std::string("a\x01", 2), 1, 10, "INVALID_FEEDBACK_TEXT"},
      {"NUL fails", std::string("a\0b", 3), 1, 10, "INVALID_FEEDBACK_TEXT"},
      {"blank", " \u3000 ", 1, 10, "INVALID_FEEDBACK_TEXT"},
      {"exactly the maximum in characters", "反馈反馈反", 1, 5, R"("反馈反馈反")"},
      {"one over", "反馈反馈反馈", 1, 5, "INVALID_FEEDBACK_TEXT"},
      {"minimum 0 takes the empty text", "  ", 0, 5, R"("")"},
      {"not UTF-8", "\xc3\x28", 1, 10, "INVALID_FEEDBACK_TEXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(seen_by_page(feedback_text(c.text, c.min, c.max)), c.answer) << c.what;
}

TEST(FeedbackTypeTest, FourLowerCaseWords) {
  EXPECT_EQ(feedback_type(" bug "), "bug");
  EXPECT_EQ(feedback_type("\u3000suggestion\n"), "suggestion");
  EXPECT_EQ(feedback_type("complaint"), "complaint");
  EXPECT_EQ(feedback_type("other"), "other");
  for (const char* refused : {"Bug", "BUG", "", "bugs", "b ug", "\xff"}) {
    EXPECT_EQ(feedback_type(refused), std::nullopt) << refused;
  }
}

TEST(ValidFeedbackIdTest, OneAndAbove) {
  EXPECT_EQ(seen_by_page(valid_feedback_id(0)), "INVALID_FEEDBACK_ID");
  EXPECT_EQ(seen_by_page(valid_feedback_id(-1)), "INVALID_FEEDBACK_ID");
  EXPECT_EQ(seen_by_page(valid_feedback_id(1)), "1");
  EXPECT_EQ(seen_by_page(valid_feedback_id(INT64_MAX)), "9223372036854775807");
}

TEST(FeedbackDataTest, TheEnvelopeRule) {
  auto envelope = [](std::int64_t error, std::optional<std::string> message, Json data) {
    return service::ApiEnvelope{error, std::move(message), std::move(data)};
  };
  struct Case {
    const char* what;
    service::ApiEnvelope envelope;
    std::string answer;
  };
  const Case cases[] = {
      {"message kept with its blanks", envelope(3, "  busy  ", nullptr), "  busy  "},
      {"240 characters", envelope(3, std::string(240, 'x'), nullptr), std::string(240, 'x')},
      {"241 characters", envelope(3, std::string(241, 'x'), nullptr), "FEEDBACK_LIST_FAILED"},
      {"blank message", envelope(3, " \t ", nullptr), "FEEDBACK_LIST_FAILED"},
      {"no message", envelope(3, std::nullopt, Json{{"a", 1}}), "FEEDBACK_LIST_FAILED"},
      {"success without data", envelope(0, std::nullopt, nullptr), "FEEDBACK_INVALID_RESPONSE"},
      {"success", envelope(0, "ignored", Json{{"a", 1}}), R"({"a":1})"},
      {"success with data false", envelope(0, std::nullopt, false), "false"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(seen_by_page(feedback_data(c.envelope, "FEEDBACK_LIST_FAILED")), c.answer) << c.what;
  }
}

}  // namespace
}  // namespace zuvo::service
