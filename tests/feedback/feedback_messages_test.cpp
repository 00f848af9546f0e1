// The thread commands against the loopback fake service: the mapper's rules,
// the page size and cursor fallbacks, the golden message body and the checks
// that end before the session is read.
#include "feedback/feedback_messages.h"

#include "feedback_test_support.h"
#include "shell/platform_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zuvo::feedback {
namespace {

using namespace test_support;
constexpr const char* kThread = "/v1/feedback/4/messages";

// A message with just the fields the mapper needs plus its text. The sender can be changed because
// a sent message is accepted back only from "user".
std::string message(int id, const std::string& sender = "user") {
  return R"({"id":)" + std::to_string(id) + R"(,"senderType":")" + sender +
         R"(","content":"好","createdAt":"2024-05-01T00:00:00.000Z"})";
}

// Ids run from 1 to count, so the last id on a page tells where it was cut.
std::string messages(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += (i > 1 ? "," : "") + message(i);
  return out;
}

class FeedbackMessagesTest : public ::testing::Test {
 protected:
  test::ServiceApp service_;
  test::MemorySession session_{kToken};
  FeedbackUploadState uploads_;

  std::string list(std::int64_t id, std::optional<std::int64_t> last_id, std::optional<std::uint8_t> limit) {
    return seen_by_page(list_feedback_messages_state(service_.app, session_.state, id, last_id, limit, {}));
  }
  // A null state means the fixture's signed-in session; the checks test passes a signed-out one.
  std::string send(std::int64_t id, FeedbackMessageInput input, account::AuthState* state = nullptr) {
    return seen_by_page(
        send_feedback_message_state(service_.app, state ? *state : session_.state, uploads_, id, std::move(input), {}));
  }
  std::size_t sent() const { return service_.fake.requests().size(); }
};

TEST(PublicFeedbackMessage, MapsMessagesAndDropsBrokenOnes) {
  struct Case {
    const char* item;
    const char* answer;  // empty: no message
  };
  // The first item shows the repairs: an id given as text, the snake_case keys, trimmed sender and
  // name, CRLF turned into LF, and twelve images counted as nine. The second shows the defaults:
  // no name gives null, no content gives an empty text, and images that are not a list count as 0.
  // The rest are dropped, since the sender is matched by case and the id and date are required.
  const Case cases[] = {
      {R"({"id":"3","sender_type":" admin ","sender_name":" 客服 ","content":"a\r\nb",
           "image_urls":[1,2,3,4,5,6,7,8,9,10,11,12],"created_at":"2024-05-01T00:00:00.000Z"})",
       R"({"id":3,"senderType":"admin","senderName":"客服","content":"a\nb","imageCount":9,"createdAt":"2024-05-01T00:00:00.000Z"})"},
      {R"({"id":1,"senderType":"user","imageUrls":"x","createdAt":"2024-05-01T00:00:00.000Z"})",
       R"({"id":1,"senderType":"user","senderName":null,"content":"","imageCount":0,"createdAt":"2024-05-01T00:00:00.000Z"})"},
      {R"({"id":1,"senderType":"User","createdAt":"2024-05-01T00:00:00.000Z"})", ""},
      {R"({"id":1,"senderType":"staff","createdAt":"2024-05-01T00:00:00.000Z"})", ""},
      {R"({"id":1,"senderType":"user"})", ""},
      {R"({"id":0,"senderType":"user","createdAt":"2024-05-01T00:00:00.000Z"})", ""},
      {R"("text")", ""},
  };
  for (const auto& c : cases) {
    const auto mapped = public_feedback_message(parse_json(c.item).value());
    EXPECT_EQ(mapped ? mapped->dump() : "", c.answer) << c.item;
  }
}

