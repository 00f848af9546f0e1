// Contact binding: the pending attempt (destination, method, session
// revision, 600-second window on the state's clock), the one-at-a-time code
// dispatch flag released on every way out, the exact requests and the
// profile answered afterwards, against the loopback fake service.
#include "account/account_binding.h"


#include "account_test_support.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>

namespace zuvo::account {
namespace {

using namespace account_test;
using namespace std::chrono_literals;
using test::FakeReply;

constexpr std::string_view kSms = "/v1/sms/send";
constexpr std::string_view kEmail = "/v1/email/send";
constexpr std::string_view kChangeEmail = "/v1/users/change_email";
constexpr std::string_view kChangePhone = "/v1/users/change_phone";
const std::string kOk = R"({"error":0})";

// Copies the slot out through the state's own accessor. A failed access also comes back as an
// empty optional, so this cannot tell an empty slot from an unavailable one.
std::optional<AccountBindingAttempt> attempt_in(AuthState& state) {
  auto copy = state.with_binding_attempt(
      [](std::optional<AccountBindingAttempt>& slot) -> Result<std::optional<AccountBindingAttempt>> { return slot; });
  return copy.ok() ? *copy : std::nullopt;
}

// Overwrites the slot directly, for attempts that a normal send would not produce. A failed ASSERT
// leaves only this helper, not the calling test.
void seed(AuthState& state, AccountBindingAttempt attempt) {
  ASSERT_TRUE(state
                  .with_binding_attempt([&](std::optional<AccountBindingAttempt>& slot) -> Result<NoReply> {
                    slot = attempt;
                    return NoReply{};
                  })
                  .ok());
}

// An exception thrown inside the callback reaches the caller and leaves the slot unusable: later
// sends and redeems on this state answer ACCOUNT_BIND_STATE_UNAVAILABLE.
void poison(AuthState& state) {
  EXPECT_ANY_THROW((void)state.with_binding_attempt(
      [](std::optional<AccountBindingAttempt>&) -> Result<NoReply> { throw std::runtime_error("defect"); }));
}

// The three arguments have the same type, so a swapped pair would compile. The order is code,
// destination, method.
AccountBindingInput binding(std::string code, std::string destination, std::string method) {
  return AccountBindingInput{std::move(code), std::move(destination), std::move(method)};
}

TEST(AccountBindingRules, AnAttemptMatchesOnlyItsDestinationMethodSessionAndWindow) {
  // An e-mail attempt made in session revision 4 at second 1000, so its window closes after second
  // 1600.
  const AccountBindingAttempt attempt{"ann@example.com", 4, 1000, false};
  struct Case {
    const char* what;
    std::string destination;
    bool is_phone;
    std::uint64_t revision;
    std::uint64_t now;
    bool matches;
  };
  // The window's end is inclusive: 1600 - 1000 = 600 still matches and 601 does not. With now at
  // 10 the clock stands before the send, where a plain unsigned subtraction would wrap to a huge
  // age; the attempt must still match. The destination is compared exactly, case included.
  const Case cases[] = {
      {"same everything", "ann@example.com", false, 4, 1000, true},
      {"600 seconds later", "ann@example.com", false, 4, 1600, true},
      {"601 seconds later", "ann@example.com", false, 4, 1601, false},
      {"sent in the future", "ann@example.com", false, 4, 10, true},
      {"other destination", "bo@example.com", false, 4, 1000, false},
      {"other case", "Ann@example.com", false, 4, 1000, false},
      {"other method", "ann@example.com", true, 4, 1000, false},
      {"other session", "ann@example.com", false, 5, 1000, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(binding_attempt_matches(attempt, c.destination, c.is_phone, c.revision, c.now), c.matches) << c.what;
  }
}

// Tests pass the session in, because the attempt lives in its state: a send and the redeem that
// follows must use the same one.
class AccountBindingTest : public ::testing::Test {
 protected:
  std::string send(Session& session, std::string_view destination, std::string_view method,
                   std::optional<std::string> locale = {}) {
    return seen_by_page(send_account_binding_code_state(service_.app, session.state, destination, locale, method));
  }
  // No locale is passed, so the requests made from here carry the default language.
  std::string redeem(Session& session, const AccountBindingInput& input) {
    return seen_by_page(update_account_binding_state(service_.app, session.state, input, std::nullopt));
  }
  // Counts over the whole test and both paths, so compare it with an earlier value when more than
  // one redeem has run.
  std::size_t changes() const {
    return service_.fake.requests("POST", kChangeEmail).size() + service_.fake.requests("POST", kChangePhone).size();
  }
  Service service_;
};

TEST_F(AccountBindingTest, SendingACodeSendsTheExactBodyWithoutATokenAndRemembersTheAttempt) {
  struct Case {
    const char* method;
    const char* destination;
    std::string_view path;
    const char* body;
    std::string kept;
  };
  // The phone number is trimmed; the address is trimmed and lower-cased. The normalised form is
  // both sent and kept, so a later redeem is matched against it and not against what the user
  // typed.
  const Case cases[] = {
      {"phone", " 13800138000 ", kSms, R"({"phoneNumber":"13800138000","type":"bind"})", "13800138000"},
      {"email", "  Ann@Example.COM ", kEmail, R"({"email":"ann@example.com","type":"bind"})", "ann@example.com"},
  };
  for (const Case& c : cases) {
    // The cooldown is the host's, whatever the service says.
    service_.fake.on("POST", std::string(c.path), FakeReply::json(200, R"({"error":0,"data":{"cooldownSeconds":5}})"));
    Session session;
    *session.now = kStart + 42;
    // The service offers 5 seconds and the answer is still 60.
    EXPECT_EQ(send(session, c.destination, c.method, "en"), R"({"cooldownSeconds":60})");
    const auto seen = service_.fake.requests("POST", c.path);
    ASSERT_EQ(seen.size(), 1u) << c.method;
    EXPECT_EQ(seen[0].body, c.body);
    EXPECT_FALSE(seen[0].header("authorization").has_value()) << "the code request goes without a token";
    EXPECT_EQ(seen[0].header("x-custom-lang"), "en");
    EXPECT_EQ(seen[0].header("x-platform"), "macos");
    auto kept = attempt_in(session.state);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->destination, c.kept);
    EXPECT_EQ(kept->is_phone, std::string_view(c.method) == "phone");
    EXPECT_EQ(kept->session_revision, session.state.revision());
    // The clock was moved by 42 seconds before the send, so this value can only come from the
    // state's clock, not from the real time or the start value.
    EXPECT_EQ(kept->sent_at, static_cast<std::uint64_t>(kStart + 42));
    EXPECT_FALSE(session.state.in_progress(Activity::CodeDispatch));
  }
}

TEST_F(AccountBindingTest, SendInputIsCheckedBeforeTheSessionAndEveryExitReleasesTheFlag) {
  // A good reply is in place, so a request sent by mistake would show up in the log at the end.
  service_.fake.on("POST", std::string(kEmail), FakeReply::json(200, kOk));
  struct Case {
    const char* what;
    bool signed_in;
    std::string destination;
    std::string method;
    std::string answer;
  };
  // The checks run in the order method, destination, session: a signed-out user with a bad phone
  // number hears about the number. The method must match exactly here, blanks included, whereas
  // redeeming accepts " email ".
  const Case cases[] = {
      {"capital method", true, "a@example.com", "Email", "INVALID_ACCOUNT_BIND_METHOD"},
      {"blank before method", true, "a@example.com", " email", "INVALID_ACCOUNT_BIND_METHOD"},
      {"bad method signed out", false, "a@example.com", "fax", "INVALID_ACCOUNT_BIND_METHOD"},
      {"bad phone signed out", false, "12345", "phone", "INVALID_PHONE"},
      {"bad e-mail", true, "a@example", "email", "INVALID_EMAIL"},
      {"signed out", false, "a@example.com", "email", "AUTH_REQUIRED"},
  };
  for (const Case& c : cases) {
    Session session(c.signed_in);
    EXPECT_EQ(send(session, c.destination, c.method), c.answer) << c.what;
    EXPECT_FALSE(session.state.in_progress(Activity::CodeDispatch)) << c.what;
    EXPECT_FALSE(attempt_in(session.state).has_value()) << c.what;
  }
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_F(AccountBindingTest, ServiceRefusalsLeaveNoAttemptAndReleaseTheFlag) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // A readable service message wins over the status, as the 429 shows, and keeps its blanks. At
  // 241 characters it is too long and the general code is answered instead.
  const Case cases[] = {
      {"message", FakeReply::json(200, R"({"error":2,"message":" 发送太频繁 "})"), " 发送太频繁 "},
      {"241-character message", FakeReply::json(200, R"({"error":2,"message":")" + std::string(241, 'm') + R"("})"),
       "ACCOUNT_BIND_CODE_FAILED"},
      {"error status", FakeReply::json(429, R"({"error":429,"message":"slow down"})"), "slow down"},
      {"unreadable", FakeReply::text(200, "sent"), "账号验证码发送返回了无法识别的结果"},
      {"no answer", FakeReply::dropped(), "ACCOUNT_BIND_CODE_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    service_.fake.on("POST", std::string(kSms), c.reply);
    Session session;
    EXPECT_EQ(send(session, "13800138000", "phone"), c.answer) << c.what;
    EXPECT_FALSE(session.state.in_progress(Activity::CodeDispatch)) << c.what;
    // Each case starts with a new session, so an attempt found here would have been stored by the
    // refused send itself.
    EXPECT_FALSE(attempt_in(session.state).has_value()) << c.what;
  }
  EXPECT_EQ(service_.fake.requests("POST", kSms).size(), std::size(cases)) << "never repeated";
}

TEST_F(AccountBindingTest, OneCodeDispatchAtATimeSharedWithTheLoginCode) {
  // The first reply is held back for 1.5 seconds, which keeps the first dispatch open while the
  // two competing calls below are made.
  service_.fake.on_sequence("POST", std::string(kEmail),
                            {FakeReply::json(200, kOk).after(1500ms), FakeReply::json(200, kOk)});
  Session session;
  // The send blocks until its reply arrives, so it needs its own thread. The future is declared
  // after the session it uses and its destructor waits for the thread, so even an early return
  // does not leave the thread with a dead session.
  auto first = std::async(std::launch::async, [&] { return send(session, "a@example.com", "email"); });
  // Once the service has seen the request, the first send surely holds the flag; without this wait
  // the second could overtake it.
  ASSERT_TRUE(service_.fake.wait_for_requests(1, 10s));
  EXPECT_EQ(send(session, "b@example.com", "email"), "CODE_DISPATCH_IN_PROGRESS");
  EXPECT_EQ(seen_by_page(send_login_code_state(service_.app, session.state, "b@example.com", {}, "email")),
            "CODE_DISPATCH_IN_PROGRESS");
  EXPECT_EQ(first.get(), R"({"cooldownSeconds":60})");
  // The flag is free again after the first send has returned, so this one goes out and takes the
  // second reply of the sequence.
  EXPECT_EQ(send(session, "c@example.com", "email"), R"({"cooldownSeconds":60})");
  EXPECT_EQ(attempt_in(session.state)->destination, "c@example.com") << "a new send replaces the attempt";
  // Four calls made two requests: the two refused ones never reached the service.
  EXPECT_EQ(service_.fake.requests("POST", kEmail).size(), 2u);
}

TEST_F(AccountBindingTest, ARedeemedCodeChangesTheContactAnswersTheProfileAndIsSpent) {
  service_.fake.on("POST", std::string(kEmail), FakeReply::json(200, kOk));
  service_.fake.on("POST", std::string(kChangeEmail), FakeReply::json(200, kOk));
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, user_reply(R"({"email":"ann@example.com"})")));
  Session session;
  ASSERT_EQ(send(session, " Ann@Example.COM ", "email"), R"({"cooldownSeconds":60})");
  // The code and the method are trimmed before use, and the address is the normalised form that
  // the send kept.
  const std::string answer = redeem(session, binding(" 123456 ", "ann@example.com", " email "));
  // An error code would not parse as JSON, so the test stops here and prints it.
  ASSERT_TRUE(answer.starts_with("{")) << answer;
  EXPECT_EQ(Json::parse(answer)["email"], "ann@example.com");

