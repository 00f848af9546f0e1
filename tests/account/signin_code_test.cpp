// Code sign-in against the loopback fake service on the in-memory keychain:
// the destination, code and display-name rules, the exact request bodies, the
// answers to each kind of reply, and the one-at-a-time flags.
#include "account/signin_code.h"
#include "account/signin_capabilities.h"
#include "account/signin_qr.h"
#include "support/fake_service.h"
#include "support/page_view.h"

#include "signin_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zuvo::account {

using namespace service;
namespace {

using namespace std::chrono_literals;
using signin_test::Harness;
using signin_test::seen_by_page;
using test::FakeReply;
using test::FakeService;

// The value has to pass the session store's own check, because a reply whose token is "short" is
// refused further down. It differs from kOldToken so that a test can tell which session the store
// holds afterwards.
const std::string kToken = "code.session-token-0123456789";
const std::string kOldToken = "old.session-token-abcdefghijkl";

// The extra text is spliced in as raw JSON straight after 3600, so it must be empty or begin with
// a comma. With ,"user":{"name":"Bo"} the body ends in "expiresIn":3600,"user":{"name":"Bo"}}.
std::string login_reply(const std::string& extra) {
  return R"({"error":0,"accessToken":")" + kToken + R"(","expiresIn":3600)" + extra + "}";
}

// The fixture is built anew for each test, so the request log starts empty there but grows from
// row to row inside one test. Tests that count every request per row therefore make their own
// FakeService and borrow just the directory.
class CodeSignInTest : public ::testing::Test {
 protected:
  test::TempDir config_;
  FakeService fake_;
  // Members are initialised in the order they are declared, and this initialiser reads the
  // directory's path and the service's origin. It has to stay below both of them.
  shell::AppHandle app_{config_.path(), fake_.origin(), {}};
};

// Outer white space is removed first and the rest must then fit the method. A phone is 9 to 15
// ASCII digits with nothing between them, and an e-mail is lower-cased, non-ASCII letters
// included.
TEST(CodeSignInRules, DestinationsAreTrimmedAndCheckedPerMethod) {
  struct Case {
    const char* what;
    std::string text;
    bool phone;
    std::string answer;  // the normalised destination or the error code
  };
  // "@example.com" takes 12 bytes, so the local part gets 242 and the whole address 254, the
  // longest accepted. The following row adds one more 'a', reaches 255 and is refused.
  const std::string long_local(254 - std::string("@example.com").size(), 'a');
  const Case cases[] = {
      {"11 digits with spaces around", "  13800138000 \t", true, "13800138000"},
      {"9 digits", "123456789", true, "123456789"},
      {"15 digits", "123456789012345", true, "123456789012345"},
      {"ideographic space around", "\u3000123456789\u3000", true, "123456789"},
      {"8 digits", "12345678", true, "INVALID_PHONE"},
      {"16 digits", "1234567890123456", true, "INVALID_PHONE"},
      {"leading plus", "+8613800138000", true, "INVALID_PHONE"},
      {"dash inside", "138-0013-8000", true, "INVALID_PHONE"},
      {"inner space", "138 0013 8000", true, "INVALID_PHONE"},
      {"full-width digits", "１２３４５６７８９", true, "INVALID_PHONE"},
      {"e-mail as phone", "a@example.com", true, "INVALID_PHONE"},
      {"spaces and capitals", "  Ann.Lee@Example.COM ", false, "ann.lee@example.com"},
      {"non-ASCII lower-cased", "ÅSA@Örebro.se", false, "åsa@örebro.se"},
      {"254 bytes", long_local + "@example.com", false, long_local + "@example.com"},
      {"255 bytes", long_local + "a@example.com", false, "INVALID_EMAIL"},
      {"two @", "a@b@example.com", false, "INVALID_EMAIL"},
      {"nothing before @", "@example.com", false, "INVALID_EMAIL"},
      {"no dot after @", "a@example", false, "INVALID_EMAIL"},
      {"domain begins with a dot", "a@.example.com", false, "INVALID_EMAIL"},
      {"domain ends with a dot", "a@example.com.", false, "INVALID_EMAIL"},
      {"space inside", "a b@example.com", false, "INVALID_EMAIL"},
      {"no-break space inside", "a\u00A0b@example.com", false, "INVALID_EMAIL"},
      {"control character inside", std::string("a\x01") + "b@example.com", false, "INVALID_EMAIL"},
      {"C1 control inside", "a\u0085b@example.com", false, "INVALID_EMAIL"},
      {"phone as e-mail", "13800138000", false, "INVALID_EMAIL"},
  };
  for (const Case& c : cases) {
    auto destination = normalized_destination(c.text, c.phone);
    // One column serves both outcomes: an accepted row compares the normalised text and a refused
    // row the error code. A wrong acceptance shows up as a destination where INVALID_PHONE or
    // INVALID_EMAIL was expected.
    EXPECT_EQ(destination.ok() ? *destination : destination.error(), c.answer) << c.what;
  }
}

// Trimming comes before counting, so " 123456 " has six digits and passes while "123 456" is
// refused for its inner space. The code stays text throughout: seven zeros come back as seven
// zeros, which a number would lose.
TEST(CodeSignInRules, CodesAreSixToNineDigits) {
  struct Case {
    std::string text;
    std::optional<std::string> code;  // none: refused
  };
  const Case cases[] = {
      {" 123456 ", "123456"}, {"123456789", "123456789"}, {"\t0000000\n", "0000000"}, {"12345", std::nullopt},
      {"1234567890", std::nullopt}, {"12a456", std::nullopt}, {"123 456", std::nullopt}, {"", std::nullopt},
      {"１２３４５６", std::nullopt},
  };
  for (const Case& c : cases) {
    auto code = normalized_code(c.text);
    if (c.code) {
      // Ends the test here on a refusal, since the next line reads a value that would not exist.
      ASSERT_TRUE(code.ok()) << c.text;
      EXPECT_EQ(*code, *c.code);
    } else {
      ASSERT_FALSE(code.ok()) << c.text;
      EXPECT_EQ(code.error(), "INVALID_VERIFICATION_CODE");
    }
  }
}

// The first key that holds a string decides, even when nothing is left of it after trimming. A
// nick_name of two spaces therefore gives no name although "name" is "Bo", whereas a number or
// null is passed over and the next key is tried.
TEST(CodeSignInRules, TheDisplayNameIsTheFirstTextOfThreeKeys) {
  struct Case {
    const char* user;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"null", std::nullopt},
      {R"("Ann")", std::nullopt},
      {"{}", std::nullopt},
      {R"({"nick_name":" Ann ","name":"Bo"})", "Ann"},
      {R"({"nick_name":"  ","name":"Bo"})", std::nullopt},
      {R"({"nick_name":7,"name":" Bo "})", "Bo"},
      {R"({"nick_name":null,"user_name":"cee"})", "cee"},
      {R"({"nickName":"Ann"})", std::nullopt},
      {R"({"name":"\u3000李\u3000"})", "李"},
  };
  for (const Case& c : cases) EXPECT_EQ(display_name_from_user(Json::parse(c.user)), c.name) << c.user;
}

