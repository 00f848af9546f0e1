// The lesson media scheme against the loopback fake API and a TLS video host
// that stands in for the documentation host (reached through a host mapping
// onto the loopback): the lookup and its statuses, the session rules, the
// windowed fetch and its headers, one reply per request, and the command
// that names a lesson's scheme URL.
#include "academy/lesson_media.h"

#include "account/session_store.h"
#include "shell/config.h"
#include "support/fake_service.h"
#include "support/page_view.h"
#include "support/signed_in.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zuvo::academy {
namespace {

using test::FakeReply;
using test::FakeService;

const std::string kVideoPath = "/app/video/courses/7/lesson.mp4";
// Carries no port, so a client connects to 443, which is the port that the fixture's mapping
// redirects.
const std::string kVideoUrl = "https://" + std::string(config::kDocsHost) + kVideoPath;
const char* kPreviewLookup = "/v1/academy/lessons/7/preview-video";
const char* kFullLookup = "/v1/academy/lessons/7/video";
const std::string kToken = "media-token-0123456789abcdefghijklmnop";

// Wraps the data in the success envelope with status 200 and error 0, so a test using it exercises
// the rules for the data and not those for the envelope.
FakeReply lookup_reply(const Json& data) {
  return FakeReply::json(200, Json{{"error", 0}, {"data", data}}.dump());
}

// Access is granted here, which leaves the address as the only thing that can make the lookup
// fail.
Json access(const Json& video_url) {
  return Json{{"hasAccess", true}, {"videoUrl", video_url}};
}

std::string body_text(const shell::SchemeResponse& reply) {
  return std::string(reply.body.begin(), reply.body.end());
}

// Sets up a signed-in app between two fake servers, the API that answers the lookup and the TLS
// host that serves the video. Members are built in declaration order, so the directory and the API
// must stay above the app handle that reads their path and origin.
class LessonMediaTest : public ::testing::Test {
 protected:
  // The mapping sends connections for the documentation host on port 443 to the fake's port on the
  // loopback. The address itself stays unchanged, so the address checks and the certificate check
  // still work with the real host name. Trusting the fake's CA is what lets that certificate pass.
  LessonMediaTest() {
    app_.ca_file = video_.ca_file();
    app_.connect_to.push_back(std::string(config::kDocsHost) + ":443:127.0.0.1:" + std::to_string(video_.port()));
  }

  // Calls the protocol function directly and gets its reply as a return value. The handler that
  // runs it as a task has its own test further down.
  shell::SchemeResponse request(const std::string& method, const std::string& uri, shell::HeaderList headers = {}) {
    return academy_media_protocol_response(app_, session_.state, {method, uri, std::move(headers), {}});
  }
  // Asks in Japanese, while the full request asks in Korean, so the language header seen by the
  // API shows that the locale came from the URL.
  shell::SchemeResponse preview(shell::HeaderList headers = {}) {
    return request("GET", "zuvo-media://localhost/academy/lessons/7?locale=ja&preview=1", std::move(headers));
  }
  shell::SchemeResponse full(shell::HeaderList headers = {}) {
    return request("GET", "zuvo-media://localhost/academy/lessons/7?locale=ko&preview=0", std::move(headers));
  }
  // Scripts both steps of a successful preview. The full lookup is not scripted, so tests combine
  // this with a preview request.
  void serve_video(FakeReply reply) {
    api_.on("GET", kPreviewLookup, lookup_reply(access(kVideoUrl)));
    video_.on("GET", kVideoPath, std::move(reply));
  }

