// Loading a ticket's screenshot or a message's image against a TLS fake
// service that is both the API origin and, through a test-only host mapping,
// the maker's asset host: where the address comes from, the token only on
// the API origin, the one-message lookup, and the download's statuses, size
// and kind.
#include "feedback/feedback_images.h"

#include "feedback/feedback_uploads.h"
#include "feedback_test_support.h"
#include "platform/base64.h"
#include "shell/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo::feedback {
namespace {

using namespace test_support;

// The routes spell out ticket 9, the id load() uses by default, so the two must change together.
// kImage is the path on both hosts.
constexpr const char* kTicket = "/v1/feedback/9";
constexpr const char* kThread = "/v1/feedback/9/messages";
constexpr const char* kImage = "/shots/a.png";

// Expected answer of a successful load. It is compared as text with what the page sees, so key
// order and spacing count as well as the values.
std::string image_reply(const std::string& bytes) {
  return Json{{"dataUrl", "data:image/png;base64," + platform::base64_encode(
                                                         {reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                          bytes.size()})},
              {"expired", false}}
      .dump();
}
// A gone picture is a normal answer, not an error code: the page gets a null dataUrl and the flag
// set.
const std::string kExpired = R"({"dataUrl":null,"expired":true})";

class FeedbackImagesTest : public ::testing::Test {
 protected:
  FeedbackImagesTest() : fake_(test::FakeService::Tls) {
    app_.connect_to.push_back(std::string(config::kMakerAssetHost) + ":443:127.0.0.1:" + std::to_string(fake_.port()));
  }

  std::string on_api(std::string_view path = kImage) const { return fake_.origin() + std::string(path); }
  // No port here: https implies 443, which is the port the mapping in the constructor matches.
  // Adding another port would bypass the fake.
  static std::string on_assets(std::string_view path = kImage) {
    return "https://" + std::string(config::kMakerAssetHost) + std::string(path);
  }

  // Takes any JSON, so a test can pass something that is not a list, and lets the key vary because
  // the loader reads two spellings.
  void serve_ticket(const Json& screenshots, const char* key = "screenshotUrls") {
    fake_.on("GET", kTicket, test::ok_reply(Json{{"id", 9}, {key, screenshots}}.dump()));
  }
  void serve_message(const Json& items) { fake_.on("GET", kThread, test::ok_reply(Json{{"items", items}}.dump())); }
  // Without a message id the picture comes from the ticket's screenshots, with one from that
  // message's images. The cast to uint8_t wraps, so an index of 256 would arrive as 0; such values
  // have to go through PageCalls instead.
  std::string load(std::optional<std::int64_t> message_id, int index, std::int64_t feedback_id = 9) {
    return seen_by_page(load_feedback_image_state(app_, session_.state, feedback_id, message_id,
                                                  static_cast<std::uint8_t>(index), "ko"));
  }
  std::vector<test::RecordedRequest> images() const { return fake_.requests("GET", kImage); }

