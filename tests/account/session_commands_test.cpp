// The session commands against the loopback fake service, on an in-memory
// keychain: the ensure_session matrix, one renewal at a time, renewals that
// lose a race, sign_out, has_saved_session, the 401 rule of the pipeline,
// and no token in any reply, error text or diagnostic.
#include "account/session_commands.h"
#include "service/http_client.h"
#include "service/reply.h"
#include "account/session_memory_store.h"
#include "support/fake_service.h"
#include "support/page_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace zuvo::account {

using namespace service;
namespace {

using namespace std::chrono_literals;
using test::FakeReply;
using test::FakeService;
using Op = MemorySessionStore::Op;

constexpr std::int64_t kNow = 1'700'000'000;
// In seconds, like the expiry times. It is the renewal limit: a session with 86,400 seconds or
// less left is renewed, one with 86,401 is not.
constexpr std::uint64_t kDay = 86'400;
constexpr const char* kRenewal = "/v1/auth/refresh_token";
const std::string kToken = "old.session-token-0123456789";
const std::string kNewToken = "new.session-token-abcdefghij";
const std::string kOtherToken = "other.sign-in-token-klmnopqrst";

// An AuthState on a memory store with a fixed clock; diagnostics are kept.
struct Harness {
  std::shared_ptr<MemorySessionStore> store = std::make_shared<MemorySessionStore>();
  // The clock lambda reads this field on every call, so a test moves the state's time by assigning
  // to it, as the cases with h.now = -1 do.
  std::int64_t now = kNow;
  std::mutex mutex;
  std::vector<std::string> diagnostics;
  // Declared last because its callbacks use the members above through `this`: they exist before
  // the state is built and outlive it on destruction. The captured `this` also means a Harness has
  // to stay where it was created.
  AuthState state{
      AuthState::Options{store, [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now)); },
                         [this](const std::string& line) {
                           // Some tests run ensure_session_state on a second thread while the
                           // first uses the same state, so two diagnostics may arrive together.
                           std::lock_guard lock(mutex);
                           diagnostics.push_back(line);
                         }}};
};

// Uses the store's own writer, so expected contents can be compared as exact text with what a
// command saved.
std::string item(const std::string& token, std::optional<std::uint64_t> expiry) {
  return stored_session_json(StoredSession{expiry, token, 1});
}

// Expiry times are written relative to the fixed clock: at(100) is 1,700,000,100, at(0) is this
// very second and at(-10) has already passed.
std::uint64_t at(std::int64_t offset) {
  return static_cast<std::uint64_t>(kNow + offset);
}

// The reply as the page receives it. Json keeps key order and compares it, so
// every case below also checks the order of the keys.
Json summary(std::optional<std::uint64_t> expiry, bool deferred, bool refreshed, bool signed_in) {
  return Json{{"expiresAtUnixSeconds", expiry ? Json(*expiry) : Json(nullptr)},
              {"refreshDeferred", deferred},
              {"refreshed", refreshed},
              {"signedIn", signed_in}};
}

const Json kSignedOut = summary(std::nullopt, false, false, false);

// What a command answered, as the page would see it: its JSON or its error text.
template <class T>
std::string seen_by_page(const Result<T>& result) {
  if (!result.ok()) return result.error();
  // NoReply has no JSON form of its own, and the page receives null for it. The constexpr branch
  // keeps the Json conversion from being compiled for that type.
  if constexpr (std::is_same_v<T, NoReply>) {
    return "null";
  } else {
    return Json(result.value()).dump();
  }
}

void expect_no_token(const std::string& text, const std::string& what) {
  for (const std::string* token : {&kToken, &kNewToken, &kOtherToken}) {
    EXPECT_EQ(text.find(*token), std::string::npos) << what << ": " << text;
  }
}