TEST_F(CodeSignInTest, SendLoginCodeSendsExactBodiesAndAnswersTheFixedCooldown) {
  struct Case {
    const char* method;
    const char* destination;
    const char* path;
    const char* body;
  };
  const Case cases[] = {
      {"phone", " 13800138000 ", "/v1/sms/send", R"({"phoneNumber":"13800138000","type":"login"})"},
      {"email", " Ann@Example.com", "/v1/email/send", R"({"email":"ann@example.com","type":"login"})"},
  };
  // The rows share fake_, yet each looks at its own path, which is why exactly one request is
  // expected in both rounds.
  for (const Case& c : cases) {
    // The cooldown is the host's: whatever the service puts in `data`.
    fake_.on("POST", c.path, FakeReply::json(200, R"({"error":0,"data":{"cooldownSeconds":5}})"));
    Harness h;
    auto answer = send_login_code_state(app_, h.state, c.destination, "ja", c.method);
    EXPECT_EQ(seen_by_page(answer), R"({"cooldownSeconds":60})") << c.method;
    const auto sent = fake_.requests("POST", c.path);
    ASSERT_EQ(sent.size(), 1u) << c.method;
    // The bodies are compared as text, so the order of the keys and the absence of spaces count as
    // much as the values.
    EXPECT_EQ(sent[0].body, c.body);
    EXPECT_EQ(sent[0].header("content-type"), "application/json");
    EXPECT_EQ(sent[0].header("x-custom-lang"), "ja");
    EXPECT_EQ(sent[0].header("authorization"), std::nullopt);
    EXPECT_FALSE(h.state.in_progress(Activity::CodeDispatch));
  }
  // This is the second send to the SMS path in this test, hence back() below. "en_US!" is not an
  // accepted locale, and the send still goes through with zh-Hans in the header.
  Harness h;
  ASSERT_TRUE(send_login_code_state(app_, h.state, "13800138000", "en_US!", "phone").ok());
  EXPECT_EQ(fake_.requests("POST", "/v1/sms/send").back().header("x-custom-lang"), "zh-Hans");
}