TEST_F(FeedbackMessagesTest, PagesFollowTheirSizeAndCursorFallbacks) {
  struct Case {
    std::optional<std::int64_t> last_id;
    std::optional<std::uint8_t> limit;
    std::string data;
    Query query;
    std::string tail;
    std::size_t items;
  };
  // First case: no limit means 30, so 40 messages are cut to 30 and the cursor is the last kept
  // id. Second: limit 0 becomes 1, and the unusable lastId of 0 is replaced by the kept message's
  // id, 1, while the given hasMore stands. Third: 51 becomes 50, and a pagination that is not an
  // object does not let the outer lastId of 5 in.
  const std::vector<Case> cases = {
      {{}, {}, "{\"items\":[" + messages(40) + "]}", {{"limit", "30"}}, R"("lastId":30,"hasMore":true)", 30},
      {7,
       0,
       "{\"items\":[" + messages(2) + R"(],"pagination":{"lastId":0,"hasMore":false}})",
       {{"limit", "1"}, {"lastId", "7"}},
       R"("lastId":1,"hasMore":false)",
       1},
      {{}, 51, R"({"items":[],"pagination":"x","lastId":5})", {{"limit", "50"}}, R"("lastId":null,"hasMore":false)", 0},
  };
  for (const auto& c : cases) {
    service_.fake.on("GET", kThread, test::ok_reply(c.data));
    const auto answer = parse_json(list(4, c.last_id, c.limit));
    ASSERT_TRUE(answer) << c.data;
    EXPECT_EQ((*answer)["items"].size(), c.items);
    // The items are only counted; what remains is compared as text, so the order of lastId and
    // hasMore matters too.
    Json tail = *answer;
    tail.erase("items");
    EXPECT_EQ(tail.dump(), "{" + c.tail + "}") << c.data;
    auto sorted = c.query;  // the fake records the parameters sorted; the order is in `target`
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(service_.fake.requests().back().query, sorted);
  }
  EXPECT_EQ(service_.fake.requests().back().target, std::string(kThread) + "?limit=50");
  // Both arguments are bad here, and the id is the one reported: it is checked before the cursor.
  EXPECT_EQ(list(0, 0, {}), "INVALID_FEEDBACK_ID");
  EXPECT_EQ(list(4, 0, {}), "INVALID_FEEDBACK_CURSOR");
  // A list without usable items is a broken answer here, whereas the image lookup reports such a
  // page as a picture not found.
  service_.fake.on("GET", kThread, test::ok_reply(R"({"items":null})"));
  EXPECT_EQ(list(4, {}, {}), "FEEDBACK_INVALID_RESPONSE");
}

TEST_F(FeedbackMessagesTest, SendingPostsTheGoldenBodyOnce) {
  service_.fake.on("POST", kThread, test::ok_reply(message(11)));
  EXPECT_EQ(parse_json(send(4, {" 再问\r\n一次 ", {}})).value()["id"], 11);
  // The text is trimmed at both ends and its CRLF becomes LF, but the inner line break stays. An
  // empty image list is still sent.
  EXPECT_EQ(service_.fake.requests().back().body, R"({"content":"再问\n一次","imageUrls":[]})");

  // The service must hand back the user's own message; one from "admin" cannot be what was just
  // sent.
  service_.fake.on("POST", kThread, test::ok_reply(message(12, "admin")));
  EXPECT_EQ(send(4, {"x", {}}), "FEEDBACK_INVALID_RESPONSE");
  service_.fake.on("POST", kThread, FakeReply::json(200, R"({"error":5,"message":"closed"})"));
  EXPECT_EQ(send(4, {"x", {}}), "closed");
  service_.fake.on("POST", kThread, FakeReply::dropped());
  EXPECT_EQ(send(4, {"x", {}}), "FEEDBACK_SEND_NETWORK_ERROR");
  // Four sends make four requests. A dropped connection is not retried, since the service may
  // already have stored the message.
  EXPECT_EQ(sent(), 4u);
}

