// Reply reading on answers held in memory: the 401 rule, the order of the
// read failures and decoding a typed payload.
#include "service/reply.h"

#include <gtest/gtest.h>

#include <optional>

namespace zuvo::service {
namespace {

constexpr std::string_view kLabel = "会话续期";

HttpResponse answer(int status, std::string body) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Stands in for the session store: answers what it is told and remembers the revision asked about.
class ScriptedSession final : public SessionHooks {
 public:
  explicit ScriptedSession(Result<bool> answer) : answer_(std::move(answer)) {}
  Result<bool> clear_session_for_revision(std::uint64_t revision) override {
    asked_.push_back(revision);
    return answer_;
  }
  const std::vector<std::uint64_t>& asked() const { return asked_; }

 private:
  Result<bool> answer_;
  std::vector<std::uint64_t> asked_;
};

TEST(ReplyTest, A401OnASignedInRequestAsksTheSessionAndNeverReadsTheBody) {
  struct Case {
    const char* what;
    Result<bool> store_answer;
    std::string expected;
  };
  const Case cases[] = {
      {"the session used was removed", true, "AUTH_EXPIRED"},
      {"another session came in between", false, "AUTH_SESSION_CHANGED"},
      {"the store failed", fail("登录会话状态不可用"), "登录会话状态不可用"},
  };
  for (const Case& c : cases) {
    ScriptedSession session(c.store_answer);
    const ReplyRules rules{kLabel, kDefaultBodyCap, "X_FAILED", "X_INVALID_RESPONSE", SessionTicket{&session, 41}};
    // A body that would otherwise be "unreadable": the rule comes first.
    HttpResponse r = answer(401, R"({"error":401,"message":"expired"})");
    r.body_incomplete = true;
    for (auto read : {read_typed_reply(r, rules), read_lenient_reply(r, rules)}) {
      ASSERT_FALSE(read.ok()) << c.what;
      EXPECT_EQ(read.error(), c.expected) << c.what;
    }
    EXPECT_EQ(session.asked(), (std::vector<std::uint64_t>{41, 41})) << c.what;
  }
}

TEST(ReplyTest, OtherStatusesLeaveTheSessionAlone) {
  ScriptedSession session(true);
  const ReplyRules rules{kLabel, kDefaultBodyCap, "X_FAILED", "X_INVALID_RESPONSE", SessionTicket{&session, 1}};
  for (int status : {200, 403, 500}) (void)read_typed_reply(answer(status, "{}"), rules);
  EXPECT_TRUE(session.asked().empty());
}

TEST(ReplyTest, AnOversizedBodyIsReportedBeforeABrokenOneAndBeforeTheStatus) {
  struct Case {
    const char* what;
    HttpResponse response;
    std::string expected;
  };
  constexpr std::size_t kCap = 64;
  const std::string exact = R"({"error":0,"data":")" + std::string(kCap - 21, 'x') + R"("})";
  HttpResponse over_and_broken = answer(200, std::string(kCap + 1, ' '));
  over_and_broken.body_incomplete = true;
  HttpResponse flagged_over = answer(503, "");
  flagged_over.body_over_cap = true;
  HttpResponse broken_error = answer(500, R"({"error":1,"message":"m"})");
  broken_error.body_incomplete = true;
  const Case cases[] = {
      {"over the cap and broken", over_and_broken, "会话续期返回内容异常"},
      {"announced over the cap, error status", flagged_over, "会话续期返回内容异常"},
      {"broken error reply", broken_error, "无法读取会话续期结果"},
      {"exactly the cap", answer(200, exact), ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(exact.size(), kCap);
    auto read = response_json_with_limit(c.response, kLabel, kCap);
    if (c.expected.empty()) {
      EXPECT_TRUE(read.ok()) << c.what;
    } else {
      ASSERT_FALSE(read.ok()) << c.what;
      EXPECT_EQ(read.error(), c.expected) << c.what;
    }
  }
}

struct Point {
  std::int64_t x = 0;
};

std::optional<Point> point_of(const Json& data) {
  if (!data.is_object() || !data.contains("x") || !data["x"].is_number_integer()) return std::nullopt;
  return Point{data["x"].get<std::int64_t>()};
}

TEST(ReplyTest, ATypedPayloadOfTheWrongShapeMakesTheWholeReplyUnrecognised) {
  const ReplyRules rules{kLabel, kDefaultBodyCap, "X_FAILED", "X_INVALID_RESPONSE"};
  struct Case {
    const char* body;
    std::optional<std::int64_t> x;  // or the error below
    const char* error;
  };
  const Case cases[] = {
      {R"({"error":0,"data":{"x":3}})", 3, nullptr},
      {R"({"error":0,"data":{"x":"3"}})", std::nullopt, "会话续期返回了无法识别的结果"},
      {R"({"error":5,"message":"no","data":{"x":"3"}})", std::nullopt, "会话续期返回了无法识别的结果"},
      {R"({"error":5,"message":"no","data":{"x":3}})", std::nullopt, "no"},
      {R"({"error":5,"message":"no"})", std::nullopt, "no"},
      {R"({"error":0})", std::nullopt, "X_INVALID_RESPONSE"},
  };
  for (const Case& c : cases) {
    auto read = read_typed_reply_as<Point>(answer(200, c.body), rules, point_of);
    if (c.x) {
      ASSERT_TRUE(read.ok()) << c.body;
      EXPECT_EQ(read->x, *c.x);
    } else {
      ASSERT_FALSE(read.ok()) << c.body;
      EXPECT_EQ(read.error(), c.error) << c.body;
    }
  }
}

TEST(ReplyTest, ACommandWithoutPayloadAcceptsASuccessWithoutData) {
  ReplyRules rules{kLabel, kDefaultBodyCap, "X_FAILED", "X_INVALID_RESPONSE"};
  rules.needs_payload = false;
  auto read = read_typed_reply(answer(200, R"({"error":0})"), rules);
  ASSERT_TRUE(read.ok());
  EXPECT_TRUE(read->is_null());
}

}  // namespace
}  // namespace zuvo::service