// The method must match exactly: "Email" and " phone" are refused even though destinations are
// trimmed. A message from the service is passed on with its spaces, and the fixed texts appear
// when there is no message.
TEST_F(CodeSignInTest, SendLoginCodeFailuresReleaseTheFlag) {
  struct Case {
    const char* what;
    const char* method;
    const char* destination;
    std::optional<FakeReply> reply;  // none: nothing may be sent
    std::string error;
  };
  const Case cases[] = {
      {"capital E", "Email", "a@example.com", std::nullopt, "INVALID_LOGIN_METHOD"},
      {"leading space", " phone", "13800138000", std::nullopt, "INVALID_LOGIN_METHOD"},
      {"bad phone", "phone", "+8613800138000", std::nullopt, "INVALID_PHONE"},
      {"bad e-mail", "email", "a@b", std::nullopt, "INVALID_EMAIL"},
      {"no answer", "phone", "13800138000", FakeReply::dropped(), "CODE_DISPATCH_NETWORK_ERROR"},
      {"service message kept as sent", "phone", "13800138000",
       FakeReply::json(200, R"({"error":5,"message":"  too many  "})"), "  too many  "},
      {"no message", "phone", "13800138000", FakeReply::json(200, R"({"error":5})"), "CODE_DISPATCH_FAILED"},
      {"error status", "phone", "13800138000", FakeReply::json(503, "{}"), "验证码发送暂不可用（503）"},
      {"not JSON", "phone", "13800138000", FakeReply::text(200, "<html>"), "验证码发送返回了无法识别的结果"},
  };
  for (const Case& c : cases) {
    // A new service for each row makes the total request count below belong to that row alone.
    FakeService fake;
    const shell::AppHandle app{config_.path(), fake.origin(), {}};
    if (c.reply) fake.on("POST", "/v1/sms/send", *c.reply);
    Harness h;
    auto answer = send_login_code_state(app, h.state, c.destination, std::nullopt, c.method);
    ASSERT_FALSE(answer.ok()) << c.what;
    EXPECT_EQ(answer.error(), c.error) << c.what;
    // A dropped connection also counts as one request, so this shows that a failed send is not
    // repeated. Input refused by the host must leave the count at zero.
    EXPECT_EQ(fake.requests().size(), c.reply ? 1u : 0u) << c.what;
    // Each way out has to clear the flag. If one left it set, the next send on the same state
    // would be answered with CODE_DISPATCH_IN_PROGRESS.
    EXPECT_FALSE(h.state.in_progress(Activity::CodeDispatch)) << c.what;
  }
}