TEST_F(FeedbackMessagesTest, ImagesAreSentByHandleAndKeptUntilAUserMessageComesBack) {
  // The handle is stored with the session's current revision, and the page passes the handle on,
  // never the address.
  const auto handle = store_feedback_upload(uploads_, "https://a.oss.tevrando.com/r.webp", session_.state.revision());
  ASSERT_TRUE(handle.ok());
  service_.fake.on("POST", kThread, test::ok_reply(message(12, "admin")));
  EXPECT_EQ(send(4, {std::nullopt, {handle.value()}}), "FEEDBACK_INVALID_RESPONSE");
  // The refused answer above left the handle usable, so the same send works again. This success
  // uses it up, and the third try ends without a request. Missing text goes out as null.
  service_.fake.on("POST", kThread, test::ok_reply(message(13)));
  EXPECT_EQ(parse_json(send(4, {std::nullopt, {handle.value()}})).value()["id"], 13);
  EXPECT_EQ(service_.fake.requests().back().body, R"({"content":null,"imageUrls":["https://a.oss.tevrando.com/r.webp"]})");
  EXPECT_EQ(send(4, {std::nullopt, {handle.value()}}), "FEEDBACK_UPLOAD_EXPIRED");
  EXPECT_EQ(sent(), 2u);
}

TEST_F(FeedbackMessagesTest, ChecksComeBeforeTheSession) {
  test::MemorySession signed_out{kToken, false};
  struct Case {
    std::int64_t id;
    FeedbackMessageInput input;
    account::AuthState* state;
    const char* error;
  };
  // With the signed-out state, any error but AUTH_REQUIRED proves that the check ran before the
  // session was read. Blank text is refused even with a handle beside it, while absent text is
  // fine if there is one. Handle 1 was never stored, so it counts as expired; 0 and a list of ten
  // are malformed.
  const std::vector<Case> cases = {
      {0, {"x", {}}, &signed_out.state, "INVALID_FEEDBACK_ID"},
      {4, {"  ", {1}}, &signed_out.state, "INVALID_FEEDBACK_TEXT"},
      {4, {std::string(5001, 'x'), {}}, &signed_out.state, "INVALID_FEEDBACK_TEXT"},
      {4, {std::nullopt, {}}, &signed_out.state, "INVALID_FEEDBACK_MESSAGE"},
      {4, {"x", {}}, &signed_out.state, "AUTH_REQUIRED"},
      {4, {std::nullopt, {1}}, &session_.state, "FEEDBACK_UPLOAD_EXPIRED"},
      {4, {std::nullopt, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, &session_.state, "INVALID_FEEDBACK_UPLOAD_HANDLES"},
      {4, {std::nullopt, {0}}, &session_.state, "INVALID_FEEDBACK_UPLOAD_HANDLES"},
  };
  for (const auto& c : cases) EXPECT_EQ(send(c.id, c.input, c.state), c.error);
  EXPECT_EQ(sent(), 0u);
}

TEST_F(FeedbackMessagesTest, ThePageReachesTheListByName) {
  shell::ManagedStates states;
  states.manage<account::AuthState>(account::AuthState::Options{session_.store, {}, {}});
  states.manage<FeedbackUploadState>();
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{service_.app, states, platform};
  test::PageCalls calls(env);
  service_.fake.on("GET", kThread, test::ok_reply(R"({"items":[]})"));
  EXPECT_EQ(seen_by_page(calls.answer("list_feedback_messages", Json{{"id", 4}, {"limit", 2}})),
            R"({"items":[],"lastId":null,"hasMore":false})");
  // A limit of 51 is lowered to 50 by the command, but 256 does not fit the argument's type and
  // never gets that far.
  EXPECT_FALSE(calls.answer("list_feedback_messages", Json{{"id", 4}, {"limit", 256}}).ok);
  EXPECT_FALSE(calls.answer("list_feedback_messages", Json{{"limit", 2}}).ok);
  // The input may also come as an array in field order: content first, then the handles. This one
  // is read without trouble and is then refused for having neither text nor image.
  EXPECT_EQ(seen_by_page(calls.answer("send_feedback_message", Json{{"id", 4}, {"input", Json::array({nullptr, Json::array()})}})),
            "INVALID_FEEDBACK_MESSAGE");
  EXPECT_FALSE(calls.answer("send_feedback_message", Json{{"id", 4}, {"input", {{"uploadHandles", {-1}}}}}).ok);
}

}  // namespace
}  // namespace zuvo::feedback
