// QR sign-in against the loopback fake service on the in-memory keychain:
// the checks on a new session, the withdrawal of a replaced attempt, the poll
// status table, the consume, cancel, and the browser secret that never
// leaves the host except in its header.
#include "account/signin_qr.h"
#include "service/http_client.h"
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

using signin_test::Harness;
using signin_test::seen_by_page;
using test::FakeReply;
using test::FakeService;

// A POST here creates a session. Polling and cancelling use this path with the session id added,
// and the consume adds "/consume" to that.
constexpr const char* kCreate = "/v1/auth/qr/sessions";
// 24 characters is the shortest id accepted, as the rows on a new session show.
const std::string kId(24, 'i');
// 7 + 32 gives 39 characters, inside the accepted 32 to 256. The distinct text lets
// expect_no_secret search for it in whatever the page receives.
const std::string kSecret = "secret-" + std::string(32, 's');
const std::string kToken = "qr.session-token-0123456789";

// The defaults are all acceptable, so a row can spoil one field and know that this field caused
// the refusal. Building the object with Json escapes awkward values, such as a secret containing a
// line break, so they reach the host intact.
std::string session_data(const std::string& id, const std::string& secret, std::uint64_t interval = 2000,
                         const std::string& payload = "https://qr.example/x") {
  return Json{{"browserSecret", secret},
              {"expiresAt", "2030-01-01T00:00:00.000Z"},
              {"pollIntervalMs", interval},
              {"qrPayload", payload},
              {"sessionId", id}}
      .dump();
}

// The data is inserted as it stands and must already be valid JSON. That also lets a row pass an
// object with a field missing or of the wrong type.
FakeReply created(const std::string& data) {
  return FakeReply::json(200, R"({"error":0,"data":)" + data + "}");
}

// The expiry "E" is no date on purpose of the checks: polling hands the text to the page
// unchanged, and the expected answers contain the same "E".
FakeReply status(const std::string& value) {
  return FakeReply::json(200, R"({"error":0,"data":{"expiresAt":"E","status":")" + value + R"("}})");
}

// The result of path_segment is read without a check, so the id must be one it accepts. The
// callers pass kId, which is plain letters.
std::string path_of(const std::string& id) {
  return std::string(kCreate) + "/" + *path_segment(id);
}

void expect_no_secret(const std::string& text, const std::string& what) {
  EXPECT_EQ(text.find(kSecret), std::string::npos) << what << ": " << text;
  EXPECT_EQ(text.find(kToken), std::string::npos) << what << ": " << text;
}

// "stored", or why no attempt can be had.
std::string pending_state(Harness& h) {
  auto attempt = current_qr_attempt(h.state);
  return attempt.ok() ? "stored" : attempt.error();
}

// Only the directory is shared. Tests make their own service and app, because many rows set
// different replies for the same path and count requests from zero.
class QrSignInTest : public ::testing::Test {
 protected:
  // A harness holding a pending attempt for kId.
  void begin(Harness& h, FakeService& fake, const shell::AppHandle& app) {
    // The creation stays in the log, so a test that reads all requests finds it at index 0.
    fake.on("POST", kCreate, created(session_data(kId, kSecret)));
    auto begun = begin_qr_login_state(app, h.state, "en");
    // A failed ASSERT returns from this helper and not from the test that called it, so the error
    // text is printed here, where the cause is known.
    ASSERT_TRUE(begun.ok()) << begun.error();
  }

  test::TempDir config_;
};

