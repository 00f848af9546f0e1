// The ticket commands against the loopback fake service through the real
// pipeline: the mapper's rules, the list query and its page fallbacks, the
// golden creation body, the id checks of detail and deletion, and the input
// checks that end before the session is read.
#include "feedback/feedback_tickets.h"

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

// The extra text is put before the closing brace as it stands, so it must bring its own leading
// comma.
std::string ticket(int id, const std::string& extra = "") {
  return R"({"id":)" + std::to_string(id) +
         R"(,"type":"bug","status":0,"title":"标题","description":"描述十个字符以上的内容","createdAt":"2024-05-01T00:00:00.000Z")" +
         extra + "}";
}

// Ids run from `from` to from + count - 1: tickets(1, 25) ends with ticket 25.
std::string tickets(int from, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + ticket(from + i);
  return out;
}

class FeedbackTicketsTest : public ::testing::Test {
 protected:
  test::ServiceApp service_;
  test::MemorySession session_{kToken};
  FeedbackUploadState uploads_;

  std::string list(FeedbackListInput input) {
    return seen_by_page(list_feedback_state(service_.app, session_.state, std::move(input), "en"));
  }
  // Counts requests of every method and route, so an unchanged number means nothing at all was
  // sent.
  std::size_t sent() const { return service_.fake.requests().size(); }
};

TEST(PublicFeedback, MapsTicketsAndDropsBrokenOnes) {
  struct Case {
    const char* item;
    const char* answer;  // empty: no ticket
  };
  // The first item shows the repairs: id and status given as text, a trimmed type, CRLF turned
  // into LF, a blank contact made null, and seven screenshots counted as five. In the second,
  // screenshotUrls is present but not a list, so the count is 0 and screenshot_urls is not
  // consulted. An unreadable updatedAt only becomes null, whereas an unreadable createdAt drops
  // the ticket, as do an unknown type or status, id 0 and a blank title.
  const Case cases[] = {
      {R"({"id":"7","type":" bug ","status":"2","title":" a\r\nb ","description":"0123456789","contact":"  ",
           "admin_reply":"ok","screenshotUrls":["1","2","3","4","5","6","7"],"screenshot_urls":[],
           "created_at":"2024-05-01T00:00:00.000Z","updatedAt":"yesterday"})",
       R"({"id":7,"feedbackType":"bug","status":2,"title":"a\nb","description":"0123456789","contact":null,)"
       R"("adminReply":"ok","screenshotCount":5,"createdAt":"2024-05-01T00:00:00.000Z","updatedAt":null})"},
      {R"({"id":1,"type":"other","status":3,"title":"t","description":"d","screenshotUrls":"x","screenshot_urls":[1],
           "createdAt":"2024-05-01T00:00:00.000Z","updated_at":"2024-05-02T00:00:00.000Z"})",
       R"({"id":1,"feedbackType":"other","status":3,"title":"t","description":"d","contact":null,"adminReply":null,)"
       R"("screenshotCount":0,"createdAt":"2024-05-01T00:00:00.000Z","updatedAt":"2024-05-02T00:00:00.000Z"})"},
      {R"({"id":1,"type":"Bug","status":0,"title":"t","description":"d","createdAt":"2024-05-01T00:00:00.000Z"})", ""},
      {R"({"id":1,"type":"bug","status":4,"title":"t","description":"d","createdAt":"2024-05-01T00:00:00.000Z"})", ""},
      {R"({"id":0,"type":"bug","status":0,"title":"t","description":"d","createdAt":"2024-05-01T00:00:00.000Z"})", ""},
      {R"({"id":1,"type":"bug","status":0,"title":"t","description":"d","createdAt":"soon"})", ""},
      {R"({"id":1,"type":"bug","status":0,"title":"  ","description":"d","createdAt":"2024-05-01T00:00:00.000Z"})", ""},
      {R"([1])", ""},
  };
  for (const auto& c : cases) {
    const auto mapped = public_feedback(parse_json(c.item).value());
    EXPECT_EQ(mapped ? mapped->dump() : "", c.answer) << c.item;
  }
}