// The method decides both login_type and the key that carries the destination. The other fields
// are the same for phone and e-mail, and the expected keys stand in alphabetical order because the
// comparison is on text.
TEST_F(CodeSignInTest, LoginSendsExactBodiesStoresTheSessionAndAnswersTheName) {
  struct Case {
    const char* method;
    const char* destination;
    const char* body;
  };
  const Case cases[] = {
      {"phone", "13800138000",
       R"({"code":"123456","login_platform":"macos","login_type":"phone_login","phone":"13800138000",)"
       R"("register_distribution_channel":"direct-international","register_platform":"macos"})"},
      {"email", "Ann@Example.com ",
       R"({"code":"123456","email":"ann@example.com","login_platform":"macos","login_type":"email_login",)"
       R"("register_distribution_channel":"direct-international","register_platform":"macos"})"},
  };
  // Set once for both rows, which post to the same path. The log holds two logins in the second
  // round, so the checks look at the last one.
  fake_.on("POST", "/v1/auth/login", FakeReply::json(200, login_reply(R"(,"user":{"nick_name":" Ann "})")));
  for (const Case& c : cases) {
    Harness h;
    h.store->set_contents(kOldToken);  // another account's session is simply replaced
    // Read after the old session is put in place, so that the growth checked below can come from
    // the login alone.
    const auto revision = h.state.revision();
    auto answer = login_with_code_state(app_, h.state, " 123456 ", c.destination, "en", c.method);
    EXPECT_EQ(seen_by_page(answer), R"({"displayName":"Ann","signedIn":true})") << c.method;
    const auto sent = fake_.requests("POST", "/v1/auth/login");
    // Calling back() on an empty vector is undefined behaviour, so the test must stop here if
    // nothing was sent.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().body, c.body);
    EXPECT_EQ(sent.back().header("x-custom-lang"), "en");
    EXPECT_EQ(sent.back().header("authorization"), std::nullopt);
    auto stored = stored_session_snapshot(h.state);
    ASSERT_TRUE(stored.ok()) << stored.error();
    EXPECT_EQ(stored->session.token, kToken);
    // The lifetime of 3600 seconds in the reply is counted from the test time kNow. If kNow were
    // 1000, the stored expiry would be 4600.
    EXPECT_EQ(stored->session.expires_at_unix_seconds, static_cast<std::uint64_t>(signin_test::kNow + 3600));
    // A successful login must move the revision on; the failure test below expects it to stay
    // where it was.
    EXPECT_GT(h.state.revision(), revision);
    EXPECT_FALSE(h.state.in_progress(Activity::SignIn));
  }
}