  const auto changes = service_.fake.requests("POST", kChangeEmail);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].body, R"({"code":"123456","email":"ann@example.com"})");
  EXPECT_EQ(changes[0].header("authorization"), "Bearer " + kToken);
  // The default language, since redeem() names none.
  EXPECT_EQ(changes[0].header("x-custom-lang"), "zh-Hans");
  EXPECT_FALSE(attempt_in(session.state).has_value());

  // A successful change empties the slot, so the same input now finds no attempt and no second
  // change request is sent.
  EXPECT_EQ(redeem(session, binding("123456", "ann@example.com", "email")), "ACCOUNT_BIND_CODE_REQUIRED");
  EXPECT_EQ(service_.fake.requests("POST", kChangeEmail).size(), 1u);
}

TEST_F(AccountBindingTest, APhoneCodeGoesToItsOwnPath) {
  service_.fake.on("POST", std::string(kSms), FakeReply::json(200, kOk));
  service_.fake.on("POST", std::string(kChangePhone), FakeReply::json(200, kOk));
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, user_reply(R"({"phone":"13800138000"})")));
  Session session;
  ASSERT_EQ(send(session, "13800138000", "phone"), R"({"cooldownSeconds":60})");
  // Nine digits is a valid code length, as six is in the other tests. The number is trimmed before
  // it is compared with the attempt.
  EXPECT_EQ(Json::parse(redeem(session, binding("987654321", " 13800138000", "phone")))["phone"], "13800138000");
  const auto changes = service_.fake.requests("POST", kChangePhone);
  ASSERT_EQ(changes.size(), 1u);
  // The request names the field phoneNumber, while the profile calls it phone.
  EXPECT_EQ(changes[0].body, R"({"code":"987654321","phoneNumber":"13800138000"})");
}