  test::TempDir config_;
  test::FakeService fake_;
  // Members are built in declaration order, and app_ takes the path, origin and CA file from
  // config_ and fake_, so it must stay below both.
  shell::AppHandle app_{config_.path(), fake_.origin(), fake_.ca_file()};
  test::MemorySession session_{kToken};
};

// Both addresses end at the same fake and the same path. Index 0 uses the API origin and index 1
// the asset host, so the recorded headers alone show the difference.
TEST_F(FeedbackImagesTest, TheTokenGoesOnlyToTheApiOrigin) {
  const std::string bytes = png(300);
  fake_.on("GET", kImage, FakeReply::text(200, bytes, "image/png"));
  serve_ticket(Json::array({on_api(), on_assets()}));
  EXPECT_EQ(load(std::nullopt, 0), image_reply(bytes));
  EXPECT_EQ(load(std::nullopt, 1), image_reply(bytes));
  const auto ticket = fake_.requests("GET", kTicket);
  // Two loads make two ticket requests: the address is looked up anew each time.
  ASSERT_EQ(ticket.size(), 2u);
  EXPECT_EQ(ticket[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(ticket[0].header("x-custom-lang"), "ko");
  const auto seen = images();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("authorization"), "Bearer " + kToken);
  EXPECT_FALSE(seen[1].header("authorization").has_value()) << "the asset host never gets the token";
  // The mapping changes only where the connection goes; the Host header still names the asset
  // host, which proves that the second load really used that address.
  EXPECT_EQ(seen[1].header("host"), std::string(config::kMakerAssetHost));
  EXPECT_FALSE(seen[1].header("x-custom-lang").has_value()) << "a plain GET";
}

TEST_F(FeedbackImagesTest, TicketScreenshotsAreFoundByIndex) {
  const std::string bytes = png(64);
  fake_.on("GET", kImage, FakeReply::text(200, bytes));
  const std::string url = on_assets();
  struct Case {
    const char* what;
    Json screenshots;
    const char* key;
    int index;
    std::string seen;
  };
  // Entries that are not text keep their place: in [1,2,3,4,url] index 4 is the address. A bare
  // address is not taken as a list of one. Index 5 is refused although six entries exist, as a
  // ticket's indexes run from 0 to 4.
  const Case cases[] = {
      {"the fifth", Json::array({1, 2, 3, 4, url}), "screenshotUrls", 4, image_reply(bytes)},
      {"the other key", Json::array({url}), "screenshot_urls", 0, image_reply(bytes)},
      {"past the end", Json::array({url, url}), "screenshotUrls", 2, "FEEDBACK_IMAGE_NOT_FOUND"},
      {"not a text", Json::array({7}), "screenshotUrls", 0, "FEEDBACK_IMAGE_NOT_FOUND"},
      {"not a list", url, "screenshotUrls", 0, "FEEDBACK_IMAGE_NOT_FOUND"},
      {"index 5", Json::array({url, url, url, url, url, url}), "screenshotUrls", 5, "INVALID_FEEDBACK_IMAGE_INDEX"},
      {"http", Json::array({"http://127.0.0.1/a.png"}), "screenshotUrls", 0, "FEEDBACK_IMAGE_URL_REJECTED"},
      {"foreign host", Json::array({"https://evil.example/a.png"}), "screenshotUrls", 0,
       "FEEDBACK_IMAGE_URL_REJECTED"},
      {"user information", Json::array({"https://u@" + std::string(config::kMakerAssetHost) + "/a.png"}),
       "screenshotUrls", 0, "FEEDBACK_IMAGE_URL_REJECTED"},
  };
  for (const Case& c : cases) {
    serve_ticket(c.screenshots, c.key);
    EXPECT_EQ(load(std::nullopt, c.index), c.seen) << c.what;
  }
  // Only the first two cases get as far as the download.
  EXPECT_EQ(images().size(), 2u);

  const std::size_t before = fake_.requests().size();
  EXPECT_EQ(load(std::nullopt, 9), "INVALID_FEEDBACK_IMAGE_INDEX");
  EXPECT_EQ(load(std::nullopt, 0, 0), "INVALID_FEEDBACK_ID");
  EXPECT_EQ(fake_.requests().size(), before) << "checked before any request";
  // The answer to a request for ticket 9 names ticket 8, so it is refused as a whole instead of
  // being searched for screenshots.
  fake_.on("GET", kTicket, test::ok_reply(R"({"id":8})"));
  EXPECT_EQ(load(std::nullopt, 0), "FEEDBACK_INVALID_RESPONSE");
}

TEST_F(FeedbackImagesTest, AMessageImageIsLookedUpAsTheOneMessageAfterTheIdBelow) {
  const std::string bytes = png(80);
  fake_.on("GET", kImage, FakeReply::text(200, bytes));
  // With no screenshots on the ticket, a picture found below can only come from the message.
  serve_ticket(Json::array());
  Json images = Json::array();
  // Indexes 0 to 6 are numbers, 7 is the asset host and 8 the API origin. A message thus allows an
  // index that a ticket refuses.
  for (int i = 0; i < 8; ++i) images.push_back(i == 7 ? Json(on_assets()) : Json(7));
  images.push_back(on_api());
  serve_message(Json::array({Json{{"id", "1"}, {"image_urls", images}}}));
  EXPECT_EQ(load(1, 8), image_reply(bytes));
  // The cursor is the message id less one: message 1 is asked for as lastId=0 with a page of one.
  // The list command refuses a cursor of 0, so this lookup cannot share that check.
  EXPECT_EQ(fake_.requests("GET", kThread).back().target, std::string(kThread) + "?lastId=0&limit=1");
  EXPECT_EQ(load(1, 7), image_reply(bytes));
  EXPECT_EQ(fake_.requests("GET", kThread).back().header("authorization"), "Bearer " + kToken);

  struct Case {
    const char* what;
    std::int64_t message;
    FakeReply reply;
    std::string seen;
  };
  std::vector<Case> cases;
  // Message 5 is asked for as the first one after 4. If it is gone the service returns 6, so the
  // id must be compared before its images are used.
  cases.push_back({"deleted: the page starts later", 5, test::ok_reply(R"({"items":[{"id":6,"imageUrls":[]}]})"),
                   "FEEDBACK_IMAGE_NOT_FOUND"});
  cases.push_back({"no items", 5, test::ok_reply(R"({"items":[]})"), "FEEDBACK_IMAGE_NOT_FOUND"});
  cases.push_back({"items not a list", 5, test::ok_reply(R"({"items":{}})"), "FEEDBACK_IMAGE_NOT_FOUND"});
  cases.push_back({"index past the list", 5, test::ok_reply(R"({"items":[{"id":5,"imageUrls":["x"]}]})"),
                   "FEEDBACK_IMAGE_NOT_FOUND"});
  // Three failures stay apart: an error in the envelope, a success envelope without data, and an
  // HTTP failure, whose text carries the status for the user.
  cases.push_back({"envelope error", 5, FakeReply::json(200, R"({"error":4})"), "FEEDBACK_IMAGE_MESSAGE_FAILED"});
  cases.push_back({"no data", 5, FakeReply::json(200, R"({"error":0})"), "FEEDBACK_INVALID_RESPONSE"});
  cases.push_back({"unavailable", 5, FakeReply::json(502, "{}"), "反馈图片索引暂不可用（502）"});
  for (auto& c : cases) {
    fake_.on("GET", kThread, std::move(c.reply));
    EXPECT_EQ(load(c.message, 3), c.seen) << c.what;
  }
  const std::size_t lookups = fake_.requests("GET", kThread).size();
  EXPECT_EQ(load(0, 0), "INVALID_FEEDBACK_ID");
  EXPECT_EQ(fake_.requests("GET", kThread).size(), lookups);

  // The first 401 ends the stored session, so the second load finds none and reports
  // AUTH_REQUIRED.
  fake_.on("GET", kThread, FakeReply::json(401, R"({"error":401})"));
  EXPECT_EQ(load(5, 0), "AUTH_EXPIRED");
  EXPECT_EQ(load(5, 0), "AUTH_REQUIRED");
}

TEST_F(FeedbackImagesTest, StatusSizeAndKindDecideTheAnswer) {
  serve_ticket(Json::array({on_assets()}));
  struct Row {
    const char* what;
    FakeReply reply;
    std::string seen;
  };
  // The size limit is inclusive: this body passes, and one byte more fails.
  const std::string largest = png(kFeedbackImageMaxBytes);
  std::vector<Row> rows;
  rows.push_back({"403", FakeReply::text(403, ""), kExpired});
  rows.push_back({"404", FakeReply::text(404, "gone"), kExpired});
  rows.push_back({"410", FakeReply::text(410, ""), kExpired});
  // A 401 here comes from the picture's host, not the API, so it must not sign the user out; the
  // loop checks the session after every row.
  rows.push_back({"401 from the image host", FakeReply::text(401, ""), "FEEDBACK_IMAGE_LOAD_FAILED"});
  rows.push_back({"500", FakeReply::text(500, png(10)), "FEEDBACK_IMAGE_LOAD_FAILED"});
  rows.push_back({"redirect", FakeReply::redirect(kImage), "FEEDBACK_IMAGE_LOAD_FAILED"});
  rows.push_back({"empty", FakeReply::text(200, ""), "FEEDBACK_IMAGE_INVALID_SIZE"});
  // The reply claims image/png, yet the bytes start as a GIF: the content decides the kind, not
  // the header.
  rows.push_back({"GIF", FakeReply::text(200, "GIF89a" + std::string(30, 'g'), "image/png"),
                  "FEEDBACK_IMAGE_INVALID_TYPE"});
  rows.push_back({"exactly 5 MiB", FakeReply::text(200, largest), image_reply(largest)});
  // An announced length over the limit fails the load at once. The chunked row below announces
  // none, so the excess shows only while reading and gives the size error instead.
  rows.push_back({"5 MiB and a byte announced", FakeReply::text(200, png(kFeedbackImageMaxBytes + 1)),
                  "FEEDBACK_IMAGE_LOAD_FAILED"});
  rows.push_back({"1 TiB announced, never sent", FakeReply::endless(true), "FEEDBACK_IMAGE_LOAD_FAILED"});
  rows.push_back({"5 MiB and a byte, chunked", FakeReply::text(200, png(kFeedbackImageMaxBytes + 1)).chunked(),
                  "FEEDBACK_IMAGE_INVALID_SIZE"});
  rows.push_back({"broken transfer", FakeReply::truncated(png(100)), "FEEDBACK_IMAGE_LOAD_FAILED"});
  rows.push_back({"no answer", FakeReply::dropped(), "FEEDBACK_IMAGE_NETWORK_ERROR"});
  for (auto& row : rows) {
    fake_.on("GET", kImage, std::move(row.reply));
    EXPECT_EQ(load(std::nullopt, 0), row.seen) << row.what;
    EXPECT_TRUE(account::stored_session_snapshot(session_.state).ok()) << "the session stays: " << row.what;
  }
  // One request per row also shows that the redirect, which points back to the same path, is not
  // followed.
  EXPECT_EQ(images().size(), rows.size()) << "the download is never repeated";
}

TEST_F(FeedbackImagesTest, ThePageReachesTheLoaderByName) {
  shell::ManagedStates states;
  states.manage<account::AuthState>(account::AuthState::Options{session_.store, {}, {}});
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{app_, states, platform};
  test::PageCalls calls(env);
  EXPECT_EQ(seen_by_page(calls.answer("load_feedback_image", {{"feedbackId", 9}, {"index", 9}})),
            "INVALID_FEEDBACK_IMAGE_INDEX");
  // 256 does not fit the index's type and fails while the arguments are read. Were it wrapped, it
  // would ask for picture 0. Index 9 above fits and reaches the command's own check, even without
  // a message id.
  EXPECT_FALSE(calls.answer("load_feedback_image", {{"feedbackId", 9}, {"index", 256}}).ok);
  EXPECT_FALSE(calls.answer("load_feedback_image", {{"index", 0}}).ok);
}

}  // namespace
}  // namespace zuvo::feedback