class SessionCommandsTest : public ::testing::Test {
 protected:
  test::TempDir config_;
  FakeService fake_;
  // Built from the two members above, so it must stay below them: members are initialised in
  // declaration order, and the origin is known only once the fake service exists.
  shell::AppHandle app_{config_.path(), fake_.origin(), {}};
};

TEST_F(SessionCommandsTest, EnsureSessionRenewsOnlyWithinADayAndKeepsTheSessionWhenARenewalFails) {
  const std::string renewed = R"({"error":0,"accessToken":")" + kNewToken + R"(","expiresIn":3600})";
  struct Case {
    const char* what;
    std::optional<std::string> saved;
    std::optional<FakeReply> renewal;  // none: no request may be sent
    std::variant<Json, std::string> answer;
    std::optional<std::string> saved_after;
  };
  // With 100 seconds left the session is still valid but well inside the last day, so
  // ensure_session_state tries a renewal. It is the starting point for the failure cases.
  const std::string near = item(kToken, at(100));
  // The shared outcome of a renewal that failed without condemning the session: the old expiry
  // comes back with refreshDeferred set, and the saved item is untouched.
  auto deferred = [&](const char* what, FakeReply reply) {
    return Case{what, near, std::move(reply), summary(at(100), true, false, true), near};
  };
  // The limits are tested on both sides. An expiry equal to now counts as expired, so it is
  // deleted without a request. A renewal without expiresIn gets 1,209,600 seconds, which is 14
  // days. A 401 ends the session and other failed answers defer it, but a success reply whose
  // token is malformed is reported as an error, with the old item kept.
  const Case cases[] = {
      {"no saved session", std::nullopt, std::nullopt, kSignedOut, std::nullopt},
      {"two days left", item(kToken, at(2 * kDay)), std::nullopt, summary(at(2 * kDay), false, false, true),
       item(kToken, at(2 * kDay))},
      {"a day and a second left", item(kToken, at(kDay + 1)), std::nullopt, summary(at(kDay + 1), false, false, true),
       item(kToken, at(kDay + 1))},
      {"exactly a day left", item(kToken, at(kDay)), FakeReply::json(200, renewed),
       summary(at(3600), false, true, true), item(kNewToken, at(3600))},
      {"older bare token: renewed every time", kToken, FakeReply::json(200, renewed),
       summary(at(3600), false, true, true), item(kNewToken, at(3600))},
      {"renewal without expiresIn", near, FakeReply::json(200, R"({"error":0,"accessToken":")" + kNewToken + R"("})"),
       summary(at(1'209'600), false, true, true), item(kNewToken, at(1'209'600))},
      {"expired ten seconds ago", item(kToken, at(-10)), std::nullopt, kSignedOut, std::nullopt},
      {"expiring this second", item(kToken, at(0)), std::nullopt, kSignedOut, std::nullopt},
      {"renewal answered 401", near, FakeReply::json(401, R"({"error":401})"), kSignedOut, std::nullopt},
      deferred("renewal answered 500", FakeReply::json(500, R"({"error":1,"message":"busy"})")),
      deferred("renewal answered 302", FakeReply::redirect("/elsewhere")),
      deferred("no answer", FakeReply::dropped()),
      deferred("no token", FakeReply::json(200, R"({"error":0,"expiresIn":3600})")),
      deferred("null token", FakeReply::json(200, R"({"error":0,"accessToken":null})")),
      deferred("non-zero error",
               FakeReply::json(200, R"({"error":7,"message":"no","accessToken":")" + kNewToken + R"("})")),
      deferred("no error key", FakeReply::json(200, R"({"accessToken":")" + kNewToken + R"("})")),
      deferred("token given twice", FakeReply::json(200, R"({"error":0,"accessToken":")" + kNewToken +
                                                             R"(","accessToken":")" + kOtherToken + R"("})")),
      deferred("negative expiresIn",
               FakeReply::json(200, R"({"error":0,"accessToken":")" + kNewToken + R"(","expiresIn":-1})")),
      deferred("not JSON", FakeReply::text(200, "<html>" + kNewToken + "</html>", "text/html")),
      deferred("over the 1 MiB cap", FakeReply::endless(false)),
      {"token of 10 bytes", near, FakeReply::json(200, R"({"error":0,"accessToken":"0123456789"})"),
       std::string("服务器返回了无效会话"), near},
      {"token with a space", near, FakeReply::json(200, R"({"error":0,"accessToken":"abcdefghijkl mnopqrstuvwxyz"})"),
       std::string("服务器返回了无效会话"), near},
  };
  for (const Case& c : cases) {
    // A service per case keeps the request count below from including earlier cases.
    FakeService fake;
    const shell::AppHandle app{config_.path(), fake.origin(), {}};
    if (c.renewal) fake.on("POST", kRenewal, *c.renewal);
    Harness h;
    h.store->set_contents(c.saved);
    const std::uint64_t revision_before = h.state.revision();

    auto answer = ensure_session_state(app, h.state, "en");

    const std::string page = seen_by_page(answer);
    if (const Json* expected = std::get_if<Json>(&c.answer)) {
      ASSERT_TRUE(answer.ok()) << c.what << ": " << answer.error();
      EXPECT_EQ(Json(*answer), *expected) << c.what;
      // The revision rises by one exactly when the stored text changed. For "exactly a day left"
      // the new token is saved and it goes up; for "two days left" and for the deferred cases it
      // stays as it was.
      EXPECT_EQ(h.state.revision(), revision_before + (c.saved != c.saved_after ? 1 : 0)) << c.what;
    } else {
      ASSERT_FALSE(answer.ok()) << c.what;
      EXPECT_EQ(answer.error(), std::get<std::string>(c.answer)) << c.what;
    }
    EXPECT_EQ(h.store->contents(), c.saved_after) << c.what;
    // The refresh marker must be released on every path, errors included. If it stayed set, later
    // calls would take a renewal to be running and answer from their snapshot without ever
    // renewing.
    EXPECT_FALSE(h.state.in_progress(Activity::Refresh)) << "released: " << c.what;

    const auto sent = fake.requests("POST", kRenewal);
    ASSERT_EQ(sent.size(), c.renewal ? 1u : 0u) << c.what;
    if (!sent.empty()) {
      // The renewal is authorised by the old token, in the header alone; the body stays empty.
      EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken) << c.what;
      EXPECT_EQ(sent[0].header("x-custom-lang"), "en") << c.what;
      EXPECT_EQ(sent[0].body, "") << c.what;
    }
    expect_no_token(page, c.what);
    // Diagnostics are searched too, since a rejected reply such as the HTML page contains the new
    // token and could be quoted in a log line.
    for (const std::string& line : h.diagnostics) expect_no_token(line, c.what);
  }
}