  test::TempDir config_;
  FakeService api_;
  FakeService video_{FakeService::Tls};
  shell::AppHandle app_{config_.path(), api_.origin(), {}};
  test::MemorySession session_{kToken};
};

class SignedOutMediaTest : public LessonMediaTest {
 protected:
  // The base constructor has already stored a session by the time this runs, so it has to be
  // removed again.
  SignedOutMediaTest() { EXPECT_TRUE(account::sign_out_session(session_.state)); }
};

TEST_F(LessonMediaTest, LookupStatusesMapToReplies) {
  const std::string off_host = "https://elsewhere.example/app/video/courses/1.mp4";
  const std::string docs = "https://" + std::string(config::kDocsHost);
  // A refusal of 403 passes through, and other failed or malformed lookups become 502. A valid
  // envelope without data, or with an address that fails the checks, gives 404. Access has to be a
  // JSON true: the text "true" and the number 1 count as no access, which answers 402 for the full
  // lesson and 403 for a preview. Data that is an array counts as no access too, not as missing
  // data.
  const struct {
    const char* what;
    FakeReply reply;
    bool preview;
    int status;
  } cases[] = {
      {"403", FakeReply::json(403, R"({"error":403})"), true, 403},
      {"404", FakeReply::json(404, R"({"error":404})"), true, 502},
      {"500", FakeReply::json(500, R"({"error":500})"), true, 502},
      {"302", FakeReply::redirect(docs + kVideoPath), true, 502},
      {"not JSON", FakeReply::text(200, "<html>"), true, 502},
      {"no error field", FakeReply::json(200, R"({"data":{}})"), true, 502},
      {"unsuccessful", FakeReply::json(200, R"({"error":1,"data":{"hasAccess":true}})"), true, 502},
      {"key twice", FakeReply::json(200, R"({"error":0,"error":0,"data":null})"), true, 502},
      {"no data", FakeReply::json(200, R"({"error":0})"), true, 404},
      {"null data", FakeReply::json(200, R"({"error":0,"data":null})"), true, 404},
      {"no access, full", lookup_reply(Json{{"hasAccess", false}, {"videoUrl", kVideoUrl}}), false, 402},
      {"no access, preview", lookup_reply(Json{{"hasAccess", false}, {"videoUrl", kVideoUrl}}), true, 403},
      {"access as text", lookup_reply(Json{{"hasAccess", "true"}, {"videoUrl", kVideoUrl}}), false, 402},
      {"access as 1", lookup_reply(Json{{"hasAccess", 1}, {"videoUrl", kVideoUrl}}), true, 403},
      {"data an array", lookup_reply(Json::array({true})), false, 402},
      {"no address", lookup_reply(Json{{"hasAccess", true}}), true, 404},
      {"blank address", lookup_reply(access("  ")), true, 404},
      {"another host", lookup_reply(access(off_host)), true, 404},
      {"plain http", lookup_reply(access("http://" + std::string(config::kDocsHost) + kVideoPath)), true, 404},
      {"explicit port", lookup_reply(access(docs + ":8443" + kVideoPath)), true, 404},
      {"user information", lookup_reply(access("https://u:p@" + std::string(config::kDocsHost) + kVideoPath)), true,
       404},
      {"fragment", lookup_reply(access(kVideoUrl + "#t=1")), true, 404},
      {"outside the video folder", lookup_reply(access(docs + "/app/images/1.mp4")), true, 404},
      {"too long", lookup_reply(access(kVideoUrl + "?" + std::string(2048, 'a'))), true, 404},
      {"oversized body", lookup_reply(Json{{"hasAccess", true}, {"pad", std::string(262'144, 'x')}}), true, 502},
      {"dropped", FakeReply::dropped(), true, 502},
  };
  // The video is available throughout, so a lookup wrongly let through would show up as a 200 and
  // as a recorded request.
  video_.on("GET", kVideoPath, FakeReply::text(200, "x", "video/mp4"));
  for (const auto& c : cases) {
    // Each row replaces the reply of the route that its own request will use.
    api_.on("GET", c.preview ? kPreviewLookup : kFullLookup, c.reply);
    const auto reply = c.preview ? preview() : full();
    EXPECT_EQ(reply.status, c.status) << c.what;
    // An error reply carries its status number as its whole body, for example "402".
    EXPECT_EQ(body_text(reply), std::to_string(c.status)) << c.what;
  }
  EXPECT_TRUE(video_.requests().empty()) << "a refused lookup never reaches the video host";
}

TEST_F(LessonMediaTest, AddressMayComeFromTheNestedVideoRecord) {
  // Scripts the video and a plain lookup; the next statement replaces only the lookup.
  serve_video(FakeReply::text(200, "abc", "video/mp4"));
  api_.on("GET", kPreviewLookup,
          lookup_reply(Json{{"hasAccess", true}, {"videoUrl", nullptr}, {"video", {{"videoUrl", kVideoUrl}}}}));
  // The top-level address is null, so the nested one is used.
  EXPECT_EQ(preview().status, 200);
  // A usable top-level address wins over the nested one.
  api_.on("GET", kPreviewLookup,
          lookup_reply(Json{{"hasAccess", true}, {"videoUrl", kVideoUrl}, {"video", {{"videoUrl", "x"}}}}));
  EXPECT_EQ(preview().status, 200);
  // In the second lookup the nested address is "x", which could not have led to a fetch. Two
  // recorded fetches therefore show that each lookup used its good address.
  EXPECT_EQ(video_.requests("GET", kVideoPath).size(), 2u);
}

TEST_F(SignedOutMediaTest, FullLessonWithoutSessionSendsNothing) {
  // The missing session is noticed before the lookup, so the 401 is made locally; neither server
  // has a reply scripted.
  const auto reply = full();
  EXPECT_EQ(reply.status, 401);
  EXPECT_EQ(body_text(reply), "401");
  EXPECT_TRUE(api_.requests().empty());
  EXPECT_TRUE(video_.requests().empty());
}

TEST_F(SignedOutMediaTest, PreviewGoesWithoutSession) {
  serve_video(FakeReply::text(200, "abc", "video/mp4"));
  EXPECT_EQ(preview().status, 200);
  const auto seen = api_.requests("GET", kPreviewLookup);
  ASSERT_EQ(seen.size(), 1u);
  // A preview needs no session, and the header is left out entirely when there is none.
  EXPECT_FALSE(seen[0].header("authorization"));
  EXPECT_EQ(seen[0].header("x-custom-lang"), "ja");
  EXPECT_EQ(seen[0].header("x-platform"), "macos");
}

TEST_F(LessonMediaTest, FullLookupCarriesTheSessionAndIsSentOnce) {
  // A 503 is a status that clients often retry, which makes it a good probe for the single send
  // checked below.
  api_.on("GET", kFullLookup, FakeReply::json(503, R"({"error":503})"));
  EXPECT_EQ(full().status, 502);
  const auto seen = api_.requests("GET", kFullLookup);
  ASSERT_EQ(seen.size(), 1u) << "no repeat after a 503";
  EXPECT_EQ(seen[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(seen[0].header("x-custom-lang"), "ko");
}

TEST_F(LessonMediaTest, UnauthorisedFullLookupClearsTheSessionItWasSentWith) {
  api_.on("GET", kFullLookup, FakeReply::json(401, R"({"error":401})"));
  EXPECT_EQ(full().status, 401);
  // A refused token is of no further use, so the stored session goes along with the 401 reply.
  EXPECT_FALSE(account::stored_session_snapshot(session_.state)) << "the session is cleared";

  // A sign-in while the lookup was under way is kept.
  ASSERT_TRUE(account::replace_session(session_.state, kToken, std::nullopt));
  // The delay holds the refusal back long enough for the other thread to sign in while the lookup
  // is still waiting.
  api_.on("GET", kFullLookup, FakeReply::json(401, R"({"error":401})").after(std::chrono::milliseconds(300)));
  const std::string newer = "newer-token-0123456789abcdefghijklmnop";
  std::thread signin([&] {
    // The count includes the request from the first half, so reaching two means that the second
    // lookup has arrived with the old token.
    ASSERT_TRUE(api_.wait_for_requests(2, std::chrono::seconds(10)));
    ASSERT_TRUE(account::replace_session(session_.state, newer, std::nullopt));
  });
  // The caller still gets the 401 for the lookup it made, even though a newer session is stored by
  // then.
  EXPECT_EQ(full().status, 401);
  // Joined before the snapshot is read, so the sign-in has finished.
  signin.join();
  auto kept = account::stored_session_snapshot(session_.state);
  ASSERT_TRUE(kept);
  // The lookup carried the old token and the store holds the newer one. Clearing applies only to
  // the session that was sent, so this one survives.
  EXPECT_EQ(kept->session.token, newer);
}

TEST_F(LessonMediaTest, UnauthorisedPreviewLeavesTheSessionAlone) {
  api_.on("GET", kPreviewLookup, FakeReply::json(401, R"({"error":401})"));
  EXPECT_EQ(preview().status, 401);
  // The status is the same as for a full lesson, but a preview does not depend on the session, so
  // its refusal says nothing about the token.
  EXPECT_TRUE(account::stored_session_snapshot(session_.state));
}

TEST_F(LessonMediaTest, WholeSmallFileIsAnsweredWithItsHeadersInOrder) {
  const std::string file(1000, 'v');
  serve_video(FakeReply::text(200, file, "video/mp4"));
  // An open-ended range, as a media player may send at the start. The host answers with the whole
  // file and 200, and the reply keeps that status.
  const auto reply = preview({{"Range", "bytes=0-"}});
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(body_text(reply), file);
  // The comparison covers names, values and order, so adding or moving a header has to be matched
  // here.
  const shell::HeaderList expected{{"access-control-allow-origin", "zuvo://localhost"},
                                   {"cache-control", "no-store"},
                                   {"x-content-type-options", "nosniff"},
                                   {"accept-ranges", "bytes"},
                                   {"content-type", "video/mp4"},
                                   {"content-length", "1000"}};
  EXPECT_EQ(reply.headers, expected);

  // The video host gets the window and the accepted types, nothing of the app.
  const auto seen = video_.requests("GET", kVideoPath);
  ASSERT_EQ(seen.size(), 1u);
  // The open range was closed to one window. Both ends of a range are included, so 0 to 2,097,151
  // is 2,097,152 bytes, or 2 MiB.
  EXPECT_EQ(seen[0].header("range"), "bytes=0-2097151");
  EXPECT_EQ(seen[0].header("accept"), "video/*,application/octet-stream");
  for (const char* absent :
       {"authorization", "x-custom-lang", "x-platform", "user-agent", "x-client-installation-id"}) {
    EXPECT_FALSE(seen[0].header(absent)) << absent;
  }
}

TEST_F(LessonMediaTest, PartialWindowKeepsItsRangeAndSanitisesItsType) {
  // A type that is not a video is not passed on to the page; it is replaced by
  // application/octet-stream below.
  FakeReply window = FakeReply::text(206, "0123456789", "text/html");
  window.headers = {{"Content-Range", "bytes 100-109/5000"}};
  serve_video(window);
  const auto reply = preview({{"Range", "bytes=100-109"}});
  EXPECT_EQ(reply.status, 206);
  EXPECT_EQ(body_text(reply), "0123456789");
  // Skips the three fixed headers, which the test above already pins down.
  const shell::HeaderList extra(reply.headers.begin() + 3, reply.headers.end());
  const shell::HeaderList expected{{"accept-ranges", "bytes"},
                                   {"content-type", "application/octet-stream"},
                                   {"content-length", "10"},
                                   {"content-range", "bytes 100-109/5000"}};
  EXPECT_EQ(extra, expected);
  // A closed range smaller than the window goes upstream unchanged. Its length is 109 - 100 + 1 =
  // 10 bytes, in line with the content length above.
  EXPECT_EQ(video_.requests("GET", kVideoPath).at(0).header("range"), "bytes=100-109");
}

TEST_F(LessonMediaTest, HeadKeepsStatusAndHeadersWithAnEmptyBody) {
  FakeReply window = FakeReply::text(206, std::string(4096, 'w'), "video/webm");
  window.headers = {{"Content-Range", "bytes 0-4095/9000"}};
  serve_video(window);
  // The GET provides the headers that the HEAD reply has to match.
  const auto get = request("GET", "zuvo-media://localhost/academy/lessons/7?preview=1");
  const auto head = request("HEAD", "zuvo-media://localhost/academy/lessons/7?preview=1");
  EXPECT_EQ(head.status, 206);
  // The content length is among these headers, so HEAD still announces 4,096 bytes although its
  // body is empty.
  EXPECT_EQ(head.headers, get.headers);
  EXPECT_TRUE(head.body.empty());
  EXPECT_EQ(get.body.size(), 4096u);
  // The window is still fetched (and counted) upstream.
  EXPECT_EQ(video_.requests("GET", kVideoPath).size(), 2u);
}

TEST_F(LessonMediaTest, FetchFailuresAnswerTheirStatus) {
  // One byte more than the 2 MiB window.
  const std::string over(2'097'153, 'o');
  // The window limit holds whether the size is announced or has to be counted while reading, as in
  // the chunked and endless rows. A body that ends early is an error, not a shorter video, and a
  // redirect is not followed. Only 416 keeps its own status; the other failures become 502.
  const struct {
    const char* what;
    FakeReply reply;
    int status;
  } cases[] = {
      {"200 announcing one byte over the window", FakeReply::text(200, over, "video/mp4"), 502},
      {"206 over the window without a length", FakeReply::text(206, over, "video/mp4").chunked(), 502},
      {"endless", FakeReply::endless(false), 502},
      {"truncated", FakeReply::truncated(std::string(5000, 't')), 502},
      {"416", FakeReply::text(416, ""), 416},
      {"404", FakeReply::text(404, "gone"), 502},
      {"redirect", FakeReply::redirect("https://" + std::string(config::kDocsHost) + "/app/video/courses/2.mp4"), 502},
      {"dropped", FakeReply::dropped(), 502},
  };
  for (const auto& c : cases) {
    serve_video(c.reply);
    const auto reply = preview();
    EXPECT_EQ(reply.status, c.status) << c.what;
    // Three bytes are the status number as text, so no video bytes received before the failure end
    // up in the reply.
    EXPECT_EQ(reply.body.size(), 3u) << c.what;
  }
}

TEST_F(LessonMediaTest, WindowOfExactlyTwoMebibytesIsAnswered) {
  // Sent chunked, without an announced length, so the bytes are counted as they arrive. Exactly
  // 2,097,152 pass, and the test above refuses one more.
  serve_video(FakeReply::text(206, std::string(2'097'152, 'w'), "video/mp4").chunked());
  const auto reply = preview();
  EXPECT_EQ(reply.status, 206);
  EXPECT_EQ(reply.body.size(), 2'097'152u);
}

TEST_F(LessonMediaTest, VideoHostMustProveItIsTheDocumentationHost) {
  serve_video(FakeReply::text(200, "abc", "video/mp4"));
  // The host mapping stays in place, so the connection still reaches the fake; what fails is the
  // certificate check, and the lookup before it succeeds.
  app_.ca_file.clear();  // the system store does not know the test CA
  EXPECT_EQ(preview().status, 502);
}

// Runs tasks as told: at once, or never (dropping them as a stopped pool would).
class ScriptedRunner final : public platform::TaskRunner {
 public:
  explicit ScriptedRunner(bool run) : run_(run) {}
  // Runs the task inside the call, so a reply is already recorded when the handler returns. In the
  // other mode the task is destroyed without having run, and that must still lead to a reply.
  void spawn(std::function<void()> task) override {
    ++spawned;
    if (run_) task();
  }
  int spawned = 0;

 private:
  bool run_;
};

TEST_F(SignedOutMediaTest, HandlerGivesExactlyOneReplyPerRequest) {
  shell::ManagedStates states;
  // The handler takes its session state from here, so the states are registered before it is
  // built.
  shell::manage_application_states(states);
  for (bool runs : {true, false}) {
    ScriptedRunner runner(runs);
    auto handler = lesson_media_handler(app_, states, runner);
    std::vector<int> replies;
    // The DELETE method is refused by the protocol itself, which gives a clear status without
    // either fake server.
    handler({"DELETE", "zuvo-media://localhost/academy/lessons/7", {}, {}},
            [&](shell::SchemeResponse r) { replies.push_back(r.status); });
    EXPECT_EQ(runner.spawned, 1);
    // Comparing the whole list checks the number of replies as well as the status. A task that ran
    // answers 405; a dropped one answers 500, so a request is not left waiting.
    EXPECT_EQ(replies, std::vector<int>{runs ? 405 : 500}) << (runs ? "ran" : "dropped");
  }
}

TEST(AcademyVideoSourceTest, NamesTheLessonsSchemeUrl) {
  test::TempDir config;
  // No fake service is running here, because the URL is put together from the arguments alone.
  shell::AppHandle app{config.path(), "http://127.0.0.1:9", {}};
  shell::ManagedStates states;
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{app, states, platform};
  test::PageCalls page(env);
  // Ids from 1 to 10,000,000 are accepted. A locale that is absent, null or not recognised, such
  // as the upper-case "EN", falls back to zh-Hans. A success is seen as a quoted JSON string and
  // an error as its bare code.
  const struct {
    Json args;
    const char* seen;
  } cases[] = {
      {{{"lessonId", 7}, {"preview", false}}, R"("zuvo-media://localhost/academy/lessons/7?locale=zh-Hans&preview=0")"},
      {{{"lessonId", 7}, {"locale", "ko"}, {"preview", true}},
       R"("zuvo-media://localhost/academy/lessons/7?locale=ko&preview=1")"},
      {{{"lessonId", 7}, {"locale", "EN"}, {"preview", true}},
       R"("zuvo-media://localhost/academy/lessons/7?locale=zh-Hans&preview=1")"},
      {{{"lessonId", 10'000'000}, {"locale", nullptr}, {"preview", false}},
       R"("zuvo-media://localhost/academy/lessons/10000000?locale=zh-Hans&preview=0")"},
      {{{"lessonId", 0}, {"preview", false}}, "INVALID_ACADEMY_ID"},
      {{{"lessonId", 10'000'001}, {"preview", false}}, "INVALID_ACADEMY_ID"},
      {{{"lessonId", -7}, {"preview", false}}, "INVALID_ACADEMY_ID"},
  };
  for (const auto& c : cases) EXPECT_EQ(test::seen_by_page(page.answer("get_academy_video_source", c.args)), c.seen);
  // Argument errors come from the dispatcher, before the command runs.
  EXPECT_NE(test::seen_by_page(page.answer("get_academy_video_source", {{"lessonId", 7}})), "");
  // The text "7" must not be converted into the number 7, so the test rules out the exact URL that
  // such a conversion would give.
  EXPECT_NE(test::seen_by_page(page.answer("get_academy_video_source", {{"lessonId", "7"}, {"preview", false}})),
            R"("zuvo-media://localhost/academy/lessons/7?locale=zh-Hans&preview=0")");
}

}  // namespace
}  // namespace zuvo::academy
