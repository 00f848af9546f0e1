// The session store on an in-memory keychain: the stored form and how bad
// items read, the time to live, the store's failure texts, the revision rule,
// the broken-lock rule and the in-progress flags.
#include "account/session_store.h"
#include "account/session_memory_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::account {

using namespace service;
namespace {

using Op = MemorySessionStore::Op;
using Failure = SessionSecretStore::Failure;

constexpr std::int64_t kNow = 1'700'000'000;
const std::string kToken = "eyJhbGciOi.session-token-one.sig";       // 33 bytes, three segments
const std::string kOtherToken = "eyJhbGciOi.session-token-two.sig";  // the next sign-in

// An AuthState on a memory store with a clock the test sets.
struct Harness {
  std::shared_ptr<MemorySessionStore> store = std::make_shared<MemorySessionStore>();
  std::int64_t now = kNow;
  std::mutex diagnostics_mutex;
  std::vector<std::string> diagnostics;
  AuthState state{
      AuthState::Options{store, [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now)); },
                         [this](const std::string& line) {
                           std::lock_guard lock(diagnostics_mutex);
                           diagnostics.push_back(line);
                         }}};

  // A restart: a new state over the same keychain.
  AuthState restarted() const { return AuthState(AuthState::Options{store, {}, {}}); }
};

std::string json_item(const std::string& token, std::optional<std::uint64_t> expiry) {
  return stored_session_json(StoredSession{expiry, token, 1});
}