TEST_F(FeedbackTicketsTest, ListSendsTheQueryInOrderAndFallsBackOnPaging) {
  struct Case {
    FeedbackListInput input;
    std::string data;
    Query query;
    std::string tail;  // the page without its items
    std::size_t items;
  };
  // First case: 25 tickets are cut to the default 20, and total and lastId come from what is kept.
  // Second: limit 0 becomes 1, and status 0 is a real filter that must be sent. The broken ticket
  // 1 is dropped before the cut, or nothing would be left; ticket 3 then replaces the unusable
  // total and lastId. Third: a null pagination hides the outer total and lastId. Fourth: with no
  // pagination key at all the outer values count, even as text.
  const std::vector<Case> cases = {
      {{}, "{\"items\":[" + tickets(1, 25) + "]}", {{"limit", "20"}}, R"("total":20,"lastId":20,"hasMore":true)", 20},
      {{std::nullopt, 0, 0, " bug ", " a\r\nb\tc "},
       R"({"items":[{"id":1},)" + ticket(3) + R"(],"pagination":{"total":-1,"lastId":0}})",
       {{"limit", "1"}, {"status", "0"}, {"type", "bug"}, {"keyword", "a\nb\tc"}},
       R"("total":1,"lastId":3,"hasMore":true)",
       1},
      {{5, 200, 1, std::nullopt, std::nullopt},
       R"({"items":[],"pagination":null,"total":9,"lastId":4})",
       {{"limit", "50"}, {"lastId", "5"}, {"status", "1"}},
       R"("total":0,"lastId":null,"hasMore":false)",
       0},
      {{},
       "{\"items\":[" + ticket(2) + R"(],"total":"12","lastId":"40","hasMore":false})",
       {{"limit", "20"}},
       R"("total":12,"lastId":40,"hasMore":false)",
       1},
  };
  for (const auto& c : cases) {
    service_.fake.on("GET", "/v1/feedback", test::ok_reply(c.data));
    const auto answer = parse_json(list(c.input));
    ASSERT_TRUE(answer) << c.data;
    EXPECT_EQ((*answer)["items"].size(), c.items) << c.data;
    Json tail = *answer;
    tail.erase("items");
    EXPECT_EQ(tail.dump(), "{" + c.tail + "}") << c.data;
    const auto request = service_.fake.requests().back();
    auto sorted = c.query;  // the fake records the parameters sorted; the order is in `target`
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(request.query, sorted) << c.data;
    EXPECT_EQ(request.header("authorization"), "Bearer " + kToken);
    // Only the third case has a cursor, so the fixed target fits it alone; another case with a
    // last_id would need its own. It is the one place that pins the order of the parameters.
    if (c.input.last_id) {
      EXPECT_EQ(request.target, "/v1/feedback?limit=50&lastId=5&status=1");
    }
  }
}

TEST_F(FeedbackTicketsTest, BadFiltersAndTextsFailBeforeTheSession) {
  test::MemorySession signed_out{kToken, false};
  struct Case {
    FeedbackListInput input;
    const char* error;
  };
  // A cursor of 0, status 4, a type in the wrong case, a blank keyword and one of 101 characters.
  // An absent filter is fine, but one that is present must be usable.
  const std::vector<Case> cases = {
      {{0, {}, {}, {}, {}}, "INVALID_FEEDBACK_FILTER"},
      {{{}, {}, 4, {}, {}}, "INVALID_FEEDBACK_FILTER"},
      {{{}, {}, {}, "Bug", {}}, "INVALID_FEEDBACK_TYPE"},
      {{{}, {}, {}, {}, "   "}, "INVALID_FEEDBACK_TEXT"},
      {{{}, {}, {}, {}, std::string(101, 'k')}, "INVALID_FEEDBACK_TEXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seen_by_page(list_feedback_state(service_.app, signed_out.state, c.input, {})), c.error);
  }
  EXPECT_EQ(sent(), 0u);
  // The same signed-out state with an empty filter gets as far as the session, which shows that
  // the errors above came earlier.
  EXPECT_EQ(seen_by_page(list_feedback_state(service_.app, signed_out.state, {}, {})), "AUTH_REQUIRED");
}

TEST_F(FeedbackTicketsTest, ListReadsEnvelopeFailures) {
  struct Case {
    FakeReply reply;
    std::string error;
  };
  std::vector<Case> cases;
  // The service's own message reaches the page untouched, spaces included. One of 241 characters
  // or a blank one is replaced by the command's code.
  cases.push_back({FakeReply::json(200, R"({"error":1,"message":"  busy  "})"), "  busy  "});
  cases.push_back(
      {FakeReply::json(200, R"({"error":1,"message":")" + std::string(241, 'x') + "\"}"), "FEEDBACK_LIST_FAILED"});
  cases.push_back({FakeReply::json(200, R"({"error":1,"message":"  "})"), "FEEDBACK_LIST_FAILED"});
  cases.push_back({FakeReply::json(200, R"({"error":0,"data":null})"), "FEEDBACK_INVALID_RESPONSE"});
  cases.push_back({test::ok_reply(R"({"items":{}})"), "FEEDBACK_INVALID_RESPONSE"});
  // The HTTP status wins over the envelope: the body also says error 1, yet the answer is the text
  // with the 503 in it.
  cases.push_back({FakeReply::json(503, R"({"error":1})"), "反馈列表暂不可用（503）"});
  for (auto& c : cases) {
    service_.fake.on("GET", "/v1/feedback", std::move(c.reply));
    EXPECT_EQ(list({}), c.error);
  }
}

