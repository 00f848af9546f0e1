// The request pipeline through real libcurl against the loopback fake service.
#include "platform/worker_pool.h"
#include "service/client_identity.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"
#include "support/fake_service.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <future>

namespace zuvo::service {
namespace {

using namespace std::chrono_literals;
using test::FakeReply;
using test::FakeService;

constexpr std::string_view kNetworkCode = "THINGS_NETWORK_ERROR";
constexpr std::string_view kLabel = "六爻档案";

// A port on 127.0.0.1 that refuses connections: bound, never listening.
class RefusingPort {
 public:
  RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), size);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &size);
    port_ = ntohs(addr.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_;
  int port_ = 0;
};

class PipelineTest : public ::testing::Test {
 protected:
  shell::AppHandle app_for(const std::string& origin, std::string ca_file = {}) const {
    return shell::AppHandle{config_.path(), origin, std::move(ca_file)};
  }

  ApiClient client(const shell::AppHandle& app, std::chrono::milliseconds timeout = 5s) {
    auto c = api_client_with_timeout(app, timeout);
    EXPECT_TRUE(c.ok()) << (c.ok() ? "" : c.error());
    return *c;
  }

  // One GET through the whole send step, waiting for the final outcome.
  Result<HttpResponse> get(const shell::AppHandle& app, std::string_view path, std::size_t cap = kDefaultBodyCap,
                           std::chrono::milliseconds timeout = 5s) {
    ApiRequest request(app, HttpMethod::Get, path);
    desktop_request(request, app, ids_);
    request.body_cap(cap);
    return send_idempotent_get(client(app, timeout), std::move(request), std::string(kNetworkCode)).wait();
  }

  // One request sent once: for reading tests, where the retry is not the subject.
  Result<HttpResponse> get_once(std::string_view path) {
    ApiRequest request(app_, HttpMethod::Get, path);
    return send_once(client(app_), request, kNetworkCode);
  }

  test::TempDir config_;
  InstallationIdStore ids_;
  FakeService fake_;
  shell::AppHandle app_ = app_for(fake_.origin());
};

// ---- retry ----

TEST_F(PipelineTest, ListedStatusesAreSentOnceMoreAboutOneSecondLater) {
  const int listed[] = {408, 413, 429, 500, 502, 503, 504, 520, 521, 522, 524};
  for (int status : listed) {
    fake_.on_sequence("GET", "/v1/retry/" + std::to_string(status),
                      {FakeReply::json(status, R"({"error":1,"message":"busy"})"),
                       FakeReply::json(200, R"({"error":0,"data":"second"})")});
  }
  // All at once, so the table costs one pause rather than eleven.
  std::vector<std::future<Result<HttpResponse>>> outcomes;
  for (int status : listed) {
    outcomes.push_back(
        std::async(std::launch::async, [this, status] { return get(app_, "/v1/retry/" + std::to_string(status)); }));
  }
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    const std::string path = "/v1/retry/" + std::to_string(listed[i]);
    auto outcome = outcomes[i].get();
    ASSERT_TRUE(outcome.ok()) << path;
    EXPECT_EQ(outcome->status, 200) << path;
    auto seen = fake_.requests("GET", path);
    ASSERT_EQ(seen.size(), 2u) << path;
    EXPECT_GE(seen[1].received - seen[0].received, 900ms) << path;
    EXPECT_EQ(seen[0].headers, seen[1].headers) << "the copy is sent unchanged: " << path;
  }
}

TEST_F(PipelineTest, TheSecondAnswerIsFinalWhateverItIs) {
  fake_.on("GET", "/v1/busy", FakeReply::json(503, "{}"));
  auto outcome = get(app_, "/v1/busy");
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome->status, 503);
  EXPECT_EQ(fake_.requests("GET", "/v1/busy").size(), 2u);

  fake_.on_sequence("GET", "/v1/flaky", {FakeReply::dropped(), FakeReply::dropped(), FakeReply::json(200, "{}")});
  auto dropped = get(app_, "/v1/flaky");
  ASSERT_FALSE(dropped.ok());
  EXPECT_EQ(dropped.error(), kNetworkCode);
  EXPECT_EQ(fake_.requests("GET", "/v1/flaky").size(), 2u);
}