// The limits are inclusive and tested on both sides: interval 1000 to 10000, id 24 to 64
// characters, secret 32 to 256. A value out of range and a field that is missing or mistyped get
// different texts, since the second cannot be read as a session at all.
TEST_F(QrSignInTest, ANewSessionIsCheckedBeforeItIsStored) {
  const std::string invalid = "扫码登录服务返回了无效会话";
  struct Case {
    const char* what;
    FakeReply reply;
    std::optional<std::string> error;  // none: accepted
  };
  // The secrets with bad characters have permitted lengths, so the characters alone cause the
  // refusal: 20 + 1 + 20 is 41 with the space, and 30 letters plus the two UTF-8 bytes of "é" make
  // 32. The secret is later sent as a header value, where a line break would start another header.
  const Case cases[] = {
      {"interval 1000", created(session_data(kId, kSecret, 1000)), std::nullopt},
      {"interval 10000", created(session_data(kId, kSecret, 10000)), std::nullopt},
      {"interval 999", created(session_data(kId, kSecret, 999)), invalid},
      {"interval 10001", created(session_data(kId, kSecret, 10001)), invalid},
      {"id of 24", created(session_data(std::string(24, 'a'), kSecret)), std::nullopt},
      {"id of 64", created(session_data(std::string(64, 'a'), kSecret)), std::nullopt},
      {"id of 23", created(session_data(std::string(23, 'a'), kSecret)), invalid},
      {"id of 65", created(session_data(std::string(65, 'a'), kSecret)), invalid},
      {"secret of 32", created(session_data(kId, std::string(32, 'b'))), std::nullopt},
      {"secret of 256", created(session_data(kId, std::string(256, 'b'))), std::nullopt},
      {"secret of 31", created(session_data(kId, std::string(31, 'b'))), invalid},
      {"secret of 257", created(session_data(kId, std::string(257, 'b'))), invalid},
      {"secret with a space", created(session_data(kId, std::string(20, 'b') + " " + std::string(20, 'b'))), invalid},
      {"secret with a line break", created(session_data(kId, std::string(20, 'b') + "\r\nx: y" + std::string(20, 'b'))),
       invalid},
      {"secret not ASCII", created(session_data(kId, std::string(30, 'b') + "é")), invalid},
      {"http payload", created(session_data(kId, kSecret, 2000, "http://qr.example/x")), invalid},
      {"bare https://", created(session_data(kId, kSecret, 2000, "https://")), std::nullopt},
      {"no expiresAt",
       created(R"({"browserSecret":")" + kSecret + R"(","pollIntervalMs":2000,"qrPayload":"https://q","sessionId":")" +
               kId + R"("})"),
       "扫码登录返回了无法识别的结果"},
      {"interval as text", created(R"({"browserSecret":")" + kSecret +
                                   R"(","expiresAt":"E","pollIntervalMs":"2000","qrPayload":"https://q","sessionId":")" +
                                   kId + R"("})"),
       "扫码登录返回了无法识别的结果"},
      {"no data", FakeReply::json(200, R"({"error":0})"), "扫码登录服务未返回会话"},
      {"service message", FakeReply::json(200, R"({"error":9,"message":" busy "})"), " busy "},
      {"no message", FakeReply::json(200, R"({"error":9})"), "无法创建扫码登录会话"},
      {"error status", FakeReply::json(503, "{}"), "扫码登录暂不可用（503）"},
      {"no answer", FakeReply::dropped(), "无法连接扫码登录服务，请检查网络后重试"},
  };
  for (const Case& c : cases) {
    FakeService fake;
    const shell::AppHandle app{config_.path(), fake.origin(), {}};
    fake.on("POST", kCreate, c.reply);
    Harness h;
    auto answer = begin_qr_login_state(app, h.state, std::nullopt);
    const std::string page = seen_by_page(answer);
    if (c.error) {
      EXPECT_EQ(page, *c.error) << c.what;
      // A refused session must leave nothing that a later poll or cancel could use.
      EXPECT_EQ(pending_state(h), kQrAttemptMissing) << "nothing stored: " << c.what;
    } else {
      ASSERT_TRUE(answer.ok()) << c.what << ": " << page;
      auto stored = current_qr_attempt(h.state);
      ASSERT_TRUE(stored.ok()) << c.what;
      EXPECT_EQ(stored->session_id, answer->session_id) << c.what;
      EXPECT_EQ(page.find(stored->browser_secret), std::string::npos) << c.what;
      // The service sends five fields and the page gets four; browserSecret is the one held back.
      EXPECT_EQ(Json::parse(page).size(), 4u) << "expiresAt, pollIntervalMs, qrPayload, sessionId: " << page;
    }
    // One request even when the connection is dropped, so creation is not retried. No DELETE
    // appears either, as the new harness has no earlier attempt to withdraw.
    EXPECT_EQ(fake.requests().size(), 1u) << "sent once: " << c.what;
    // The flag covers the creation call and not the wait for the scan: it is clear even in the
    // rows that leave an attempt pending.
    EXPECT_FALSE(h.state.in_progress(Activity::SignIn)) << c.what;
  }
}