TEST_F(FeedbackTicketsTest, CreationSendsTheGoldenBody) {
  // The creation succeeds only if the answer is a whole ticket, so the fake returns one that the
  // mapper accepts.
  service_.fake.on("POST", "/v1/feedback", test::ok_reply(ticket(9)));
  FeedbackCreateInput input{" bug ", " 标题 ", "第一行\r\n第二行\r\n第三四", std::nullopt, {}};
  const auto answer = seen_by_page(create_feedback_state(service_.app, session_.state, uploads_, input, "en"));
  EXPECT_EQ(parse_json(answer).value()["id"], 9);
  const auto request = service_.fake.requests().back();
  // The body is compared byte for byte: keys in alphabetical order, an absent contact as null and
  // an empty screenshot list. The app version and platform are literals here, so a change to
  // either in the app has to be made here as well.
  EXPECT_EQ(
      request.body,
      R"({"contact":null,"description":"第一行\n第二行\n第三四","deviceInfo":{"appVersion":"1.0.2","platform":"macos"},)"
      R"("screenshotUrls":[],"title":"标题","type":"bug"})");
  EXPECT_EQ(request.header("x-custom-lang"), "en");

  input.contact = " me@example.com ";
  service_.fake.on("POST", "/v1/feedback", test::ok_reply(ticket(10)));
  ASSERT_TRUE(create_feedback_state(service_.app, session_.state, uploads_, input, {}).ok());
  // Only the contact is looked for, trimmed; the rest of the body was pinned above.
  EXPECT_NE(service_.fake.requests().back().body.find(R"("contact":"me@example.com")"), std::string::npos);
}

TEST_F(FeedbackTicketsTest, CreationChecksComeFirstAndAFailedCreationSays) {
  const FeedbackCreateInput good{"bug", "t", "0123456789", std::nullopt, {}};
  struct Case {
    FeedbackCreateInput input;
    const char* error;
  };
  // Copies the valid input and changes one field, so each case breaks one rule and its error can
  // come from nothing else.
  auto with = [&](auto change) {
    FeedbackCreateInput input = good;
    change(input);
    return input;
  };
  // The nine-character description is one short of the valid ten. A blank contact is refused here,
  // though the mapper turns one into null when reading a ticket; to leave it out, the field must
  // be absent.
  const std::vector<Case> cases = {
      {with([](auto& i) { i.feedback_type = "Bug"; }), "INVALID_FEEDBACK_TYPE"},
      {with([](auto& i) { i.title = " "; }), "INVALID_FEEDBACK_TEXT"},
      {with([](auto& i) { i.description = "012345678"; }), "INVALID_FEEDBACK_TEXT"},
      {with([](auto& i) { i.contact = "letters"; }), "INVALID_FEEDBACK_CONTACT"},
      {with([](auto& i) { i.contact = "   "; }), "INVALID_FEEDBACK_TEXT"},
  };
  test::MemorySession signed_out{kToken, false};
  for (const auto& c : cases) {
    EXPECT_EQ(seen_by_page(create_feedback_state(service_.app, signed_out.state, uploads_, c.input, {})), c.error);
  }
  EXPECT_EQ(seen_by_page(create_feedback_state(service_.app, signed_out.state, uploads_, good, {})), "AUTH_REQUIRED");
  // The handle checks use the signed-in session. Handle 1 was never stored, so it counts as
  // expired, while six handles are refused by number, as a ticket takes fewer than a message.
  EXPECT_EQ(seen_by_page(
                create_feedback_state(service_.app, session_.state, uploads_, with([](auto& i) { i.upload_handles = {1}; }), {})),
            "FEEDBACK_UPLOAD_EXPIRED");
  EXPECT_EQ(seen_by_page(create_feedback_state(service_.app, session_.state, uploads_,
                                               with([](auto& i) { i.upload_handles = {1, 2, 3, 4, 5, 6}; }), {})),
            "INVALID_FEEDBACK_UPLOAD_HANDLES");
  EXPECT_EQ(sent(), 0u);

  // An id alone is not enough: the answer has to map to a full ticket. The next reply has an error
  // but no message, so the command's own code is shown.
  service_.fake.on("POST", "/v1/feedback", test::ok_reply(R"({"id":9})"));
  EXPECT_EQ(seen_by_page(create_feedback_state(service_.app, session_.state, uploads_, good, {})), "FEEDBACK_INVALID_RESPONSE");
  service_.fake.on("POST", "/v1/feedback", FakeReply::json(200, R"({"error":2})"));
  EXPECT_EQ(seen_by_page(create_feedback_state(service_.app, session_.state, uploads_, good, {})), "FEEDBACK_CREATE_FAILED");
  EXPECT_EQ(sent(), 2u) << "a POST is sent once";
}