TEST_F(PipelineTest, ATransportFailureIsRetriedAndTheSecondAnswerUsed) {
  fake_.on_sequence("GET", "/v1/drop-once", {FakeReply::dropped(), FakeReply::json(200, R"({"error":0})")});
  auto outcome = get(app_, "/v1/drop-once");
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome->status, 200);
  auto seen = fake_.requests("GET", "/v1/drop-once");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_GE(seen[1].received - seen[0].received, 900ms);
}

TEST_F(PipelineTest, ARefusedConnectionTwiceGivesTheNetworkCode) {
  RefusingPort refusing;
  auto outcome = get(app_for(refusing.origin()), "/v1/anything");
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), kNetworkCode);
}

TEST_F(PipelineTest, OtherStatusesAreFinalAtOnce) {
  const int final_statuses[] = {200, 201, 204, 301, 302, 304, 400, 401, 403, 404, 409, 410, 422, 501, 505, 523, 599};
  for (int status : final_statuses) {
    fake_.on("GET", "/v1/final/" + std::to_string(status), FakeReply::json(status, "{}"));
  }
  for (int status : final_statuses) {
    const std::string path = "/v1/final/" + std::to_string(status);
    auto outcome = get(app_, path);
    ASSERT_TRUE(outcome.ok()) << path;
    EXPECT_EQ(outcome->status, status);
    EXPECT_EQ(fake_.requests("GET", path).size(), 1u) << path;
  }
}

TEST_F(PipelineTest, OtherMethodsAreSentExactlyOnce) {
  const HttpMethod methods[] = {HttpMethod::Post, HttpMethod::Put, HttpMethod::Patch, HttpMethod::Delete};
  for (HttpMethod method : methods) {
    const std::string name(method_name(method));
    fake_.on(name, "/v1/write", FakeReply::json(503, "{}"));
    fake_.on(name, "/v1/write-drop", FakeReply::dropped());

    ApiRequest request(app_, method, "/v1/write");
    desktop_request(request, app_, ids_);
    request.json_body(Json{{"name", "值"}});
    // The GET entry point sends other methods once too.
    auto answered = send_idempotent_get(client(app_), request, std::string(kNetworkCode)).wait();
    ASSERT_TRUE(answered.ok()) << name;
    EXPECT_EQ(answered->status, 503) << name;
    auto seen = fake_.requests(name, "/v1/write");
    ASSERT_EQ(seen.size(), 1u) << name;
    EXPECT_EQ(seen[0].body, R"({"name":"值"})") << name;
    EXPECT_EQ(seen[0].header("content-type"), "application/json") << name;

    ApiRequest lost(app_, method, "/v1/write-drop");
    auto failed = send_once(client(app_), lost, kNetworkCode);
    ASSERT_FALSE(failed.ok()) << name;
    EXPECT_EQ(failed.error(), kNetworkCode);
    EXPECT_EQ(fake_.requests(name, "/v1/write-drop").size(), 1u) << name;
  }
}

TEST_F(PipelineTest, ThePauseHoldsNoWorker) {
  // One worker at most: if the pause slept on it, the task queued behind it
  // could only run after the second attempt.
  platform::WorkerPool pool(1, 1);
  fake_.on_sequence("GET", "/v1/slow-retry", {FakeReply::json(503, "{}"), FakeReply::json(200, "{}")});
  auto c = client(app_);
  c.schedule_on(pool);

  std::promise<std::size_t> seen_by_next_task;
  std::promise<Result<HttpResponse>> final_outcome;
  pool.spawn([&] {
    ApiRequest request(app_, HttpMethod::Get, "/v1/slow-retry");
    send_idempotent_get(c, std::move(request), std::string(kNetworkCode)).on_result([&](Result<HttpResponse> r) {
      final_outcome.set_value(std::move(r));
    });
    pool.spawn([&] { seen_by_next_task.set_value(fake_.requests("GET", "/v1/slow-retry").size()); });
  });
  EXPECT_EQ(seen_by_next_task.get_future().get(), 1u);
  auto outcome = final_outcome.get_future().get();
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome->status, 200);
}

// ---- headers, query, path, token ----