TEST_F(SessionCommandsTest, TwoCallsAtOnceSendOneRenewal) {
  Harness h;
  h.store->set_contents(item(kToken, at(100)));
  fake_.on("POST", kRenewal,
           FakeReply::json(200, R"({"error":0,"accessToken":")" + kNewToken + R"(","expiresIn":3600})").after(1000ms));

  auto first = std::async(std::launch::async, [&] { return ensure_session_state(app_, h.state, std::nullopt); });
  // Waits until the first renewal has reached the service. Its reply is held back for a second, so
  // the second call runs while the refresh is still in progress.
  ASSERT_TRUE(fake_.wait_for_requests(1, 10s));
  auto second = ensure_session_state(app_, h.state, std::nullopt);
  ASSERT_TRUE(second.ok());
  // The second caller neither waits nor counts as deferred: it gets the old expiry, at(100), with
  // both refresh flags false.
  EXPECT_EQ(Json(*second), summary(at(100), false, false, true)) << "answered from its snapshot at once";

  auto renewed = first.get();
  ASSERT_TRUE(renewed.ok());
  EXPECT_EQ(Json(*renewed), summary(at(3600), false, true, true));
  EXPECT_EQ(fake_.requests("POST", kRenewal).size(), 1u);
  // Both calls passed no locale, and the request then carries zh-Hans.
  EXPECT_EQ(fake_.requests("POST", kRenewal)[0].header("x-custom-lang"), "zh-Hans");
}