TEST_F(AccountBindingTest, WithoutAMatchingAttemptNothingIsSentAndTheAttemptStays) {
  struct Case {
    const char* what;
    std::function<void(Session&)> meanwhile;  // after the send
    AccountBindingInput input;
  };
  // The first case is the control: it shows that the same send and redeem succeed within the
  // window. The others each alter one thing between the two steps. Signing in again counts because
  // it changes the session revision, even though the state object stays the same.
  const Case cases[] = {
      {"600 seconds later is in time", [](Session& s) { *s.now += 600; }, binding("123456", "ann@example.com", "email")},
      {"601 seconds later", [](Session& s) { *s.now += 601; }, binding("123456", "ann@example.com", "email")},
      {"other destination", [](Session&) {}, binding("123456", "bo@example.com", "email")},
      {"signed in again", [](Session& s) { ASSERT_TRUE(replace_session(s.state, kOtherToken, 7200).ok()); },
       binding("123456", "ann@example.com", "email")},
      {"code asked for a phone",
       [](Session& s) {
         auto a = attempt_in(s.state);
         // Only the method in the slot is flipped; destination, time and revision stay as sent, so
         // the method alone causes the mismatch.
         a->is_phone = true;
         seed(s.state, *a);
       },
       binding("123456", "ann@example.com", "email")},
  };
  service_.fake.on("POST", std::string(kEmail), FakeReply::json(200, kOk));
  service_.fake.on("POST", std::string(kChangeEmail), FakeReply::json(200, kOk));
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, user_reply("{}")));
  for (const Case& c : cases) {
    Session session;
    ASSERT_EQ(send(session, "ann@example.com", "email"), R"({"cooldownSeconds":60})");
    c.meanwhile(session);
    // Read after the change, so it includes what meanwhile() did to the slot and the comparison
    // below covers only the redeem.
    const auto before = attempt_in(session.state);
    const std::size_t sent_before = changes();
    const std::string answer = redeem(session, c.input);
    // The control case is picked out by its label, so the text here and in the table must stay the
    // same.
    if (std::string_view(c.what) == "600 seconds later is in time") {
      EXPECT_TRUE(answer.starts_with("{")) << answer;
      continue;
    }
    EXPECT_EQ(answer, "ACCOUNT_BIND_CODE_REQUIRED") << c.what;
    EXPECT_EQ(changes(), sent_before) << c.what;
    auto after = attempt_in(session.state);
    ASSERT_TRUE(after.has_value()) << c.what;
    EXPECT_EQ(after->sent_at, before->sent_at) << c.what;
    EXPECT_EQ(after->is_phone, before->is_phone) << c.what;
  }
  // A signed-in session that never asked for a code gets the same answer as one whose attempt does
  // not match.
  Session fresh;
  EXPECT_EQ(redeem(fresh, binding("123456", "ann@example.com", "email")), "ACCOUNT_BIND_CODE_REQUIRED");
}