TEST_F(PipelineTest, CommonHeadersGoInTheirOrderBeforeTheCallHeaders) {
  test::RawHeadCapture capture;
  const auto app = app_for(capture.origin());
  ApiRequest request(app, HttpMethod::Get, "/v1/order");
  desktop_request(request, app, ids_);
  request.bearer("token-aaaaaaaaaaaaaaaaaaaaaaaa").language("en");
  ASSERT_TRUE(send_once(client(app), request, kNetworkCode).ok());

  std::vector<std::string> ours;
  for (const auto& name : capture.header_names(5s)) {
    if (name.rfind("x-", 0) == 0 || name == "user-agent" || name == "authorization") ours.push_back(name);
  }
  const std::vector<std::string> expected = {
      "x-distribution-channel", "x-platform",   "x-app-version", "x-device-architecture",
      "x-device-model",         "x-os-family",  "user-agent",    "x-client-installation-id",
      "authorization",          "x-custom-lang"};
  EXPECT_EQ(ours, expected);
}

TEST_F(PipelineTest, HeaderValuesArriveAsBuilt) {
  fake_.on("GET", "/v1/values", FakeReply::json(200, "{}"));
  ApiRequest request(app_, HttpMethod::Get, "/v1/values");
  desktop_request(request, app_, ids_);
  request.bearer("abc.def-ghi_jkl~mno+pqr/stu=").language(normalized_locale(std::string("zh-Hant")));
  ASSERT_TRUE(send_once(client(app_), request, kNetworkCode).ok());

  auto seen = fake_.requests("GET", "/v1/values");
  ASSERT_EQ(seen.size(), 1u);
  const auto& r = seen[0];
  EXPECT_EQ(r.header("x-distribution-channel"), "direct-international");
  EXPECT_EQ(r.header("x-platform"), "macos");
  EXPECT_EQ(r.header("x-app-version"), "1.0.2");
  EXPECT_EQ(r.header("x-device-architecture"), "x86_64");
  EXPECT_EQ(r.header("x-device-model"), "Mac");
  EXPECT_EQ(r.header("x-os-family"), "macos");
  EXPECT_EQ(r.header("user-agent"), "TevrandoDesktop/1.0.2");
  EXPECT_EQ(r.header("x-client-installation-id"), ids_.resolve(config_.path()).value());
  EXPECT_EQ(r.header("authorization"), "Bearer abc.def-ghi_jkl~mno+pqr/stu=");
  EXPECT_EQ(r.header("x-custom-lang"), "zh-Hant");
}