// A locale that is missing, empty or written as "en_US" becomes zh-Hans. The request still goes
// out, and the body and the header must agree on the value.
TEST_F(QrSignInTest, TheCreationCarriesTheDeviceAndLocaleAndNoToken) {
  struct Case {
    std::optional<std::string> given;
    const char* sent;  // in the body and in x-custom-lang alike
  };
  const Case cases[] = {
      {"en", "en"}, {"zh-Hant", "zh-Hant"}, {std::nullopt, "zh-Hans"}, {"en_US", "zh-Hans"}, {"", "zh-Hans"},
  };
  for (const Case& c : cases) {
    // Adds the locale to any failure message inside this round, since the checks below do not name
    // their row.
    SCOPED_TRACE(c.given.value_or("(none)"));
    FakeService fake;
    const shell::AppHandle app{config_.path(), fake.origin(), {}};
    Harness h;
    fake.on("POST", kCreate, created(session_data(kId, kSecret)));
    auto begun = begin_qr_login_state(app, h.state, c.given);
    ASSERT_TRUE(begun.ok()) << begun.error();
    const auto sent = fake.requests("POST", kCreate);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body,
              std::string(R"({"deviceLabel":"岚穹 / Tevrando Desktop 1.0.2","locale":")") + c.sent + R"("})");
    EXPECT_EQ(sent[0].header("x-custom-lang"), c.sent);
    EXPECT_EQ(sent[0].header("authorization"), std::nullopt);
    // The secret arrives with the reply to this request, so there is none to send yet.
    EXPECT_EQ(sent[0].header("x-qr-browser-secret"), std::nullopt);
    EXPECT_EQ(sent[0].header("x-app-version"), "1.0.2");  // the common headers still there
  }
}

// The expected order is creation, DELETE of the old session, second creation. Withdrawing first
// means the old id and secret are used while they are still the stored ones.
TEST_F(QrSignInTest, ANewStartWithdrawsThePendingAttemptFirst) {
  FakeService fake;
  const shell::AppHandle app{config_.path(), fake.origin(), {}};
  Harness h;
  begin(h, fake, app);
  // Lengths 30 and 40 are within the limits, and the letters differ from kId and kSecret, so a
  // mix-up of the two attempts would show.
  const std::string second_id(30, 'j');
  const std::string second_secret(40, 't');
  fake.on("DELETE", path_of(kId), FakeReply::json(500, "{}"));  // its answer changes nothing
  // Takes the place of the reply set by begin() for the same path, so the second start receives
  // the second session.
  fake.on("POST", kCreate, created(session_data(second_id, second_secret)));

  auto second = begin_qr_login_state(app, h.state, std::nullopt);
  ASSERT_TRUE(second.ok()) << second.error();
  const auto all = fake.requests();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].method, "DELETE");
  EXPECT_EQ(all[1].target, path_of(kId));
  // The withdrawal must carry the secret of the session it ends, not that of the one about to be
  // created.
  EXPECT_EQ(all[1].header("x-qr-browser-secret"), kSecret);
  EXPECT_EQ(all[1].header("x-custom-lang"), std::nullopt);
  EXPECT_EQ(all[2].method, "POST");
  EXPECT_EQ(all[2].header("x-custom-lang"), "zh-Hans");
  auto stored = current_qr_attempt(h.state);
  ASSERT_TRUE(stored.ok());
  // The store has room for one attempt, and the new id and secret must have replaced the old pair
  // together.
  EXPECT_EQ(stored->session_id, second_id);
  EXPECT_EQ(stored->browser_secret, second_secret);
}