TEST_F(FeedbackTicketsTest, ScreenshotsGoInHandleOrderAndAreUsedUpOnlyBySuccess) {
  // Handles are stored with the session's current revision, so it is read once and used for both.
  const std::uint64_t revision = session_.state.revision();
  const auto first = store_feedback_upload(uploads_, "https://a.oss.tevrando.com/1.png", revision).value();
  const auto second = store_feedback_upload(uploads_, "https://a.oss.tevrando.com/2.png", revision).value();
  // The handles are given in reverse order of storing, so the body shows whether the input's order
  // or the store's is used.
  const FeedbackCreateInput input{"bug", "t", "0123456789", std::nullopt, {second, first}};

  service_.fake.on("POST", "/v1/feedback", test::ok_reply(R"({"id":9})"));
  EXPECT_EQ(seen_by_page(create_feedback_state(service_.app, session_.state, uploads_, input, {})),
            "FEEDBACK_INVALID_RESPONSE");
  // Two kinds of failure come before the success, an unusable answer and a lost connection.
  // Neither may use up the handles, or the user would have to upload the pictures again to retry.
  service_.fake.on("POST", "/v1/feedback", FakeReply::dropped());
  EXPECT_EQ(seen_by_page(create_feedback_state(service_.app, session_.state, uploads_, input, {})),
            "FEEDBACK_CREATE_NETWORK_ERROR");

  service_.fake.on("POST", "/v1/feedback", test::ok_reply(ticket(9)));
  ASSERT_TRUE(create_feedback_state(service_.app, session_.state, uploads_, input, {}).ok()) << "a retry still works";
  EXPECT_NE(service_.fake.requests().back().body.find(
                R"("screenshotUrls":["https://a.oss.tevrando.com/2.png","https://a.oss.tevrando.com/1.png"])"),
            std::string::npos);
  // The success above consumed both handles, so a repeat is refused before anything is sent.
  const std::size_t before = sent();
  EXPECT_EQ(seen_by_page(create_feedback_state(service_.app, session_.state, uploads_, input, {})),
            "FEEDBACK_UPLOAD_EXPIRED");
  EXPECT_EQ(sent(), before);
}

TEST_F(FeedbackTicketsTest, DetailAndDeletionMustNameTheirTicket) {
  service_.fake.on("GET", "/v1/feedback/9", test::ok_reply(ticket(9)));
  EXPECT_EQ(parse_json(seen_by_page(get_feedback_detail_state(service_.app, session_.state, 9, {}))).value()["id"], 9);
  // The inner call returns the token it used and the ticket as the service sent it, with `type`
  // and not the page's `feedbackType`. Parsing and dumping the expected text gives both sides the
  // same formatting.
  const auto detail = fetch_feedback_detail(service_.app, "en", 9, session_.state).wait();
  ASSERT_TRUE(detail.ok());
  EXPECT_EQ(detail.value().token, kToken);
  EXPECT_EQ(detail.value().ticket.dump(), parse_json(ticket(9)).value().dump());

  // The answer is a valid ticket but not the one asked for; without the id check the page would
  // show ticket 9 as 8. The next answer has the right id but lacks required fields.
  service_.fake.on("GET", "/v1/feedback/8", test::ok_reply(ticket(9)));
  EXPECT_EQ(seen_by_page(get_feedback_detail_state(service_.app, session_.state, 8, {})), "FEEDBACK_INVALID_RESPONSE");
  service_.fake.on("GET", "/v1/feedback/7", test::ok_reply(R"({"id":7,"type":"bug"})"));
  EXPECT_EQ(seen_by_page(get_feedback_detail_state(service_.app, session_.state, 7, {})), "FEEDBACK_INVALID_RESPONSE");

  // For a deletion the id is all the answer needs, and it may be text. The page gets null on
  // success.
  service_.fake.on("DELETE", "/v1/feedback/9", test::ok_reply(R"({"id":"9"})"));
  EXPECT_EQ(seen_by_page(delete_feedback_state(service_.app, session_.state, 9, {})), "null");
  service_.fake.on("DELETE", "/v1/feedback/8", test::ok_reply(R"({"id":9})"));
  EXPECT_EQ(seen_by_page(delete_feedback_state(service_.app, session_.state, 8, {})), "FEEDBACK_INVALID_RESPONSE");

  // Zero and negative ids end before any request, for reading and deleting alike.
  const std::size_t before = sent();
  EXPECT_EQ(seen_by_page(get_feedback_detail_state(service_.app, session_.state, 0, {})), "INVALID_FEEDBACK_ID");
  EXPECT_EQ(seen_by_page(delete_feedback_state(service_.app, session_.state, -1, {})), "INVALID_FEEDBACK_ID");
  EXPECT_EQ(sent(), before);
}

TEST_F(FeedbackTicketsTest, AnExpiredSessionIsClearedOnA401) {
  service_.fake.on("DELETE", "/v1/feedback/9", FakeReply::json(401, R"({"error":401})"));
  EXPECT_EQ(seen_by_page(delete_feedback_state(service_.app, session_.state, 9, {})), "AUTH_EXPIRED");
  // The fake would still answer 401, so AUTH_REQUIRED shows that the first call removed the stored
  // session and the second stopped without one.
  EXPECT_EQ(seen_by_page(delete_feedback_state(service_.app, session_.state, 9, {})), "AUTH_REQUIRED");
}

TEST_F(FeedbackTicketsTest, ThePageReachesTheCommandsByName) {
  shell::ManagedStates states;
  // The commands find their states by type in this container, so both the session and the upload
  // store must be registered before a call. The session is read from the fixture's store, which is
  // signed in.
  states.manage<account::AuthState>(account::AuthState::Options{session_.store, {}, {}});
  states.manage<FeedbackUploadState>();
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{service_.app, states, platform};
  test::PageCalls calls(env);
  service_.fake.on("GET", "/v1/feedback", test::ok_reply(R"({"items":[]})"));
  // The input may also be an array in field order: cursor, limit, status, type, keyword. Only the
  // limit is set here.
  EXPECT_EQ(seen_by_page(
                calls.answer("list_feedback", Json{{"input", Json::array({nullptr, 5, nullptr, nullptr, nullptr})}})),
            R"({"items":[],"total":0,"lastId":null,"hasMore":false})");
  // A limit of 200 is lowered to 50, but 300 and -1 do not fit the field's type and fail while the
  // arguments are read.
  EXPECT_FALSE(calls.answer("list_feedback", Json{{"input", {{"limit", 300}}}}).ok);
  EXPECT_FALSE(calls.answer("list_feedback", Json{{"input", {{"limit", -1}}}}).ok);
  EXPECT_FALSE(calls.answer("list_feedback", Json::object()).ok);
  EXPECT_EQ(seen_by_page(calls.answer("delete_feedback", Json{{"id", 0}})), "INVALID_FEEDBACK_ID");
  // Contact is left out, which is allowed, so the call reaches the command and fails on the type
  // alone. Without a title and description, as in the last call, the input is refused.
  const Json create{{"input", {{"feedbackType", "Bug"}, {"title", "t"}, {"description", "0123456789"},
                               {"uploadHandles", Json::array()}}}};
  EXPECT_EQ(seen_by_page(calls.answer("create_feedback", create)), "INVALID_FEEDBACK_TYPE");
  EXPECT_FALSE(calls.answer("create_feedback", Json{{"input", {{"feedbackType", "bug"}}}}).ok);
}

}  // namespace
}  // namespace zuvo::feedback