// A failed login must not cost the user the session already held, so every row starts with one and
// looks for it unchanged at the end.
TEST_F(CodeSignInTest, LoginFailuresLeaveTheStoredSessionAndReleaseTheFlag) {
  struct Case {
    const char* what;
    const char* code;
    std::optional<FakeReply> reply;  // none: nothing may be sent
    std::string answer;
  };
  // The reply is judged by its error key before its token. A non-zero error fails even with a
  // token beside it, and a missing error key is not taken as success. An empty message is still a
  // message and is answered as "", while a missing one becomes LOGIN_FAILED.
  const Case cases[] = {
      {"five digits", "12345", std::nullopt, "INVALID_VERIFICATION_CODE"},
      {"ten digits", "1234567890", std::nullopt, "INVALID_VERIFICATION_CODE"},
      {"a letter", "12345a", std::nullopt, "INVALID_VERIFICATION_CODE"},
      {"no answer", "123456", FakeReply::dropped(), "LOGIN_NETWORK_ERROR"},
      {"empty message", "123456", FakeReply::json(200, R"({"error":3,"message":""})"), ""},
      {"no message", "123456", FakeReply::json(200, R"({"error":3})"), "LOGIN_FAILED"},
      {"error with a token", "123456",
       FakeReply::json(200, R"({"error":3,"message":"expired code","accessToken":")" + kToken + R"("})"),
       "expired code"},
      {"no error key", "123456", FakeReply::json(200, R"({"accessToken":")" + kToken + R"("})"),
       "登录返回了无法识别的结果"},
      {"no token", "123456", FakeReply::json(200, R"({"error":0})"), "LOGIN_INVALID_RESPONSE"},
      {"token refused by the store", "123456", FakeReply::json(200, R"({"error":0,"accessToken":"short"})"),
       "服务器返回了无效会话"},
      {"401 read like any status", "123456", FakeReply::json(401, R"({"error":401,"message":"bad code"})"),
       "bad code"},
      {"error status without message", "123456", FakeReply::json(502, "{}"), "登录暂不可用（502）"},
  };
  for (const Case& c : cases) {
    FakeService fake;
    const shell::AppHandle app{config_.path(), fake.origin(), {}};
    if (c.reply) fake.on("POST", "/v1/auth/login", *c.reply);
    Harness h;
    h.store->set_contents(kOldToken);
    const auto revision = h.state.revision();
    // Destination and method are valid in every row, which leaves the code and the reply as the
    // causes of failure.
    auto answer = login_with_code_state(app, h.state, c.code, "13800138000", std::nullopt, "phone");
    ASSERT_FALSE(answer.ok()) << c.what;
    EXPECT_EQ(answer.error(), c.answer) << c.what;
    // Two of the replies contain the token, and the error text that reaches the page must not
    // quote it.
    EXPECT_EQ(answer.error().find(kToken), std::string::npos) << c.what;
    EXPECT_EQ(fake.requests().size(), c.reply ? 1u : 0u) << c.what;
    EXPECT_EQ(h.store->contents(), kOldToken) << c.what;
    EXPECT_EQ(h.state.revision(), revision) << c.what;
    EXPECT_FALSE(h.state.in_progress(Activity::SignIn)) << c.what;
  }
}

// A missing user gives a displayName of null rather than no key at all. As the whole reply is
// compared, an added token field would fail the test too.
TEST_F(CodeSignInTest, ALoginWithoutUserAnswersNoNameAndNoTokenReachesThePage) {
  fake_.on("POST", "/v1/auth/login", FakeReply::json(200, login_reply("")));
  Harness h;
  auto answer = login_with_code_state(app_, h.state, "123456", "13800138000", std::nullopt, "phone");
  EXPECT_EQ(seen_by_page(answer), R"({"displayName":null,"signedIn":true})");
}