// A final status (expired, rejected, cancelled, consumed) removes the attempt. Pending, scanned
// and every failure in the table keep it, so the page can poll again after a bad reply.
TEST_F(QrSignInTest, PollActsOnEachStatus) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;  // the page's JSON or error text
    bool attempt_stays;
  };
  // Builds the text the page sees for a plain status. The name stays null and signedIn false, as
  // no login has taken place.
  auto update = [](const char* status) {
    return R"({"displayName":null,"expiresAt":"E","signedIn":false,"status":")" + std::string(status) + R"("})";
  };
  // Statuses are matched exactly, so "Pending" and " pending" are unknown and not treated as
  // pending. A message of "" is passed on as it is, while a missing one is replaced by a fixed
  // text.
  const Case cases[] = {
      {"pending", status("pending"), update("pending"), true},
      {"scanned", status("scanned"), update("scanned"), true},
      {"expired", status("expired"), update("expired"), false},
      {"rejected", status("rejected"), update("rejected"), false},
      {"cancelled", status("cancelled"), update("cancelled"), false},
      // Consumed by someone else: this desktop is not signed in.
      {"consumed without a consume here", status("consumed"), update("expired"), false},
      {"capital P", status("Pending"), "扫码登录服务返回了未知状态", true},
      {"padded", status(" pending"), "扫码登录服务返回了未知状态", true},
      {"no data", FakeReply::json(200, R"({"error":0})"), "扫码状态响应不完整", true},
      {"data without status", FakeReply::json(200, R"({"error":0,"data":{"expiresAt":"E"}})"),
       "扫码状态读取返回了无法识别的结果", true},
      {"service message", FakeReply::json(200, R"({"error":4,"message":""})"), "", true},
      {"no message", FakeReply::json(200, R"({"error":4})"), "扫码状态读取失败", true},
      {"404", FakeReply::json(404, "{}"), "扫码状态读取暂不可用（404）", true},
  };
  for (const Case& c : cases) {
    FakeService fake;
    const shell::AppHandle app{config_.path(), fake.origin(), {}};
    Harness h;
    begin(h, fake, app);
    fake.on("GET", path_of(kId), c.reply);

    const std::string page = seen_by_page(poll_qr_login_state(app, h.state).wait());
    EXPECT_EQ(page, c.answer) << c.what;
    EXPECT_EQ(current_qr_attempt(h.state).ok(), c.attempt_stays) << c.what;
    EXPECT_EQ(stored_session_snapshot(h.state).error(), kAuthRequired) << "no session: " << c.what;
    // The consume request belongs to an approved session alone; none of these statuses may trigger
    // it.
    EXPECT_TRUE(fake.requests("POST", path_of(kId) + "/consume").empty()) << c.what;
    const auto polled = fake.requests("GET", path_of(kId));
    ASSERT_EQ(polled.size(), 1u) << c.what;
    // The secret header is what accompanies the poll; neither a token nor a locale is sent with
    // it.
    EXPECT_EQ(polled[0].header("x-qr-browser-secret"), kSecret);
    EXPECT_EQ(polled[0].header("authorization"), std::nullopt);
    EXPECT_EQ(polled[0].header("x-custom-lang"), std::nullopt);
    expect_no_secret(page, c.what);
  }
}