TEST_F(SessionCommandsTest, ARenewalOvertakenByASignOutOrSignInStoresNothing) {
  struct Case {
    const char* what;
    std::function<void(Harness&)> meanwhile;
    Json answer;
    std::optional<std::string> saved_after;
  };
  const Case cases[] = {
      {"sign-out", [](Harness& h) { ASSERT_TRUE(sign_out_session(h.state).ok()); }, kSignedOut, std::nullopt},
      {"new sign-in", [](Harness& h) { ASSERT_TRUE(replace_session(h.state, kOtherToken, 7200).ok()); },
       summary(at(7200), false, false, true), item(kOtherToken, at(7200))},
  };
  // Both kinds of reply are dangerous when late: a success could bring back a session the user has
  // left, and a 401 could delete the one just created. Each is run against both events, four runs
  // in all.
  for (const FakeReply& reply :
       {FakeReply::json(200, R"({"error":0,"accessToken":")" + kNewToken + R"("})"), FakeReply::json(401, "{}")}) {
    for (const Case& c : cases) {
      FakeService fake;
      const shell::AppHandle app{config_.path(), fake.origin(), {}};
      // The delay is put on a copy, because the loop's reply is const and is used again for the
      // next case.
      fake.on("POST", kRenewal, FakeReply(reply).after(1000ms));
      Harness h;
      h.store->set_contents(item(kToken, at(100)));

      auto renewal = std::async(std::launch::async, [&] { return ensure_session_state(app, h.state, "en"); });
      ASSERT_TRUE(fake.wait_for_requests(1, 10s)) << c.what;
      // Runs after the renewal request has arrived and before its delayed reply, so the state's
      // revision moves on while the renewal still holds the old one.
      c.meanwhile(h);
      auto answer = renewal.get();

      ASSERT_TRUE(answer.ok()) << c.what;
      // The answer describes the session as it is now, not the one the renewal began with. After a
      // new sign-in that is at(7200) with refreshed false, although the service may have answered
      // 200.
      EXPECT_EQ(Json(*answer), c.answer) << c.what << " before a " << reply.status;
      EXPECT_EQ(h.store->contents(), c.saved_after) << c.what << " before a " << reply.status;
      EXPECT_FALSE(h.state.in_progress(Activity::Refresh));
    }
  }
}

TEST_F(SessionCommandsTest, StoreFailuresFailTheCommandsWithTheStoresText) {
  struct Case {
    const char* what;
    std::optional<std::string> saved;
    std::function<void(Harness&)> arrange;
    std::optional<FakeReply> renewal;
    std::string error;
  };
  const Case cases[] = {
      {"keychain unreachable", item(kToken, at(100)),
       [](Harness& h) {
         // The flag in Failure selects the wording. With true the text is "keychain unavailable: "
         // plus the detail; with false, as in the cases below, the detail follows a text naming
         // the operation that failed.
         h.store->fail(Op::Read, SessionSecretStore::Failure{true, "no bus"});
       },
       std::nullopt, "keychain unavailable: no bus"},
      {"expired item cannot be deleted", item(kToken, at(-1)),
       [](Harness& h) {
         h.store->fail(Op::Remove, SessionSecretStore::Failure{false, "locked"});
       },
       std::nullopt, "could not remove the saved session: locked"},
      {"renewed token cannot be written", item(kToken, at(100)),
       [](Harness& h) {
         // Here the service has already issued a new token when the write fails. The command
         // reports the error rather than a renewal it could not save, and the old item stays in
         // the store.
         h.store->fail(Op::Write, SessionSecretStore::Failure{false, "locked"});
       },
       FakeReply::json(200, R"({"error":0,"accessToken":")" + kNewToken + R"("})"), "无法安全保存登录会话: locked"},
      {"clock before 1970", item(kToken, at(100)), [](Harness& h) { h.now = -1; }, std::nullopt, "系统时间不可用"},
  };
  for (const Case& c : cases) {
    FakeService fake;
    const shell::AppHandle app{config_.path(), fake.origin(), {}};
    if (c.renewal) fake.on("POST", kRenewal, *c.renewal);
    Harness h;
    h.store->set_contents(c.saved);
    // Comes after the contents are set, so the failure or the clock change meets an item that is
    // already saved.
    c.arrange(h);
    auto answer = ensure_session_state(app, h.state, "en");
    ASSERT_FALSE(answer.ok()) << c.what;
    EXPECT_EQ(answer.error(), c.error) << c.what;
    EXPECT_EQ(h.store->contents(), c.saved) << c.what;
    // A command that could not finish its store operation must not raise the revision, since a
    // snapshot taken earlier still describes the saved session.
    EXPECT_EQ(h.state.revision(), 0u) << c.what;
    EXPECT_FALSE(h.state.in_progress(Activity::Refresh)) << c.what;
  }
}