TEST_F(AccountBindingTest, RedeemInputIsCheckedBeforeTheSession) {
  struct Case {
    AccountBindingInput input;
    std::string answer;
  };
  // The order is method, destination, code, session. Codes of five or ten characters or with a
  // letter are refused, and a phone number with a country prefix is not accepted. The last row is
  // valid throughout, so only there does the missing session decide.
  const Case cases[] = {
      {binding("123456", "a@example.com", "Email"), "INVALID_ACCOUNT_BIND_METHOD"},
      {binding("123456", "a@example", " email "), "INVALID_EMAIL"},
      {binding("123456", "+8613800138000", "phone"), "INVALID_PHONE"},
      {binding("12345", "a@example.com", "email"), "INVALID_VERIFICATION_CODE"},
      {binding("1234567890", "a@example.com", "email"), "INVALID_VERIFICATION_CODE"},
      {binding("12a456", "a@example.com", "email"), "INVALID_VERIFICATION_CODE"},
      {binding("123456", "a@example.com", "email"), "AUTH_REQUIRED"},
  };
  for (const Case& c : cases) {
    Session signed_out(false);
    EXPECT_EQ(redeem(signed_out, c.input), c.answer);
  }
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_F(AccountBindingTest, ARejectedCodeKeepsTheAttemptForARetry) {
  service_.fake.on("POST", std::string(kEmail), FakeReply::json(200, kOk));
  // Three replies for three redeems of one sent code: a short message, one that is too long to
  // pass on, and an expired session.
  service_.fake.on_sequence("POST", std::string(kChangeEmail),
                            {FakeReply::json(200, R"({"error":4,"message":"验证码错误"})"),
                             FakeReply::json(200, R"({"error":4,"message":")" + std::string(241, 'x') + R"("})"),
                             FakeReply::json(401, "{}")});
  Session session;
  ASSERT_EQ(send(session, "ann@example.com", "email"), R"({"cooldownSeconds":60})");
  EXPECT_EQ(redeem(session, binding("111111", "ann@example.com", "email")), "验证码错误");
  EXPECT_EQ(redeem(session, binding("111112", "ann@example.com", "email")), "ACCOUNT_BIND_FAILED");
  // Two refusals have left the attempt in place, so the user can correct a mistyped code without
  // asking for another.
  EXPECT_TRUE(attempt_in(session.state).has_value());
  EXPECT_EQ(redeem(session, binding("111113", "ann@example.com", "email")), "AUTH_EXPIRED");
  // The 401 also removes the stored session.
  EXPECT_FALSE(session.store->contents().has_value());
  EXPECT_TRUE(service_.fake.requests("GET", kUserInfo).empty());

  // Replaces the sequence above. The first session has lost its sign-in, so a new one is needed to
  // try a dropped connection, which keeps the attempt as well.
  service_.fake.on("POST", std::string(kChangeEmail), FakeReply::dropped());
  Session other;
  ASSERT_EQ(send(other, "ann@example.com", "email"), R"({"cooldownSeconds":60})");
  EXPECT_EQ(redeem(other, binding("111111", "ann@example.com", "email")), "ACCOUNT_BIND_NETWORK_ERROR");
  EXPECT_TRUE(attempt_in(other.state).has_value());
}

TEST_F(AccountBindingTest, APoisonedSlotAnswersItsCodeAndStillReleasesTheFlag) {
  service_.fake.on("POST", std::string(kEmail), FakeReply::json(200, kOk));
  Session session;
  poison(session.state);
  // The destination and session are fine and the service would accept, so the unusable slot is
  // what fails the send. The flag must still come free, or this session could never ask for
  // another code.
  EXPECT_EQ(send(session, "ann@example.com", "email"), "ACCOUNT_BIND_STATE_UNAVAILABLE");
  EXPECT_FALSE(session.state.in_progress(Activity::CodeDispatch));
  EXPECT_EQ(redeem(session, binding("123456", "ann@example.com", "email")), "ACCOUNT_BIND_STATE_UNAVAILABLE");
  EXPECT_EQ(changes(), 0u);
}

TEST_F(AccountBindingTest, ThePageReachesBothCommandsByName) {
  service_.fake.on("POST", std::string(kSms), FakeReply::json(200, kOk));
  service_.fake.on("POST", std::string(kChangePhone), FakeReply::json(200, kOk));
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, user_reply(R"({"phone":"13800138000"})")));
  Session session;
  shell::HeadlessPlatform platform;
  AccountPage page(service_.app, session, platform);
  auto call = [&](const std::string& name, Json args) { return page.call(name, std::move(args)); };
  shell::Reply sent = call("send_account_binding_code", Json{{"destination", "13800138000"}, {"method", "phone"}});
  ASSERT_TRUE(sent.ok) << sent.value;
  EXPECT_EQ(sent.value.dump(), R"({"cooldownSeconds":60})");

  // A string where an object is expected is refused while the arguments are decoded, and the error
  // text names the type.
  shell::Reply not_object = call("update_account_binding", Json{{"input", "123456"}});
  EXPECT_FALSE(not_object.ok);
  EXPECT_NE(not_object.value.get<std::string>().find("struct AccountBindingInput"), std::string::npos);
  shell::Reply missing =
      call("update_account_binding", Json{{"input", {{"destination", "13800138000"}, {"method", "phone"}}}});
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.value.get<std::string>().find("code"), std::string::npos);
  // A numeric code is not converted to text; it has to arrive as a string.
  shell::Reply number =
      call("update_account_binding", Json{{"input", {{"code", 123456}, {"destination", "13800138000"}, {"method", "phone"}}}});
  EXPECT_FALSE(number.ok);
  EXPECT_TRUE(service_.fake.requests("POST", kChangePhone).empty());

  // Uses the attempt from the send above, so it also shows that the three malformed calls did not
  // spend it.
  shell::Reply changed = call("update_account_binding",
                              Json{{"input", {{"code", "123456"}, {"destination", "13800138000"}, {"method", "phone"}}},
                                   {"locale", "es"}});
  ASSERT_TRUE(changed.ok) << changed.value;
  EXPECT_EQ(changed.value["phone"], "13800138000");
}

}  // namespace
}  // namespace zuvo::account