TEST(SessionTokenTest, LengthWhiteSpaceAndControlCharactersDecide) {
  struct Case {
    const char* what;
    std::string token;
    bool valid;
  };
  const Case cases[] = {
      {"23 bytes", std::string(23, 'a'), false},
      {"24 bytes", std::string(24, 'a'), true},
      {"8192 bytes", std::string(8192, 'a'), true},
      {"8193 bytes", std::string(8193, 'a'), false},
      {"JWT-like segments", kToken, true},
      {"non-ASCII letters", std::string(22, 'a') + "é", true},
      {"inner space", std::string(12, 'a') + " " + std::string(12, 'a'), false},
      {"inner tab", std::string(12, 'a') + "\t" + std::string(12, 'a'), false},
      {"no-break space", std::string(12, 'a') + "\u00A0" + std::string(12, 'a'), false},
      {"ideographic space", std::string(12, 'a') + "\u3000" + std::string(12, 'a'), false},
      {"C0 control", std::string(12, 'a') + "\x01" + std::string(12, 'a'), false},
      {"DEL", std::string(12, 'a') + "\x7f" + std::string(12, 'a'), false},
      {"C1 control", std::string(12, 'a') + "\u0090" + std::string(12, 'a'), false},
      {"not UTF-8", std::string(12, 'a') + "\xff" + std::string(12, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(valid_session_token(c.token), c.valid) << c.what;
}

TEST(StoredSessionTest, KeychainTextsReadAsASessionOrAsNothing) {
  const std::string t = kToken;
  struct Case {
    const char* what;
    std::string text;
    std::optional<StoredSession> expected;
  };
  const Case cases[] = {
      {"written form", R"({"expiresAtUnixSeconds":1700000100,"token":")" + t + R"(","version":1})",
       StoredSession{1700000100, t, 1}},
      {"no expiry key", R"({"token":")" + t + R"(","version":1})", StoredSession{std::nullopt, t, 1}},
      {"null expiry", R"({"expiresAtUnixSeconds":null,"token":")" + t + R"(","version":1})",
       StoredSession{std::nullopt, t, 1}},
      {"other keys ignored", R"({"token":")" + t + R"(","version":1,"user":{"a":1}})",
       StoredSession{std::nullopt, t, 1}},
      {"token trimmed", R"({"token":"  )" + t + R"(\n","version":1})", StoredSession{std::nullopt, t, 1}},
      {"largest expiry", R"({"expiresAtUnixSeconds":18446744073709551615,"token":")" + t + R"(","version":1})",
       StoredSession{std::numeric_limits<std::uint64_t>::max(), t, 1}},
      {"bare token of older saves", "\n " + t + " \n", StoredSession{std::nullopt, t, 1}},
      {"empty", "", std::nullopt},
      {"blank", " \n\t", std::nullopt},
      {"garbled object", R"({"token":")" + t, std::nullopt},
      {"not UTF-8", R"({"token":")" + t + "\xff" + R"(","version":1})", std::nullopt},
      {"bare token not UTF-8", t + "\xc3", std::nullopt},
      {"version 2", R"({"token":")" + t + R"(","version":2})", std::nullopt},
      {"version 0", R"({"token":")" + t + R"(","version":0})", std::nullopt},
      {"version 257", R"({"token":")" + t + R"(","version":257})", std::nullopt},
      {"version as text", R"({"token":")" + t + R"(","version":"1"})", std::nullopt},
      {"version as float", R"({"token":")" + t + R"(","version":1.0})", std::nullopt},
      {"version missing", R"({"token":")" + t + R"("})", std::nullopt},
      {"token missing", R"({"version":1})", std::nullopt},
      {"token a number", R"({"token":12345678901234567890123456,"version":1})", std::nullopt},
      {"token with a space", R"({"token":"abcdefghijkl mnopqrstuvwxyz","version":1})", std::nullopt},
      {"token with a control character", R"({"token":"abcdefghijkl\u0007mnopqrstuvwxyz","version":1})", std::nullopt},
      {"token of 23 bytes", R"({"token":")" + std::string(23, 'x') + R"(","version":1})", std::nullopt},
      {"bare token with a space", "abcdefghijkl mnopqrstuvwxyz", std::nullopt},
      {"bare token too short", std::string(23, 'x'), std::nullopt},
      {"negative expiry", R"({"expiresAtUnixSeconds":-1,"token":")" + t + R"(","version":1})", std::nullopt},
      {"expiry past 64 bits", R"({"expiresAtUnixSeconds":18446744073709551616,"token":")" + t + R"(","version":1})",
       std::nullopt},
      {"expiry overflowing a double", R"({"expiresAtUnixSeconds":1e400,"token":")" + t + R"(","version":1})",
       std::nullopt},
      {"fractional expiry", R"({"expiresAtUnixSeconds":1700000100.5,"token":")" + t + R"(","version":1})",
       std::nullopt},
      {"expiry as text", R"({"expiresAtUnixSeconds":"1700000100","token":")" + t + R"(","version":1})", std::nullopt},
      {"token given twice", R"({"token":")" + t + R"(","token":")" + t + R"(","version":1})", std::nullopt},
      {"version given twice", R"({"token":")" + t + R"(","version":1,"version":1})", std::nullopt},
      {"nesting past the cap",
       R"({"token":")" + t + R"(","version":1,"x":)" + std::string(100, '[') + std::string(100, ']') + "}",
       std::nullopt},
  };
  for (const Case& c : cases) {
    auto read = read_stored_session(c.text);
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.what;
    if (!read) continue;
    EXPECT_EQ(read->token, c.expected->token) << c.what;
    EXPECT_EQ(read->expires_at_unix_seconds, c.expected->expires_at_unix_seconds) << c.what;
    EXPECT_EQ(read->version, 1) << c.what;
  }
}

TEST(SessionStoreTest, ASaveWritesCompactJsonWithAClampedTimeToLive) {
  struct Case {
    std::optional<std::uint64_t> expires_in;
    std::uint64_t ttl;
  };
  const Case cases[] = {
      {std::nullopt, 1'209'600},
      {0, 1'209'600},
      {59, 1'209'600},
      {60, 60},
      {3600, 3600},
      {7'776'000, 7'776'000},
      {7'776'001, 1'209'600},
      {std::numeric_limits<std::uint64_t>::max(), 1'209'600},
  };
  for (const Case& c : cases) {
    Harness h;
    ASSERT_TRUE(replace_session(h.state, "  " + kToken + "\n", c.expires_in).ok());
    const std::uint64_t expiry = static_cast<std::uint64_t>(kNow) + c.ttl;
    EXPECT_EQ(h.store->contents(),
              R"({"expiresAtUnixSeconds":)" + std::to_string(expiry) + R"(,"token":")" + kToken + R"(","version":1})")
        << c.ttl;
    auto snapshot = stored_session_snapshot(h.state);
    ASSERT_TRUE(snapshot.ok());
    EXPECT_EQ(snapshot->session.expires_at_unix_seconds, expiry);
    EXPECT_EQ(snapshot->session.token, kToken);
  }
}

TEST(SessionStoreTest, ARefusedSaveLeavesThePreviousSessionAndRevision) {
  struct Case {
    const char* what;
    std::string token;
    std::function<void(Harness&)> arrange;
    std::string error;
  };
  const Case cases[] = {
      {"token of 10 bytes", "0123456789", {}, "服务器返回了无效会话"},
      {"token with a space", "abcdefghijkl mnopqrstuvwxyz", {}, "服务器返回了无效会话"},
      {"blank token", "   ", {}, "服务器返回了无效会话"},
      {"clock before 1970", kOtherToken, [](Harness& h) { h.now = -5; }, "系统时间不可用"},
      {"keychain unreachable", kOtherToken,
       [](Harness& h) {
         h.store->fail(Op::Write, Failure{true, "no bus"});
       },
       "keychain unavailable: no bus"},
      {"keychain refuses the write", kOtherToken,
       [](Harness& h) {
         h.store->fail(Op::Write, Failure{false, "the default keyring is locked"});
       },
       "无法安全保存登录会话: the default keyring is locked"},
  };
  for (const Case& c : cases) {
    Harness h;
    ASSERT_TRUE(replace_session(h.state, kToken, 3600).ok());
    const auto item = h.store->contents();
    if (c.arrange) c.arrange(h);
    auto replaced = replace_session(h.state, c.token, std::nullopt);
    ASSERT_FALSE(replaced.ok()) << c.what;
    EXPECT_EQ(replaced.error(), c.error) << c.what;
    EXPECT_EQ(h.state.revision(), 1u) << c.what;
    EXPECT_EQ(h.store->contents(), item) << c.what;
    auto snapshot = stored_session_snapshot(h.state);
    ASSERT_TRUE(snapshot.ok()) << c.what;
    EXPECT_EQ(snapshot->session.token, kToken) << c.what;
  }
}

TEST(SessionStoreTest, KeychainReadAndDeleteFailuresAnswerTheStoresSentences) {
  struct Case {
    const char* what;
    Op op;
    bool unavailable;
    const char* description;
    const char* error;
  };
  const Case cases[] = {
      {"read, unreachable", Op::Read, true, "no bus", "keychain unavailable: no bus"},
      {"read, locked", Op::Read, false, "locked", "could not read the saved session: locked"},
      {"delete, unreachable", Op::Remove, true, "no bus", "keychain unavailable: no bus"},
      {"delete, locked", Op::Remove, false, "locked", "could not remove the saved session: locked"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.store->set_contents(json_item(kToken, kNow + 100));
    h.store->fail(c.op, Failure{c.unavailable, c.description});
    if (c.op == Op::Read) {
      auto snapshot = stored_session_snapshot(h.state);
      ASSERT_FALSE(snapshot.ok()) << c.what;
      EXPECT_EQ(snapshot.error(), c.error) << c.what;
      continue;
    }
    auto snapshot = stored_session_snapshot(h.state);
    ASSERT_TRUE(snapshot.ok()) << c.what;
    for (auto run : {std::function<std::string()>([&] { return clear_session_for_revision(h.state, 0).error(); }),
                     std::function<std::string()>([&] { return sign_out_session(h.state).error(); })}) {
      EXPECT_EQ(run(), c.error) << c.what;
      EXPECT_EQ(h.state.revision(), 0u) << c.what;
      EXPECT_TRUE(h.store->contents().has_value()) << c.what;
      EXPECT_TRUE(stored_session_snapshot(h.state).ok()) << "still signed in: " << c.what;
    }
  }
}

TEST(SessionStoreTest, EachReplaceClearAndSignOutRaisesTheRevisionByOne) {
  Harness h;
  EXPECT_EQ(h.state.revision(), 0u);
  ASSERT_TRUE(replace_session(h.state, kToken, std::nullopt).ok());
  ASSERT_TRUE(replace_session(h.state, kOtherToken, std::nullopt).ok());
  EXPECT_EQ(h.state.revision(), 2u);
  auto cleared = clear_session_for_revision(h.state, 2);
  ASSERT_TRUE(cleared.ok());
  EXPECT_TRUE(*cleared);
  EXPECT_EQ(h.state.revision(), 3u);
  EXPECT_FALSE(h.store->contents().has_value());
  // Signing out while signed out still counts: a late renewal must not come back.
  ASSERT_TRUE(sign_out_session(h.state).ok());
  EXPECT_EQ(h.state.revision(), 4u);
  EXPECT_EQ(stored_session_snapshot(h.state).error(), "AUTH_REQUIRED");
}

TEST(SessionStoreTest, AStaleRevisionNeitherClearsNorReplacesTheNewerSession) {
  Harness h;
  ASSERT_TRUE(replace_session(h.state, kToken, 3600).ok());
  auto old = stored_session_snapshot(h.state);
  ASSERT_TRUE(old.ok());
  ASSERT_TRUE(replace_session(h.state, kOtherToken, 7200).ok());  // a new sign-in

  auto cleared = clear_session_for_revision(h.state, old->revision);
  ASSERT_TRUE(cleared.ok());
  EXPECT_FALSE(*cleared);
  auto replaced = replace_session_for_revision(h.state, old->revision, kToken, 3600);
  ASSERT_TRUE(replaced.ok());
  EXPECT_FALSE(*replaced);

  EXPECT_EQ(h.state.revision(), 2u);
  EXPECT_EQ(h.store->contents(), json_item(kOtherToken, kNow + 7200));
  EXPECT_EQ(stored_session_snapshot(h.state)->session.token, kOtherToken);
  EXPECT_EQ(h.restarted().revision(), 0u);
  AuthState after_restart = h.restarted();
  EXPECT_EQ(stored_session_snapshot(after_restart)->session.token, kOtherToken);
}

TEST(SessionStoreTest, TheCacheIsTheTruthUntilRestartAndAGoneItemStillClears) {
  Harness h;
  h.store->set_contents(json_item(kToken, kNow + 100));
  auto loaded = stored_session_snapshot(h.state);
  ASSERT_TRUE(loaded.ok());
  h.store->set_contents(std::nullopt);  // another program deletes the item

  EXPECT_EQ(stored_session_snapshot(h.state)->session.token, kToken);
  AuthState after_restart = h.restarted();
  EXPECT_EQ(stored_session_snapshot(after_restart).error(), "AUTH_REQUIRED");

  auto cleared = clear_session_for_revision(h.state, loaded->revision);
  ASSERT_TRUE(cleared.ok());
  EXPECT_TRUE(*cleared);
  EXPECT_EQ(h.state.revision(), 1u);
  EXPECT_EQ(stored_session_snapshot(h.state).error(), "AUTH_REQUIRED");
}

TEST(SessionStoreTest, AnUnusableItemReadsAsSignedOutAndIsLeftInPlace) {
  for (const std::string& item :
       {R"({"token":")" + kToken + R"(","version":2})", std::string("{garbled"), std::string("short")}) {
    Harness h;
    h.store->set_contents(item);
    EXPECT_EQ(stored_session_snapshot(h.state).error(), "AUTH_REQUIRED") << item;
    EXPECT_EQ(stored_session_snapshot(h.state).error(), "AUTH_REQUIRED") << "read again: " << item;
    EXPECT_EQ(h.store->contents(), item);
    ASSERT_TRUE(replace_session(h.state, kToken, 60).ok());
    EXPECT_EQ(stored_session_snapshot(h.state)->session.token, kToken) << "a sign-in overwrites it";
  }
}

TEST(SessionStoreTest, AHolderThatThrowsBreaksItsLockForGood) {
  // The session-write lock: a store defect in the middle of a save.
  Harness h;
  ASSERT_TRUE(replace_session(h.state, kToken, 3600).ok());
  h.store->throw_on(Op::Write, true);
  EXPECT_ANY_THROW((void)replace_session(h.state, kOtherToken, 3600));
  h.store->throw_on(Op::Write, false);
  const std::vector<std::pair<const char*, std::function<std::string()>>> later = {
      {"snapshot", [&] { return stored_session_snapshot(h.state).error(); }},
      {"replace", [&] { return replace_session(h.state, kOtherToken, 3600).error(); }},
      {"replace for revision", [&] { return replace_session_for_revision(h.state, 1, kOtherToken, 1).error(); }},
      {"clear", [&] { return clear_session_for_revision(h.state, 1).error(); }},
      {"sign-out", [&] { return sign_out_session(h.state).error(); }},
  };
  for (const auto& [what, run] : later) EXPECT_EQ(run(), "登录会话状态不可用") << what;

  // The QR slot.
  Harness q;
  EXPECT_ANY_THROW((void)q.state.with_qr_attempt(
      [](std::optional<QrLoginAttempt>&) -> Result<NoReply> { throw std::runtime_error("defect"); }));
  auto qr = q.state.with_qr_attempt([](std::optional<QrLoginAttempt>&) -> Result<NoReply> { return NoReply{}; });
  EXPECT_EQ(qr.error(), "扫码登录状态不可用");

  // The binding slot stops a sign-out before anything of the session changes.
  Harness b;
  ASSERT_TRUE(replace_session(b.state, kToken, 3600).ok());
  EXPECT_ANY_THROW((void)b.state.with_binding_attempt(
      [](std::optional<AccountBindingAttempt>&) -> Result<NoReply> { throw std::runtime_error("defect"); }));
  EXPECT_EQ(sign_out_session(b.state).error(), "ACCOUNT_BIND_STATE_UNAVAILABLE");
  EXPECT_EQ(b.state.revision(), 1u);
  EXPECT_TRUE(b.store->contents().has_value());
  EXPECT_EQ(stored_session_snapshot(b.state)->session.token, kToken);
}

TEST(InProgressFlagTest, OneHolderPerFlagUntilEveryCopyOfTheClaimIsGone) {
  for (Activity activity : {Activity::CodeDispatch, Activity::SignIn, Activity::Refresh}) {
    Harness h;
    auto claim = h.state.try_claim(activity);
    ASSERT_TRUE(claim.has_value());
    EXPECT_TRUE(h.state.in_progress(activity));
    EXPECT_FALSE(h.state.try_claim(activity).has_value()) << "a second holder does not wait, it is refused";
    for (Activity other : {Activity::CodeDispatch, Activity::SignIn, Activity::Refresh}) {
      if (other != activity) {
        EXPECT_FALSE(h.state.in_progress(other)) << "flags are independent";
      }
    }

    // A task that is dropped without running (a cancelled command) lets go.
    std::optional<std::function<void()>> task = [copy = *claim] {};
    claim->release();
    EXPECT_TRUE(h.state.in_progress(activity)) << "the task still holds it";
    task.reset();
    EXPECT_FALSE(h.state.in_progress(activity));

    // A holder that leaves by an exception lets go too.
    try {
      auto held = h.state.try_claim(activity);
      ASSERT_TRUE(held.has_value());
      throw std::runtime_error("defect");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(h.state.try_claim(activity).has_value());
  }
}

TEST(SessionStoreTest, TheSaveRecordCarriesNoPartOfTheToken) {
  Harness h;
  ASSERT_TRUE(replace_session(h.state, kToken, 3600).ok());
  ASSERT_EQ(h.diagnostics.size(), 1u);
  EXPECT_EQ(h.diagnostics[0].rfind("session_save_written", 0), 0u);
  for (const char* part : {"eyJhbGciOi", "session-token-one"}) {
    EXPECT_EQ(h.diagnostics[0].find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace zuvo::account