TEST_F(SessionCommandsTest, HasSavedSessionAnswersFromTheStoreAndClearsOnlyAnExpiredSession) {
  struct Case {
    const char* what;
    std::optional<std::string> saved;
    std::function<void(Harness&)> arrange;
    std::variant<bool, std::string> answer;
    std::optional<std::string> saved_after;
  };
  // Well-formed JSON with a usable token, so the version alone makes it unusable. It reads as no
  // session and is left in the store.
  const std::string version_2 = R"({"token":")" + kToken + R"(","version":2})";
  // The expiry limit is the one ensure_session uses: at(1) is still present, while at(0) is
  // expired and removed. If that removal fails, the answer is the store's error and not false,
  // because the item is still there. A session without a known expiry counts as present.
  const Case cases[] = {
      {"nothing saved", std::nullopt, {}, false, std::nullopt},
      {"bare token of 30 characters", std::string(30, 'k'), {}, true, std::string(30, 'k')},
      {"expires later", item(kToken, at(1)), {}, true, item(kToken, at(1))},
      {"no known expiry", item(kToken, std::nullopt), {}, true, item(kToken, std::nullopt)},
      {"expired", item(kToken, at(0)), {}, false, std::nullopt},
      {"version 2", version_2, {}, false, version_2},
      {"keychain unreadable", item(kToken, at(1)),
       [](Harness& h) {
         h.store->fail(Op::Read, SessionSecretStore::Failure{false, "locked"});
       },
       std::string("could not read the saved session: locked"), item(kToken, at(1))},
      {"expired item cannot be deleted", item(kToken, at(-1)),
       [](Harness& h) {
         h.store->fail(Op::Remove, SessionSecretStore::Failure{false, "locked"});
       },
       std::string("could not remove the saved session: locked"), item(kToken, at(-1))},
      {"clock before 1970", item(kToken, at(1)), [](Harness& h) { h.now = -1; }, std::string("系统时间不可用"),
       item(kToken, at(1))},
  };
  for (const Case& c : cases) {
    Harness h;
    h.store->set_contents(c.saved);
    // Several cases leave this function empty, and calling an empty std::function throws.
    if (c.arrange) c.arrange(h);
    // Takes no app handle, so this query has no service to ask: it can expire a session but not
    // renew one.
    auto present = saved_session_present(h.state);
    if (const bool* expected = std::get_if<bool>(&c.answer)) {
      ASSERT_TRUE(present.ok()) << c.what;
      EXPECT_EQ(*present, *expected) << c.what;
    } else {
      ASSERT_FALSE(present.ok()) << c.what;
      EXPECT_EQ(present.error(), std::get<std::string>(c.answer)) << c.what;
    }
    EXPECT_EQ(h.store->contents(), c.saved_after) << c.what;
  }
}