TEST_F(PipelineTest, RefusedPartsStopTheRequestBeforeAnythingIsSent) {
  struct Case {
    const char* what;
    std::function<void(ApiRequest&)> build;
  };
  const Case cases[] = {
      {"CR LF in a value", [](ApiRequest& r) { r.header("x-custom-lang", "en\r\nx-evil: 1"); }},
      {"LF in a token", [](ApiRequest& r) { r.bearer("abc\ndef"); }},
      {"NUL in a value", [](ApiRequest& r) { r.header("x-thing", std::string_view("a\0b", 3)); }},
      {"tab in a value", [](ApiRequest& r) { r.header("x-thing", "a\tb"); }},
      {"DEL in a value", [](ApiRequest& r) { r.header("x-thing", "a\x7f"); }},
      {"space in a name", [](ApiRequest& r) { r.header("x thing", "a"); }},
      {"colon in a name", [](ApiRequest& r) { r.header("x-thing:", "a"); }},
  };
  fake_.on("GET", "/v1/refused", FakeReply::json(200, "{}"));
  for (const Case& c : cases) {
    ApiRequest request(app_, HttpMethod::Get, "/v1/refused");
    desktop_request(request, app_, ids_);
    c.build(request);
    EXPECT_FALSE(request.build_error().empty()) << c.what;
    EXPECT_EQ(request.build_error().find("evil"), std::string::npos) << "no value in the text: " << c.what;
    auto outcome = send_idempotent_get(client(app_), std::move(request), std::string(kNetworkCode)).wait();
    ASSERT_FALSE(outcome.ok()) << c.what;
    EXPECT_EQ(outcome.error(), kNetworkCode) << c.what;
  }
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(PipelineTest, AFormArrivesWithItsPartsInOrderAndItsOwnLength) {
  fake_.on("POST", "/v1/form", FakeReply::json(200, "{}"));
  const auto photo = std::make_shared<const std::string>(std::string("\x89PNG\r\n\x1a\n\0\xff", 10));
  ApiRequest request(app_, HttpMethod::Post, "/v1/form");
  desktop_request(request, app_, ids_);
  request.form({{"image", photo, "photo.png", "image/png"},
                {"language", std::make_shared<const std::string>("zh-hant"), {}, {}},
                {"empty", nullptr, {}, {}}});
  ASSERT_TRUE(request.build_error().empty()) << request.build_error();
  // Sent twice from one request: the shared bytes are read again from the start.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(send_once(client(app_), request, kNetworkCode).ok());
  auto seen = fake_.requests("POST", "/v1/form");
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& r : seen) {
    ASSERT_EQ(r.form.size(), 3u);
    EXPECT_EQ(r.form[0].name, "image");
    EXPECT_EQ(r.form[0].file_name, "photo.png");
    EXPECT_EQ(r.form[0].content_type, "image/png");
    EXPECT_EQ(r.form[0].content, *photo);
    EXPECT_EQ(r.form[1].name, "language");
    EXPECT_EQ(r.form[1].content, "zh-hant");
    EXPECT_TRUE(r.form[1].file_name.empty());
    EXPECT_EQ(r.form[2].name, "empty");
    EXPECT_EQ(r.form[2].content, "");
    EXPECT_EQ(r.header("content-type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_TRUE(r.header("content-length").has_value());
    EXPECT_EQ(r.header("x-platform"), "macos");
  }
}

TEST_F(PipelineTest, AFormThatCouldBreakItsPartHeadersIsNeverSent) {
  auto text = std::make_shared<const std::string>("x");
  struct Case {
    const char* what;
    std::function<void(ApiRequest&)> build;
  };
  const Case cases[] = {
      {"CR LF in a name", [&](ApiRequest& r) { r.form({{"a\r\nb", text, {}, {}}}); }},
      {"quote in a file name", [&](ApiRequest& r) { r.form({{"image", text, "a\".png", "image/png"}}); }},
      {"no name", [&](ApiRequest& r) { r.form({{"", text, {}, {}}}); }},
      {"content type with a space", [&](ApiRequest& r) { r.form({{"image", text, "a.png", "image/png; x=1"}}); }},
      {"content type without a subtype", [&](ApiRequest& r) { r.form({{"image", text, "a.png", "image/"}}); }},
      {"a body and a form", [&](ApiRequest& r) { r.json_body(Json::object()).form({{"a", text, {}, {}}}); }},
      {"a form and a body", [&](ApiRequest& r) { r.form({{"a", text, {}, {}}}).body("x", "text/plain"); }},
  };
  fake_.on("POST", "/v1/form", FakeReply::json(200, "{}"));
  for (const Case& c : cases) {
    ApiRequest request(app_, HttpMethod::Post, "/v1/form");
    c.build(request);
    EXPECT_FALSE(request.build_error().empty()) << c.what;
    auto outcome = send_once(client(app_), request, kNetworkCode);
    ASSERT_FALSE(outcome.ok()) << c.what;
    EXPECT_EQ(outcome.error(), kNetworkCode) << c.what;
  }
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(PipelineTest, QueryValuesAndPathSegmentsAreEncodedByOneHelper) {
  const std::string id = "a/../b?c#d e%";
  const std::string path = "/v1/items/" + path_segment(id).value();
  fake_.on("GET", "/v1/items/" + id, FakeReply::json(200, "{}"));
  ApiRequest request(app_, HttpMethod::Get, path);
  request.query("q", "春 & x=1#frag").query("emoji", "😀").query("plain", "AZaz09-._~");
  ASSERT_TRUE(send_once(client(app_), request, kNetworkCode).ok());

  auto seen = fake_.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/v1/items/" + id) << "one segment, decoded back whole by the server";
  const std::vector<std::pair<std::string, std::string>> expected_query = {
      {"emoji", "😀"}, {"plain", "AZaz09-._~"}, {"q", "春 & x=1#frag"}};
  EXPECT_EQ(seen[0].query, expected_query);

  EXPECT_EQ(path_segment(".."), "%2E%2E");
  EXPECT_EQ(path_segment("."), "%2E");
  EXPECT_EQ(path_segment(""), std::nullopt);
  EXPECT_EQ(percent_encoded("a b/c"), "a%20b%2Fc");
}

TEST_F(PipelineTest, TheTokenGoesOnlyToTheConfiguredOrigin) {
  // A full URL off the API origin (a download) refuses the token outright.
  fake_.on("GET", "/img.png", FakeReply::text(200, "png", "image/png"));
  auto download = ApiRequest::to_url(app_for("https://api.example.test"), HttpMethod::Get, fake_.origin() + "/img.png");
  download.bearer("token-aaaaaaaaaaaaaaaaaaaaaaaa");
  EXPECT_FALSE(download.build_error().empty());
  EXPECT_FALSE(send_once(client(app_), download, kNetworkCode).ok());
  EXPECT_TRUE(fake_.requests().empty());

  // Without the token the same download goes.
  auto plain = ApiRequest::to_url(app_for("https://api.example.test"), HttpMethod::Get, fake_.origin() + "/img.png");
  auto outcome = send_once(client(app_), plain, kNetworkCode);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome->body, "png");

  // Paths cannot smuggle another host in front of the API origin's.
  for (std::string_view path : {"@evil.test/x", "//evil.test/x", "/x?y=1", "/x#y", "/a b", "/\\evil"}) {
    ApiRequest request(app_, HttpMethod::Get, path);
    request.bearer("token-aaaaaaaaaaaaaaaaaaaaaaaa");
    if (request.build_error().empty()) {
      EXPECT_EQ(url_origin(request.url()), url_origin(app_.api_origin)) << path;
    }
  }
}

TEST_F(PipelineTest, AFullUrlOnTheApiOriginMayCarryTheToken) {
  fake_.on("GET", "/media/a.png", FakeReply::text(200, "png", "image/png"));
  auto own = ApiRequest::on_api_origin(app_, HttpMethod::Get, fake_.origin() + "/media/a.png?v=2");
  own.bearer("token-aaaaaaaaaaaaaaaaaaaaaaaa");
  ASSERT_TRUE(own.build_error().empty()) << own.build_error();
  ASSERT_TRUE(send_once(client(app_), own, kNetworkCode).ok());
  const auto seen = fake_.requests("GET", "/media/a.png");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/media/a.png?v=2");
  EXPECT_EQ(seen[0].header("authorization"), "Bearer token-aaaaaaaaaaaaaaaaaaaaaaaa");

  // Another origin, even on the same host, is refused before anything is sent.
  const std::string other_port = "http://127.0.0.1:" + std::to_string(fake_.port() == 1 ? 2 : 1) + "/a.png";
  for (const std::string& url : {other_port, std::string("https://evil.test/a.png"), std::string("/media/a.png")}) {
    auto elsewhere = ApiRequest::on_api_origin(app_, HttpMethod::Get, url);
    EXPECT_FALSE(elsewhere.build_error().empty()) << url;
  }
  EXPECT_EQ(fake_.requests().size(), 1u);
}

TEST_F(PipelineTest, OriginsCompareBySchemeHostAndPort) {
  EXPECT_EQ(url_origin("https://API.Example.test/v1/x"), "https://api.example.test:443");
  EXPECT_EQ(url_origin("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
  EXPECT_NE(url_origin("https://api.example.test:8443"), url_origin("https://api.example.test"));
  EXPECT_NE(url_origin("http://api.example.test"), url_origin("https://api.example.test"));
  EXPECT_EQ(url_origin("https://user:pw@api.example.test"), std::nullopt);
  EXPECT_EQ(url_origin("ftp://api.example.test"), std::nullopt);
  EXPECT_EQ(url_origin("api.example.test"), std::nullopt);
}

// ---- body cap ----

// A JSON text of exactly `size` bytes.
std::string json_of_size(std::size_t size) {
  const std::string head = R"({"error":0,"data":")", tail = R"("})";
  return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

TEST_F(PipelineTest, TheCapAcceptsNBytesAndStopsAtNPlusOneWithOrWithoutALength) {
  constexpr std::size_t kCap = 4096;
  struct Case {
    const char* what;
    FakeReply reply;
    bool accepted;
  };
  const Case cases[] = {
      {"N with length", FakeReply::json(200, json_of_size(kCap)), true},
      {"N chunked", FakeReply::json(200, json_of_size(kCap)).chunked(), true},
      {"N + 1 with length", FakeReply::json(200, json_of_size(kCap + 1)), false},
      {"N + 1 chunked", FakeReply::json(200, json_of_size(kCap + 1)).chunked(), false},
      {"endless chunked", FakeReply::endless(false), false},
      {"endless with a length", FakeReply::endless(true), false},
  };
  for (const Case& c : cases) {
    const std::string path = std::string("/v1/cap/") + std::to_string(&c - cases);
    fake_.on("GET", path, c.reply);
    auto outcome = get(app_, path, kCap);
    ASSERT_TRUE(outcome.ok()) << c.what;
    EXPECT_LE(outcome->body.size(), kCap + 1) << c.what;
    auto read = read_typed_reply(*outcome, ReplyRules{kLabel, kCap, "THINGS_FAILED", "THINGS_INVALID_RESPONSE"});
    if (c.accepted) {
      EXPECT_TRUE(read.ok()) << c.what << ": " << (read.ok() ? "" : read.error());
    } else {
      ASSERT_FALSE(read.ok()) << c.what;
      EXPECT_EQ(read.error(), "六爻档案返回内容异常") << c.what;
    }
  }
}

// ---- reply texts ----

struct ReplyCase {
  const char* what;
  int status;
  std::string body;
  enum Reading { Typed, Lenient, PassedThrough } reading;
  std::string expected;  // an error text, or "ok"
};

TEST_F(PipelineTest, ReplyTextsFollowTheMessageRules) {
  const std::string spaces240(240, ' ');
  std::string chinese240, chinese241;
  for (int i = 0; i < 240; ++i) chinese240 += "字";
  chinese241 = chinese240 + "字";
  const std::string unavailable = "六爻档案暂不可用（";
  const std::string unrecognised = "六爻档案返回了无法识别的结果";
  const ReplyCase cases[] = {
      // error statuses
      {"500 envelope keeps its spaces", 500, R"({"error":1,"message":"  忙碌中  "})", ReplyCase::Typed, "  忙碌中  "},
      {"500 envelope, lenient command", 500, R"({"error":1,"message":" busy "})", ReplyCase::Lenient, " busy "},
      {"error status message is not capped", 400, R"({"error":1,"message":")" + chinese241 + R"("})", ReplyCase::Typed,
       chinese241},
      {"502 HTML", 502, "<html><body>Bad gateway</body></html>", ReplyCase::Typed, unavailable + "502）"},
      {"503 message without error", 503, R"({"message":"down"})", ReplyCase::Typed, unavailable + "503）"},
      {"503 blank message", 503, R"({"error":1,"message":" \n "})", ReplyCase::Lenient, unavailable + "503）"},
      {"404 empty body", 404, "", ReplyCase::PassedThrough, unavailable + "404）"},
      {"401 on a public read", 401, R"({"error":401})", ReplyCase::Typed, unavailable + "401）"},
      {"error status with error as text", 500, R"({"error":"1","message":"x"})", ReplyCase::Typed,
       unavailable + "500）"},
      // undecodable success bodies
      {"200 empty", 200, "", ReplyCase::Typed, unrecognised},
      {"200 empty, lenient", 200, "", ReplyCase::Lenient, unrecognised},
      {"200 plain text", 200, "OK", ReplyCase::Lenient, unrecognised},
      {"200 HTML", 200, "<!doctype html><p>hi</p>", ReplyCase::Typed, unrecognised},
      {"invalid UTF-8", 200, "{\"error\":0,\"data\":\"\xff\xfe\"}", ReplyCase::Lenient, unrecognised},
      {"duplicate key", 200, R"({"error":0,"error":7,"data":{}})", ReplyCase::Typed, unrecognised},
      {"duplicate key, lenient", 200, R"({"error":0,"data":{"id":1,"id":2}})", ReplyCase::Lenient, unrecognised},
      {"too deep", 200, R"({"error":0,"data":)" + std::string(80, '[') + std::string(80, ']') + "}", ReplyCase::Lenient,
       unrecognised},
      {"number past a double", 200, R"({"error":0,"data":1e400})", ReplyCase::Typed, unrecognised},
      {"typed error as text", 200, R"({"error":"0","data":{}})", ReplyCase::Typed, unrecognised},
      {"typed error as float", 200, R"({"error":0.0,"data":{}})", ReplyCase::Typed, unrecognised},
      {"typed error null", 200, R"({"error":null,"data":{}})", ReplyCase::Typed, unrecognised},
      {"typed error missing", 200, R"({"data":{}})", ReplyCase::Typed, unrecognised},
      {"typed error past i64", 200, R"({"error":9223372036854775808,"data":{}})", ReplyCase::Typed, unrecognised},
      {"typed message a number", 200, R"({"error":7,"message":404})", ReplyCase::Typed, unrecognised},
      {"typed body an array", 200, R"([0,"x",{}])", ReplyCase::Typed, unrecognised},
      // typed rule
      {"typed message 240 characters", 200, R"({"error":7,"message":")" + chinese240 + R"("})", ReplyCase::Typed,
       chinese240},
      {"typed message 241 characters", 200, R"({"error":7,"message":")" + chinese241 + R"("})", ReplyCase::Typed,
       "THINGS_FAILED"},
      {"typed message measured before trimming", 200, R"({"error":7,"message":" )" + chinese240 + R"("})",
       ReplyCase::Typed, "THINGS_FAILED"},
      {"typed message of spaces", 200, R"({"error":7,"message":")" + spaces240 + R"("})", ReplyCase::Typed,
       "THINGS_FAILED"},
      {"typed message kept as received", 200, R"({"error":-3,"message":" 余额不足 "})", ReplyCase::Typed, " 余额不足 "},
      {"typed no message", 200, R"({"error":7})", ReplyCase::Typed, "THINGS_FAILED"},
      {"typed success without data", 200, R"({"error":0})", ReplyCase::Typed, "THINGS_INVALID_RESPONSE"},
      {"typed success with null data", 200, R"({"error":0,"data":null,"message":null})", ReplyCase::Typed,
       "THINGS_INVALID_RESPONSE"},
      {"typed success", 200, R"({"error":0,"data":{"id":1},"extra":[1]})", ReplyCase::Typed, "ok"},
      // lenient rule
      {"lenient error as text", 200, R"({"error":"0","data":[]})", ReplyCase::Lenient, "ok"},
      {"lenient error absent", 200, R"({"data":[]})", ReplyCase::Lenient, "ok"},
      {"lenient error non-numeric", 200, R"({"error":"oops","data":[]})", ReplyCase::Lenient, "ok"},
      {"lenient number message", 200, R"({"error":7,"message":404})", ReplyCase::Lenient, "404"},
      {"lenient message trimmed", 200, R"({"error":"7","message":"  限流  "})", ReplyCase::Lenient, "限流"},
      {"lenient 240 after trimming", 200, R"({"error":7,"message":"  )" + chinese240 + R"(  "})", ReplyCase::Lenient,
       chinese240},
      {"lenient 241", 200, R"({"error":7,"message":")" + chinese241 + R"("})", ReplyCase::Lenient, "THINGS_FAILED"},
      {"lenient blank", 200, R"({"error":7,"message":"   "})", ReplyCase::Lenient, "THINGS_FAILED"},
      // passed-through rule
      {"passed message unchanged", 200, R"({"error":7,"message":"  验证码错误  "})", ReplyCase::PassedThrough,
       "  验证码错误  "},
      {"passed long message", 200, R"({"error":7,"message":")" + chinese241 + R"("})", ReplyCase::PassedThrough,
       chinese241},
      {"passed empty message", 200, R"({"error":7,"message":""})", ReplyCase::PassedThrough, "THINGS_FAILED"},
      {"passed blank message", 200, R"({"error":7,"message":" \t "})", ReplyCase::PassedThrough, "THINGS_FAILED"},
      {"passed null message", 200, R"({"error":7,"message":null})", ReplyCase::PassedThrough, "THINGS_FAILED"},
      {"passed success", 200, R"({"error":0,"data":1})", ReplyCase::PassedThrough, "ok"},
  };
  for (const ReplyCase& c : cases) {
    const std::string path = "/v1/reply/" + std::to_string(&c - cases);
    fake_.on("GET", path, FakeReply::json(c.status, c.body));
    auto response = get_once(path);
    ASSERT_TRUE(response.ok()) << c.what;
    ReplyRules rules{kLabel, kDefaultBodyCap, "THINGS_FAILED", "THINGS_INVALID_RESPONSE"};
    rules.rule = c.reading == ReplyCase::PassedThrough ? MessageRule::PassedThrough : MessageRule::Typed;
    auto read =
        c.reading == ReplyCase::Lenient ? read_lenient_reply(*response, rules) : read_typed_reply(*response, rules);
    if (c.expected == "ok") {
      EXPECT_TRUE(read.ok()) << c.what << ": " << (read.ok() ? "" : read.error());
    } else {
      ASSERT_FALSE(read.ok()) << c.what;
      EXPECT_EQ(read.error(), c.expected) << c.what;
    }
  }
}

TEST_F(PipelineTest, RedirectsAreAnsweredNotFollowed) {
  for (int status : {301, 302, 303, 307, 308}) {
    const std::string path = "/v1/moved/" + std::to_string(status);
    fake_.on("GET", path, FakeReply::redirect(fake_.origin() + "/v1/target", status));
    auto outcome = get(app_, path);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome->status, status);
    auto read = read_typed_reply(*outcome, ReplyRules{kLabel, kDefaultBodyCap, "THINGS_FAILED", "X"});
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "六爻档案暂不可用（" + std::to_string(status) + "）");
  }
  EXPECT_TRUE(fake_.requests("GET", "/v1/target").empty());
}

TEST_F(PipelineTest, BrokenAndSlowBodiesEndInTheReadFailureWithinTheTimeOut) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string expected;
  };
  const Case cases[] = {
      {"truncated after the headers", FakeReply::truncated(R"({"error":0,"data":[1,2,3)"), "无法读取六爻档案结果"},
      {"trickling past the time-out", FakeReply::trickle(json_of_size(200), 50ms), "无法读取六爻档案结果"},
      {"no headers before the time-out", FakeReply::json(200, "{}").after(3s), std::string(kNetworkCode)},
  };
  for (const Case& c : cases) {
    const std::string path = "/v1/broken/" + std::to_string(&c - cases);
    fake_.on("GET", path, c.reply);
    auto outcome = get(app_, path, kDefaultBodyCap, 1s);
    const ReplyRules rules{kLabel, kDefaultBodyCap, "THINGS_FAILED", "THINGS_INVALID_RESPONSE"};
    auto read = outcome.ok() ? read_typed_reply(*outcome, rules) : Result<Json>(fail(outcome.error()));
    ASSERT_FALSE(read.ok()) << c.what;
    EXPECT_EQ(read.error(), c.expected) << c.what;
  }
}

// ---- TLS ----

TEST(PipelineTlsTest, TheTestAuthorityIsTrustedOnlyWhenGiven) {
  FakeService tls(FakeService::Tls);
  tls.on("GET", "/v1/secure", FakeReply::json(200, R"({"error":0,"data":{}})"));
  test::TempDir scratch;
  const std::string other_ca = (scratch.path() / "other-ca.pem").string();
  { std::ofstream(other_ca) << test::make_test_certificates().ca_pem; }
  struct Case {
    const char* what;
    std::string ca_file;
    bool reaches;
  };
  const Case cases[] = {
      {"system store only", "", false},
      {"another authority", other_ca, false},
      {"the test authority", tls.ca_file(), true},
  };
  for (const Case& c : cases) {
    shell::AppHandle app{scratch.path(), tls.origin(), c.ca_file};
    auto client = api_client_with_timeout(app, 5s);
    ASSERT_TRUE(client.ok()) << c.what;
    ApiRequest request(app, HttpMethod::Get, "/v1/secure");
    auto outcome = send_idempotent_get(*client, std::move(request), std::string(kNetworkCode)).wait();
    if (c.reaches) {
      ASSERT_TRUE(outcome.ok()) << c.what;
      EXPECT_EQ(outcome->status, 200);
    } else {
      ASSERT_FALSE(outcome.ok()) << c.what;
      EXPECT_EQ(outcome.error(), kNetworkCode);
    }
  }
  // Refused handshakes never reach the handler.
  EXPECT_EQ(tls.requests().size(), 1u);
}

TEST(PipelineClientTest, AnUnreadableAuthorityFileFailsTheClient) {
  shell::AppHandle app{"/nonexistent", "https://api.example.test", "/nonexistent/ca.pem"};
  auto client = api_client_with_timeout(app, 5s);
  ASSERT_FALSE(client.ok());
  EXPECT_EQ(client.error().rfind("无法初始化安全网络连接: ", 0), 0u);
}

}  // namespace
}  // namespace zuvo::service