// One poll does two requests here: the GET reports "approved" and the POST to /consume fetches the
// token. On success the page sees "consumed" with the expiry from the GET and the name from the
// POST, and does not see "approved".
TEST_F(QrSignInTest, AnApprovedSessionIsConsumedAndStored) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
    bool signed_in;
  };
  const Case cases[] = {
      {"signed in", FakeReply::json(200, R"({"error":0,"accessToken":")" + kToken + R"(","user":{"nick_name":"Ann"}})"),
       R"({"displayName":"Ann","expiresAt":"E","signedIn":true,"status":"consumed"})", true},
      {"service message", FakeReply::json(200, R"({"error":2,"message":"declined"})"), "declined", false},
      {"no message", FakeReply::json(200, R"({"error":2})"), "扫码登录失败", false},
      {"no token", FakeReply::json(200, R"({"error":0})"), "登录服务未返回会话", false},
      {"token refused", FakeReply::json(200, R"({"error":0,"accessToken":"tiny"})"), "服务器返回了无效会话", false},
      {"no error key", FakeReply::json(200, R"({"accessToken":")" + kToken + R"("})"), "登录确认返回了无法识别的结果",
       false},
      {"no answer", FakeReply::dropped(), "登录确认读取失败，请重试", false},
  };
  for (const Case& c : cases) {
    FakeService fake;
    const shell::AppHandle app{config_.path(), fake.origin(), {}};
    Harness h;
    begin(h, fake, app);
    fake.on("GET", path_of(kId), status("approved"));
    fake.on("POST", path_of(kId) + "/consume", c.reply);

    const std::string page = seen_by_page(poll_qr_login_state(app, h.state).wait());
    EXPECT_EQ(page, c.answer) << c.what;
    EXPECT_EQ(current_qr_attempt(h.state).ok(), !c.signed_in) << "kept for another try unless signed in: " << c.what;
    auto session = stored_session_snapshot(h.state);
    // A single comparison covers both outcomes: the token after a sign-in, or the error for having
    // no session. The row with the token "tiny" shows that a refused token leaves nothing stored.
    EXPECT_EQ(session.ok() ? session->session.token : session.error(), c.signed_in ? kToken : kAuthRequired)
        << c.what;
    const auto consumed = fake.requests("POST", path_of(kId) + "/consume");
    ASSERT_EQ(consumed.size(), 1u) << c.what;
    // The id is in the path and the secret in the header, so the body is empty.
    EXPECT_EQ(consumed[0].body, "");
    EXPECT_EQ(consumed[0].header("x-qr-browser-secret"), kSecret);
    // Matters most in the rows whose reply contains the token: one succeeds and one lacks the
    // error key, and neither answer may repeat it.
    expect_no_secret(page, c.what);
  }
}

// With nothing pending, a poll is an error but a cancel succeeds with null, so cancelling twice
// does no harm.
TEST_F(QrSignInTest, PollAndCancelNeedAPendingAttempt) {
  FakeService fake;
  const shell::AppHandle app{config_.path(), fake.origin(), {}};
  Harness h;
  EXPECT_EQ(seen_by_page(poll_qr_login_state(app, h.state).wait()), kQrAttemptMissing);
  EXPECT_EQ(seen_by_page(cancel_qr_login_state(app, h.state)), "null");
  EXPECT_TRUE(fake.requests().empty()) << "nothing pending, nothing sent";

  begin(h, fake, app);
  fake.on("GET", path_of(kId), status("expired"));
  // Expired is a status and not an error, so this poll succeeds while it removes the attempt. The
  // service would still answer "expired" to another GET, so the refusal on the next line comes
  // from the host.
  ASSERT_TRUE(poll_qr_login_state(app, h.state).wait().ok());
  EXPECT_EQ(seen_by_page(poll_qr_login_state(app, h.state).wait()), kQrAttemptMissing) << "after expired";
}

// The attempt is dropped whether or not the DELETE succeeds. The page still learns of a failure,
// but it cannot go on polling a session the user has given up.
TEST_F(QrSignInTest, CancelEmptiesTheStoreWhateverTheServiceSays) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // The HTTP status decides: 200 counts as cancelled even with "error":1 in the body, while 404
  // and 302 do not. A lost connection has its own text.
  const Case cases[] = {
      {"204", FakeReply::text(204, ""), "null"},
      {"200", FakeReply::json(200, R"({"error":1})"), "null"},
      {"404", FakeReply::json(404, "{}"), "扫码登录会话取消失败"},
      {"302", FakeReply::redirect("/elsewhere"), "扫码登录会话取消失败"},
      {"no answer", FakeReply::dropped(), "无法取消扫码登录会话"},
  };
  for (const Case& c : cases) {
    FakeService fake;
    const shell::AppHandle app{config_.path(), fake.origin(), {}};
    Harness h;
    begin(h, fake, app);
    fake.on("DELETE", path_of(kId), c.reply);
    EXPECT_EQ(seen_by_page(cancel_qr_login_state(app, h.state)), c.answer) << c.what;
    EXPECT_EQ(pending_state(h), kQrAttemptMissing) << c.what;
    const auto deleted = fake.requests("DELETE", path_of(kId));
    ASSERT_EQ(deleted.size(), 1u) << c.what;
    EXPECT_EQ(deleted[0].header("x-qr-browser-secret"), kSecret);
    EXPECT_EQ(seen_by_page(poll_qr_login_state(app, h.state).wait()), kQrAttemptMissing) << c.what;
  }
}

