// The capability question against the loopback fake service (one retry, a
// strict boolean) and the Apple command that only ever refuses.
#include "account/signin_capabilities.h"
#include "support/fake_service.h"

#include "signin_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo::account {

using namespace service;
namespace {

using signin_test::Harness;
using signin_test::seen_by_page;
using test::FakeReply;
using test::FakeService;

constexpr const char* kPath = "/v1/auth/capabilities";

TEST(AuthCapabilitiesTest, TheServiceDecidesWhetherQrSignInIsOffered) {
  test::TempDir config;
  struct Case {
    const char* what;
    std::vector<FakeReply> replies;
    std::string answer;
    std::size_t requests;
  };
  auto ok = [](const char* data) { return FakeReply::json(200, std::string(R"({"error":0,"data":)") + data + "}"); };
  const Case cases[] = {
      {"on", {ok(R"({"desktopQrLogin":true,"other":1})")}, R"({"desktopQrLogin":true})", 1},
      {"off", {ok(R"({"desktopQrLogin":false})")}, R"({"desktopQrLogin":false})", 1},
      {"empty data", {ok("{}")}, R"({"desktopQrLogin":false})", 1},
      {"no data", {FakeReply::json(200, R"({"error":0})")}, R"({"desktopQrLogin":false})", 1},
      {"text true", {ok(R"({"desktopQrLogin":"true"})")}, "登录能力检查返回了无法识别的结果", 1},
      {"number 1", {ok(R"({"desktopQrLogin":1})")}, "登录能力检查返回了无法识别的结果", 1},
      {"service message", {FakeReply::json(200, R"({"error":3,"message":" no "})")}, " no ", 1},
      {"no message", {FakeReply::json(200, R"({"error":3})")}, "登录能力检查失败", 1},
      {"503 then an answer", {FakeReply::json(503, "{}"), ok(R"({"desktopQrLogin":true})")},
       R"({"desktopQrLogin":true})", 2},
      {"503 twice", {FakeReply::json(503, "{}")}, "登录能力检查暂不可用（503）", 2},
      {"no answer twice", {FakeReply::dropped()}, "无法连接登录服务，请检查网络后重试", 2},
      {"404 not retried", {FakeReply::json(404, "{}")}, "登录能力检查暂不可用（404）", 1},
  };
  for (const Case& c : cases) {
    FakeService fake;
    const shell::AppHandle app{config.path(), fake.origin(), {}};
    fake.on_sequence("GET", kPath, c.replies);
    EXPECT_EQ(seen_by_page(desktop_auth_capabilities_at(app).wait()), c.answer) << c.what;
    const auto sent = fake.requests("GET", kPath);
    ASSERT_EQ(sent.size(), c.requests) << c.what;
    EXPECT_EQ(sent[0].target, kPath) << "no query: " << c.what;
    EXPECT_EQ(sent[0].header("authorization"), std::nullopt) << c.what;
    EXPECT_EQ(sent[0].header("x-custom-lang"), std::nullopt) << c.what;
  }
}

TEST(SignInWithAppleTest, AlwaysRefusesAndLeavesTheSignInFlagAsItWas) {
  Harness h;
  EXPECT_EQ(seen_by_page(sign_in_with_apple_state(h.state)), "Apple 登录计划作为次入口，当前构建尚未启用");
  EXPECT_FALSE(h.state.in_progress(Activity::SignIn));

  auto running = h.state.try_claim(Activity::SignIn);
  ASSERT_TRUE(running.has_value());
  EXPECT_EQ(seen_by_page(sign_in_with_apple_state(h.state)), "登录正在进行，请完成当前 Apple 登录窗口");
  EXPECT_TRUE(h.state.in_progress(Activity::SignIn));
  running->release();
  EXPECT_FALSE(h.state.in_progress(Activity::SignIn));
  EXPECT_EQ(h.store->contents(), std::nullopt) << "no session touched";
}

}  // namespace
}  // namespace zuvo::account