TEST_F(CodeSignInTest, OneSendAndOneSignInAtATime) {
  // Both answers are held back for 800 ms, which keeps the first calls running and their flags set
  // while the competing calls below are made.
  fake_.on("POST", "/v1/sms/send", FakeReply::json(200, R"({"error":0})").after(800ms));
  fake_.on("POST", "/v1/auth/login", FakeReply::json(200, login_reply("")).after(800ms));
  Harness h;

  // The lambda refers to h, which is declared earlier and so outlives the future. The destructor
  // of a future from std::async waits for its thread, so even a failed ASSERT cannot leave the
  // thread using a destroyed harness.
  auto first_send =
      std::async(std::launch::async, [&] { return send_login_code_state(app_, h.state, "13800138000", {}, "phone"); });
  // Waiting for the request to arrive proves that the first call has got past taking its flag.
  // Without it the second call could win the race and be the one that is sent.
  ASSERT_TRUE(fake_.wait_for_requests(1, 10s));
  // Refused before its arguments are looked at.
  EXPECT_EQ(seen_by_page(send_login_code_state(app_, h.state, "x", {}, "fax")), "CODE_DISPATCH_IN_PROGRESS");

  // Sending a code and signing in use different flags.
  auto first_login = std::async(std::launch::async, [&] {
    return login_with_code_state(app_, h.state, "123456", "13800138000", {}, "phone");
  });
  // The count covers all paths: the code request is the first and this login the second.
  ASSERT_TRUE(fake_.wait_for_requests(2, 10s));
  EXPECT_EQ(seen_by_page(login_with_code_state(app_, h.state, "123456", "13800138000", {}, "phone")),
            "LOGIN_IN_PROGRESS");
  // QR and Apple sign-in are refused while the code login runs, because they are held off by the
  // same SignIn activity. Each answers with its own text.
  EXPECT_EQ(seen_by_page(begin_qr_login_state(app_, h.state, std::nullopt)), "正在创建登录会话，请稍候");
  EXPECT_EQ(seen_by_page(sign_in_with_apple_state(h.state)), "登录正在进行，请完成当前 Apple 登录窗口");
  EXPECT_TRUE(h.state.in_progress(Activity::SignIn)) << "the refusals leave the holder's flag alone";

  // get() waits for the thread to finish. The request counts and flags below are final only after
  // both calls have returned.
  EXPECT_EQ(seen_by_page(first_send.get()), R"({"cooldownSeconds":60})");
  EXPECT_EQ(seen_by_page(first_login.get()), R"({"displayName":null,"signedIn":true})");
  EXPECT_EQ(fake_.requests("POST", "/v1/sms/send").size(), 1u);
  EXPECT_EQ(fake_.requests("POST", "/v1/auth/login").size(), 1u);
  EXPECT_TRUE(fake_.requests("POST", "/v1/auth/qr/sessions").empty());
  EXPECT_FALSE(h.state.in_progress(Activity::CodeDispatch));
  EXPECT_FALSE(h.state.in_progress(Activity::SignIn));
}

// Goes through the command table with JSON arguments, so the command names and argument keys the
// page uses are checked as well as the functions behind them.
TEST_F(CodeSignInTest, ThePageReachesTheCommandsByName) {
  // Made here and shared with the page's states, so that the test can look into the same store
  // after the login.
  auto store = std::make_shared<MemorySessionStore>();
  signin_test::PageStates page(store);
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{app_, page.states, platform};
  test::PageCalls calls(env);
  fake_.on("POST", "/v1/email/send", FakeReply::json(200, R"({"error":0})"));
  fake_.on("POST", "/v1/auth/login", FakeReply::json(200, login_reply(R"(,"user":{"name":"Bo"})")));

  auto call = [&](const std::string& name, Json args) { return calls.answer(name, std::move(args)); };
  const Json contact{{"destination", "bo@example.com"}, {"method", "email"}, {"locale", "en"}};
  shell::Reply sent = call("send_login_code", contact);
  ASSERT_TRUE(sent.ok) << sent.value;
  EXPECT_EQ(sent.value, Json::parse(R"({"cooldownSeconds":60})"));
  Json login = contact;
  login["code"] = "654321";
  shell::Reply signed_in = call("login_with_code", login);
  ASSERT_TRUE(signed_in.ok) << signed_in.value;
  EXPECT_EQ(signed_in.value.dump(), R"({"displayName":"Bo","signedIn":true})");
  // value_or turns an empty store into an empty text, which fails the search instead of reading a
  // missing value. Searching for the token keeps the check independent of how the session is
  // written down.
  EXPECT_NE(store->contents().value_or("").find(kToken), std::string::npos) << "kept in the keychain";
  // No sign-in is running now, so the answer is that Apple sign-in is not enabled. In the test
  // above, the running login was reported instead, so the busy check takes precedence.
  shell::Reply apple = call("sign_in_with_apple", Json::object());
  EXPECT_FALSE(apple.ok);
  EXPECT_EQ(apple.value, "Apple 登录计划作为次入口，当前构建尚未启用");
}

}  // namespace
}  // namespace zuvo::account