// The id comes from the service and is checked for length but may contain any of these characters.
// Percent-encoding keeps it one path segment, so an id ending in "/consume" gives "%2Fconsume" and
// a poll cannot land on the consume path.
TEST_F(QrSignInTest, AHostileSessionIdStaysOneSegmentOfTheSessionPath) {
  // Each id is between 24 and 64 characters long, so it passes the length check and reaches the
  // code that builds the path.
  const std::string hostile_ids[] = {
      "../../../v1/auth/login?x=1#frag",
      "%2e%2e/%2e%2e/v1/auth/login/aaaaaaaaaaa",
      "aaaaaaaaaaaaaaaaaaaaaaaa?steal=1&x=%2F",
      "aaaaaaaaaaaaaaaaaaaaaaaa x HTTP/1.1",
      "aaaaaaaaaaaaaaaaaaaaaaaa/consume",
  };
  for (const std::string& id : hostile_ids) {
    FakeService fake;
    const shell::AppHandle app{config_.path(), fake.origin(), {}};
    Harness h;
    fake.on("POST", kCreate, created(session_data(id, kSecret)));
    ASSERT_TRUE(begin_qr_login_state(app, h.state, std::nullopt).ok()) << id;
    (void)poll_qr_login_state(app, h.state).wait();
    (void)cancel_qr_login_state(app, h.state);

    // A "%" in the id is encoded as well, turning "%2e" into "%252e", so text that already looks
    // encoded is not decoded into dots later.
    const std::string expected = std::string(kCreate) + "/" + percent_encoded(id);
    const auto all = fake.requests();
    // Creation, poll and cancel, in that order. The answers to the last two are ignored, because
    // the targets are what this test is about.
    ASSERT_EQ(all.size(), 3u) << id;
    EXPECT_EQ(all[1].method, "GET");
    EXPECT_EQ(all[1].target, expected) << id;
    EXPECT_EQ(all[2].method, "DELETE");
    EXPECT_EQ(all[2].target, expected) << id;
  }
}

// Runs the three commands in the order a page would, since poll and cancel depend on the attempt
// that begin leaves in the shared states.
TEST_F(QrSignInTest, ThePageReachesTheCommandsByNameAndNeverSeesTheSecret) {
  FakeService fake;
  const shell::AppHandle app{config_.path(), fake.origin(), {}};
  signin_test::PageStates page(std::make_shared<MemorySessionStore>());
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{app, page.states, platform};
  test::PageCalls calls(env);
  fake.on("POST", kCreate, created(session_data(kId, kSecret)));
  fake.on("GET", path_of(kId), status("scanned"));
  fake.on("DELETE", path_of(kId), FakeReply::text(204, ""));

  auto call = [&](const std::string& name, Json args) { return calls.answer(name, std::move(args)); };
  const shell::Reply begun = call("begin_qr_login", Json{{"locale", "en"}});
  ASSERT_TRUE(begun.ok) << begun.value;
  // The full text is compared, so an extra field such as browserSecret would fail here even before
  // the search at the end.
  EXPECT_EQ(begun.value.dump(), R"({"expiresAt":"2030-01-01T00:00:00.000Z","pollIntervalMs":2000,)"
                                R"("qrPayload":"https://qr.example/x","sessionId":")" + kId + R"("})");
  const shell::Reply polled = call("poll_qr_login", Json::object());
  ASSERT_TRUE(polled.ok) << polled.value;
  EXPECT_EQ(polled.value["status"], "scanned");
  const shell::Reply cancelled = call("cancel_qr_login", Json::object());
  ASSERT_TRUE(cancelled.ok) << cancelled.value;
  EXPECT_TRUE(cancelled.value.is_null());
  // The list holds pointers because an initializer list of replies would copy each one. All three
  // answers are searched, including the null from the cancel.
  for (const shell::Reply* r : {&begun, &polled, &cancelled}) expect_no_secret(r->value.dump(), "reply");
}

}  // namespace
}  // namespace zuvo::account