TEST_F(SessionCommandsTest, SignOutForgetsTheSessionAndBindingButKeepsTheQrAttempt) {
  Harness h;
  ASSERT_TRUE(replace_session(h.state, kToken, 3600).ok());
  // The attempt slots are reached through a callback that receives the optional by reference.
  // Assigning to it starts an attempt, and the later callbacks just report whether it still holds
  // one.
  ASSERT_TRUE(h.state
                  .with_qr_attempt([](std::optional<QrLoginAttempt>& slot) -> Result<NoReply> {
                    slot = QrLoginAttempt{std::string(40, 's'), std::string(30, 'i')};
                    return NoReply{};
                  })
                  .ok());
  ASSERT_TRUE(h.state
                  .with_binding_attempt([](std::optional<AccountBindingAttempt>& slot) -> Result<NoReply> {
                    slot = AccountBindingAttempt{"user@example.com", 1, 1'700'000'000, false};
                    return NoReply{};
                  })
                  .ok());

  ASSERT_TRUE(sign_out_session(h.state).ok());
  // Saving the session raised the revision from 0 to 1 and signing out raised it to 2. Filling the
  // two attempt slots in between did not count.
  EXPECT_EQ(h.state.revision(), 2u);
  EXPECT_FALSE(h.store->contents().has_value());
  EXPECT_EQ(stored_session_snapshot(h.state).error(), "AUTH_REQUIRED");
  auto qr =
      h.state.with_qr_attempt([](std::optional<QrLoginAttempt>& slot) -> Result<bool> { return slot.has_value(); });
  EXPECT_TRUE(qr.ok() && *qr) << "a QR sign-in started before can still finish";
  auto binding = h.state.with_binding_attempt(
      [](std::optional<AccountBindingAttempt>& slot) -> Result<bool> { return slot.has_value(); });
  EXPECT_TRUE(binding.ok() && !*binding);

  // Signed out already: still answers null and still raises the revision.
  ASSERT_TRUE(sign_out_session(h.state).ok());
  // The revision moves even with nothing to delete, so that a sign-in or renewal begun before this
  // call can tell that it was overtaken.
  EXPECT_EQ(h.state.revision(), 3u);
}

TEST_F(SessionCommandsTest, A401EndsTheSessionItWasSentWithButNeverANewerOne) {
  struct Case {
    const char* what;
    std::function<void(Harness&)> meanwhile;  // between the snapshot and the 401
    std::string error;
    std::optional<std::string> saved_after;
  };
  const Case cases[] = {
      {"same session", [](Harness&) {}, "AUTH_EXPIRED", std::nullopt},
      {"new sign-in", [](Harness& h) { ASSERT_TRUE(replace_session(h.state, kOtherToken, 7200).ok()); },
       "AUTH_SESSION_CHANGED", item(kOtherToken, at(7200))},
      {"sign-out", [](Harness& h) { ASSERT_TRUE(sign_out_session(h.state).ok()); }, "AUTH_SESSION_CHANGED",
       std::nullopt},
  };
  fake_.on("GET", "/v1/things", FakeReply::json(401, R"({"error":401,"message":"expired"})"));
  for (const Case& c : cases) {
    Harness h;
    // Three days left keeps the renewal rule out of the way; the test is about the reply to an
    // ordinary request.
    h.store->set_contents(item(kToken, at(3 * kDay)));
    auto snapshot = stored_session_snapshot(h.state);
    ASSERT_TRUE(snapshot.ok());

    auto client = api_client_with_timeout(app_, kDefaultRequestTimeout);
    ASSERT_TRUE(client.ok());
    ApiRequest request(app_, HttpMethod::Get, "/v1/things");
    desktop_request(request, app_);
    // The token is copied into the request before `meanwhile` runs, so in the last two cases the
    // 401 answers a session that is no longer the current one.
    request.bearer(snapshot->session.token);
    c.meanwhile(h);
    auto response = send_once(*client, request, "THINGS_NETWORK_ERROR");
    ASSERT_TRUE(response.ok());
    ReplyRules rules;
    rules.label = "测试";
    rules.failed_code = "THINGS_FAILED";
    rules.invalid_code = "THINGS_INVALID_RESPONSE";
    // The ticket ties the reply to the session whose token was sent. read_typed_reply can then
    // clear that session on a 401, or report AUTH_SESSION_CHANGED when the state has moved on.
    rules.session = snapshot->ticket;

    auto reply = read_typed_reply(*response, rules);
    ASSERT_FALSE(reply.ok()) << c.what;
    EXPECT_EQ(reply.error(), c.error) << c.what;
    EXPECT_EQ(h.store->contents(), c.saved_after) << c.what;
    auto after = stored_session_snapshot(h.state);
    // One expression covers the three cases: a session that survives must be the new sign-in's, so
    // its token is kOtherToken, and otherwise the snapshot fails with AUTH_REQUIRED.
    EXPECT_EQ(after.ok() ? after->session.token : after.error(), c.saved_after ? kOtherToken : "AUTH_REQUIRED")
        << c.what;
  }
}

// The page's view: the three commands by name through the application's
// registry, with a state on the memory store in place of the keychain.
struct PageStates {
  explicit PageStates(AuthState::Options options) { states.manage<AuthState>(std::move(options)); }
  shell::ManagedStates states;
};

TEST_F(SessionCommandsTest, ThePageReachesTheCommandsByName) {
  auto store = std::make_shared<MemorySessionStore>();
  store->set_contents(kToken);  // bare: renewed at once
  PageStates page(AuthState::Options{store, {}, {}});
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{app_, page.states, platform};
  test::PageCalls calls(env);
  fake_.on("POST", kRenewal, FakeReply::json(200, R"({"error":0,"accessToken":")" + kNewToken + R"("})"));

  auto call = [&](const std::string& name, Json args) { return calls.answer(name, std::move(args)); };
  // The modes are part of what is checked: ensure_session may wait for the network and is Async,
  // while the other two only use the store and are Sync.
  EXPECT_EQ(shell::application_commands().find("ensure_session")->mode, shell::CommandMode::Async);
  EXPECT_EQ(shell::application_commands().find("sign_out")->mode, shell::CommandMode::Sync);
  EXPECT_EQ(shell::application_commands().find("has_saved_session")->mode, shell::CommandMode::Sync);

  shell::Reply ensured = call("ensure_session", Json{{"locale", "ja"}});
  ASSERT_TRUE(ensured.ok) << ensured.value;
  EXPECT_EQ(ensured.value["refreshed"], true);
  EXPECT_EQ(ensured.value["signedIn"], true);
  // This state is given no fixed clock, so the exact expiry is not predictable and just its type
  // is checked.
  EXPECT_TRUE(ensured.value["expiresAtUnixSeconds"].is_number_unsigned());
  EXPECT_FALSE(ensured.value["refreshDeferred"].get<bool>());
  EXPECT_EQ(fake_.requests("POST", kRenewal).at(0).header("x-custom-lang"), "ja");

  shell::Reply present = call("has_saved_session", Json::object());
  ASSERT_TRUE(present.ok);
  EXPECT_EQ(present.value, true);
  shell::Reply signed_out = call("sign_out", Json::object());
  ASSERT_TRUE(signed_out.ok);
  EXPECT_TRUE(signed_out.value.is_null());
  // These calls depend on the sign_out before them. With the store empty, ensure_session answers
  // the signed-out summary, and its key order is compared as well.
  EXPECT_EQ(call("has_saved_session", Json::object()).value, false);
  EXPECT_EQ(call("ensure_session", Json::object()).value, kSignedOut);
  for (const shell::Reply* r : {&ensured, &present, &signed_out}) expect_no_token(r->value.dump(), "reply");
}

}  // namespace
}  // namespace zuvo::account
