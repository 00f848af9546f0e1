// Account closure and its withdrawal: the confirmation word before anything
// else, body-less POSTs, and the profile read afresh as the answer.
#include "account/account_closure.h"

#include "account_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zuvo::account {
namespace {

using namespace account_test;
using test::FakeReply;

constexpr std::string_view kClose = "/v1/users/close_user";
constexpr std::string_view kCancel = "/v1/users/cancel_close_user";

// The helpers are public because the case table calls them through an AccountClosureTest
// reference. A test body belongs to a derived class and may not reach protected members that way.
class AccountClosureTest : public ::testing::Test {
 public:
  std::string close(Session& session, std::string_view confirmation, std::optional<std::string> locale = {}) {
    return seen_by_page(close_account_state(service_.app, session.state, confirmation, locale));
  }
  std::string cancel(Session& session, std::optional<std::string> locale = {}) {
    return seen_by_page(cancel_account_closure_state(service_.app, session.state, locale));
  }
  Service service_;
};

TEST_F(AccountClosureTest, OnlyTheExactWordConfirmsEvenWhenSignedOut) {
  // The comparison is exact: no trimming, no case folding, no prefix match, and full-width letters
  // do not count. These sessions are signed out, so the word is checked before the sign-in.
  for (const char* word : {"confirm", " CONFIRM", "CONFIRM ", "CONFIRMED", "", "ＣＯＮＦＩＲＭ"}) {
    Session signed_out(false);
    EXPECT_EQ(close(signed_out, word), "ACCOUNT_CLOSE_CONFIRMATION_REQUIRED") << word;
  }
  Session signed_out(false);
  // With the right word the next check is reached and the missing session is reported. Cancelling
  // takes no word and gets there directly.
  EXPECT_EQ(close(signed_out, "CONFIRM"), "AUTH_REQUIRED");
  EXPECT_EQ(cancel(signed_out), "AUTH_REQUIRED");
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_F(AccountClosureTest, BothSendABodylessPostAndAnswerTheFreshProfile) {
  struct Case {
    const char* what;
    std::function<std::string(AccountClosureTest&, Session&)> call;
    std::string_view path;
    std::string user;
    int status;
  };
  const Case cases[] = {
      {"close", [](AccountClosureTest& t, Session& s) { return t.close(s, "CONFIRM", "en"); }, kClose,
       R"({"status":1,"willCloseAt":"2030-01-01T00:00:00.000Z"})", 1},
      {"cancel", [](AccountClosureTest& t, Session& s) { return t.cancel(s, "en"); }, kCancel, R"({"status":0})", 0},
  };
  for (const Case& c : cases) {
    service_.fake.on("POST", std::string(c.path), FakeReply::json(200, R"({"error":0})"));
    // The POST reply holds only error 0, so the status in the answer can come from nowhere but
    // this profile, read after the command.
    service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, user_reply(c.user)));
    Session session;
    const Json profile = Json::parse(c.call(*this, session));
    EXPECT_EQ(profile["status"], c.status) << c.what;
    const auto posts = service_.fake.requests("POST", c.path);
    ASSERT_EQ(posts.size(), 1u) << c.what;
    // The body is empty, not "{}", so there is no content type and the length is announced as 0.
    EXPECT_EQ(posts[0].body, "") << c.what;
    EXPECT_FALSE(posts[0].header("content-type").has_value()) << c.what;
    EXPECT_EQ(posts[0].header("content-length"), "0") << c.what;
    EXPECT_EQ(posts[0].header("authorization"), "Bearer " + kToken) << c.what;
    EXPECT_EQ(posts[0].header("x-custom-lang"), "en") << c.what;
    EXPECT_TRUE(session.store->contents().has_value()) << "closing does not sign out";
  }
  // One profile read for each of the two commands.
  EXPECT_EQ(service_.fake.requests("GET", kUserInfo).size(), 2u);
}

TEST_F(AccountClosureTest, RefusalsUseEachCommandsOwnCodesAndLabels) {
  struct Case {
    FakeReply reply;
    std::string close_answer;
    std::string cancel_answer;
  };
  // A message with text is passed on with its blanks, but one made only of blanks counts as
  // missing and gives way to the command's own code.
  const Case cases[] = {
      {FakeReply::json(200, R"({"error":8,"message":" 有未完成订单 "})"), " 有未完成订单 ", " 有未完成订单 "},
      {FakeReply::json(200, R"({"error":8,"message":" "})"), "ACCOUNT_CLOSE_FAILED", "ACCOUNT_CLOSE_CANCEL_FAILED"},
      {FakeReply::json(502, "{}"), "账号注销暂不可用（502）", "撤销账号注销暂不可用（502）"},
      {FakeReply::text(200, "done"), "账号注销返回了无法识别的结果", "撤销账号注销返回了无法识别的结果"},
      {FakeReply::dropped(), "ACCOUNT_CLOSE_NETWORK_ERROR", "ACCOUNT_CLOSE_CANCEL_NETWORK_ERROR"},
      {FakeReply::json(401, "{}"), "AUTH_EXPIRED", "AUTH_EXPIRED"},
  };
  for (const Case& c : cases) {
    service_.fake.on("POST", std::string(kClose), c.reply);
    service_.fake.on("POST", std::string(kCancel), c.reply);
    // New sessions for each row and command, because a 401 ends the session it hits.
    Session first;
    EXPECT_EQ(close(first, "CONFIRM"), c.close_answer);
    Session second;
    EXPECT_EQ(cancel(second), c.cancel_answer);
  }
  EXPECT_EQ(service_.fake.requests("POST", kClose).size(), std::size(cases)) << "never repeated";
  // A refused command stops there and does not read the profile.
  EXPECT_TRUE(service_.fake.requests("GET", kUserInfo).empty());

  // The service accepts the closure here and only the profile that follows is unusable. The error
  // therefore does not mean that the account stayed open.
  service_.fake.on("POST", std::string(kClose), FakeReply::json(200, R"({"error":0})"));
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, R"({"error":0,"data":null})"));
  Session session;
  EXPECT_EQ(close(session, "CONFIRM"), "ACCOUNT_PROFILE_INVALID_RESPONSE") << "the re-read's failure is the answer";
}

}  // namespace
}  // namespace zuvo::account
