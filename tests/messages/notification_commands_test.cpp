// The notification commands against the loopback fake service through the
// real pipeline: the four source requests and the cursor passed back, the
// session rule while pages load, the counts, the read marks and the checks
// that send nothing.
#include "messages/notification_commands.h"

#include "messages_test_support.h"
#include "shell/platform_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace zuvo::messages {
namespace {

using namespace test_support;
using namespace std::chrono_literals;
using test::FakeReply;
using Query = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kSystem = "/v1/notifications/system";
constexpr const char* kLikes = "/v1/notifications/likes";
// The path names differ from the category names: the category comment is served by replies, like
// by likes and feedback by feedbacks.
constexpr const char* kReplies = "/v1/notifications/replies";
constexpr const char* kFeedbacks = "/v1/notifications/feedbacks";
constexpr const char* kCounts = "/v1/notifications/unread-counts";

// The items are finished JSON texts and are only joined with commas, so two items give a,b and
// none gives an empty list.
std::string page(const std::vector<std::string>& items, bool more) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) list += (i ? "," : "") + items[i];
  return R"({"items":[)" + list + R"(],"pagination":{"hasMore":)" + (more ? "true" : "false") + "}}";
}

// The time is inserted without escaping, so it must not contain quotes or backslashes.
std::string item(int id, const std::string& created, bool read = false) {
  return R"({"id":)" + std::to_string(id) + R"(,"createdAt":")" + created + R"(","title":"标题","content":"正文","isRead":)" +
         (read ? "true" : "false") + "}";
}

// GoogleTest builds a new fixture for each test, so each one starts signed in, with an empty
// request log.
class NotificationCommandsTest : public ::testing::Test {
 protected:
  Service service_;
  Session session_;

  // Starts the call and waits for its result. Tests that must act while the requests are still
  // open call list_notifications_state themselves.
  Result<DesktopNotificationPage> list(NotificationListInput query = {}, std::optional<std::string> locale = {}) {
    return list_notifications_state(service_.app, session_.state, locale, std::move(query)).wait();
  }
  // Gives the four sources the same answer. A later on() for one path replaces its answer, which
  // is how tests change a single source.
  void reply_all(const std::string& data) {
    for (const char* path : {kSystem, kLikes, kReplies, kFeedbacks}) service_.fake.on("GET", path, ok(data));
  }
  // Counts requests of every method and path, so an unchanged number proves that nothing at all
  // was sent.
  std::size_t sent() const { return service_.fake.requests().size(); }
};

TEST_F(NotificationCommandsTest, TheFirstPageAsksEverySourceWithoutLastId) {
  // The sources write times in two forms. Both come out as 2024-05-03T10:00:00.000Z, the form in
  // which the page sees them.
  service_.fake.on("GET", kSystem, ok(page({item(12, "2024-05-03 10:00:00"), item(11, "2024-05-01T00:00:00.000Z")}, false)));
  service_.fake.on("GET", kLikes, ok(page({}, false)));
  // This item has its id as text, no title and no isRead. It is expected with last_id 30 as a
  // number, an empty title, isRead false and replyContent as its content.
  service_.fake.on("GET", kReplies,
                   ok(page({R"({"id":"30","createdAt":"2024-05-02T00:00:00.000Z","replyContent":"回复"})"}, true)));
  // Here isRead is 1 and must come out as true, while adminReply supplies the content.
  service_.fake.on("GET", kFeedbacks,
                   ok(page({R"({"id":7,"createdAt":"2024-05-04T00:00:00.000Z","adminReply":"已回复","isRead":1})"}, false)));

  auto first = list({std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "en");
  ASSERT_TRUE(first.ok()) << first.error();
  // The items are merged newest first across sources: feedback of 4 May, system of 3 May, comment
  // of 2 May, system of 1 May. The cursor keeps each source's last id, so system has 11 and not
  // 12. Likes sent no items and has null; only comment is not done, because its page said there is
  // more.
  EXPECT_EQ(seen_by_page(first),
            Json::parse(R"({"cursor":"{\"category\":null,\"unread_only\":false,\"positions\":{)"
                        R"(\"comment\":{\"last_id\":30,\"done\":false},\"feedback\":{\"last_id\":7,\"done\":true},)"
                        R"(\"like\":{\"last_id\":null,\"done\":true},\"system\":{\"last_id\":11,\"done\":true}}}",)"
                        R"("hasMore":true,"items":[)"
                        R"({"actionKind":"feedback","actionRefId":7,"actionRefType":null,"category":"feedback","content":"已回复",)"
                        R"("createdAt":"2024-05-04T00:00:00.000Z","eventKey":"","id":"7","isRead":true,"readAt":null,"title":"","uuid":"feedback:7"},)"
                        R"({"actionKind":"none","actionRefId":null,"actionRefType":null,"category":"system","content":"正文",)"
                        R"("createdAt":"2024-05-03T10:00:00.000Z","eventKey":"","id":"12","isRead":false,"readAt":null,"title":"标题","uuid":"system:12"},)"
                        R"({"actionKind":"none","actionRefId":null,"actionRefType":null,"category":"comment","content":"回复",)"
                        R"("createdAt":"2024-05-02T00:00:00.000Z","eventKey":"","id":"30","isRead":false,"readAt":null,"title":"","uuid":"comment:30"},)"
                        R"({"actionKind":"none","actionRefId":null,"actionRefType":null,"category":"system","content":"正文",)"
                        R"("createdAt":"2024-05-01T00:00:00.000Z","eventKey":"","id":"11","isRead":false,"readAt":null,"title":"标题","uuid":"system:11"}],)"
                        R"("limit":20})")
                .dump());
  for (const char* path : {kSystem, kLikes, kReplies, kFeedbacks}) {
    const auto requests = service_.fake.requests("GET", path);
    ASSERT_EQ(requests.size(), 1u) << path;
    // Comparing the whole target also proves that no lastId and no other parameter was added.
    EXPECT_EQ(requests[0].target, std::string(path) + "?limit=20") << path;
    EXPECT_EQ(requests[0].header("authorization"), "Bearer " + kToken);
    EXPECT_EQ(requests[0].header("x-custom-lang"), "en");
  }

  // Passed back, the cursor asks only the source that is not done, below its last item.
  service_.fake.on("GET", kReplies, ok(page({item(29, "2024-01-01 00:00:00")}, false)));
  // The page size is not tied to the cursor: the first page used 20 and this one asks for 5.
  auto second = list({std::nullopt, first->cursor, 5, std::nullopt});
  ASSERT_TRUE(second.ok()) << second.error();
  // With the last source done there is nothing left to ask, so the cursor disappears together with
  // has_more.
  EXPECT_EQ(second->cursor, std::nullopt);
  EXPECT_FALSE(second->has_more);
  ASSERT_EQ(second->items.size(), 1u);
  EXPECT_EQ(second->items[0].uuid, "comment:29");
  EXPECT_EQ(second->limit, 5);
  // Four requests for the first page and one for the second. The three finished sources were not
  // asked again.
  EXPECT_EQ(sent(), 5u);
  EXPECT_EQ(service_.fake.requests("GET", kReplies).back().target, std::string(kReplies) + "?limit=5&lastId=30");
  // This call gave no locale, and the header falls back to zh-Hans.
  EXPECT_EQ(service_.fake.requests("GET", kReplies).back().header("x-custom-lang"), "zh-Hans");
}

TEST_F(NotificationCommandsTest, PageSizeAndCategoryChooseWhatIsAsked) {
  reply_all(page({}, false));
  struct Case {
    const char* what;
    NotificationListInput query;
    std::vector<const char*> paths;
    std::string limit;
  };
  // A page size out of range is moved to the nearest bound and not refused: 0 becomes 1, and 51
  // and 255 become 50. A category is trimmed first; a blank one and all both mean the four
  // sources.
  const Case cases[] = {
      {"limit absent", {}, {kSystem, kLikes, kReplies, kFeedbacks}, "20"},
      {"limit 0", {std::nullopt, std::nullopt, 0, std::nullopt}, {kSystem, kLikes, kReplies, kFeedbacks}, "1"},
      {"limit 50", {std::nullopt, std::nullopt, 50, std::nullopt}, {kSystem, kLikes, kReplies, kFeedbacks}, "50"},
      {"limit 51", {std::nullopt, std::nullopt, 51, std::nullopt}, {kSystem, kLikes, kReplies, kFeedbacks}, "50"},
      {"limit 255", {std::nullopt, std::nullopt, 255, std::nullopt}, {kSystem, kLikes, kReplies, kFeedbacks}, "50"},
      {"like with white space", {" like ", std::nullopt, std::nullopt, std::nullopt}, {kLikes}, "20"},
      {"comment", {"comment", std::nullopt, std::nullopt, true}, {kReplies}, "20"},
      {"all", {"all", std::nullopt, std::nullopt, false}, {kSystem, kLikes, kReplies, kFeedbacks}, "20"},
      {"blank", {"  ", std::nullopt, std::nullopt, false}, {kSystem, kLikes, kReplies, kFeedbacks}, "20"},
  };
  for (const Case& c : cases) {
    const std::size_t before = sent();
    auto answer = list(c.query);
    ASSERT_TRUE(answer.ok()) << c.what << ": " << answer.error();
    // The answer reports the size that was used, so a request for 255 reads back as 50.
    EXPECT_EQ(seen_by_page(answer),
              R"({"cursor":null,"hasMore":false,"items":[],"limit":)" + c.limit + "}")
        << c.what;
    // The total is checked along with the paths, so asking a source outside the category would be
    // noticed.
    ASSERT_EQ(sent(), before + c.paths.size()) << c.what;
    for (const char* path : c.paths) {
      // The query holds the limit alone, even for the case with the unread flag set: the flag is
      // not sent to the service.
      EXPECT_EQ(service_.fake.requests("GET", path).back().query, (Query{{"limit", c.limit}})) << c.what;
    }
  }
}

TEST_F(NotificationCommandsTest, BadInputSendsNothing) {
  reply_all(page({}, false));
  auto all_cursor = list();
  ASSERT_TRUE(all_cursor.ok());
  // A cursor is only handed out when a source has more, so likes must say so before the walk below
  // can yield one.
  service_.fake.on("GET", kLikes, ok(page({item(5, "2024-05-01 00:00:00")}, true)));
  auto walk = list();
  ASSERT_TRUE(walk.ok());
  ASSERT_TRUE(walk->cursor.has_value());
  const std::size_t before = sent();
  struct Case {
    const char* what;
    NotificationListInput query;
    std::string error;
  };
  // A cursor records its category and unread flag and is refused for any other pair. The case with
  // two bad values shows that the category is checked first. The last case pads a good cursor with
  // spaces to 1,025 bytes; JSON allows white space at the end, so its length is what differs.
  const Case cases[] = {
      {"Like", {"Like", std::nullopt, std::nullopt, std::nullopt}, "INVALID_NOTIFICATION_CATEGORY"},
      {"likes", {"likes", std::nullopt, std::nullopt, std::nullopt}, "INVALID_NOTIFICATION_CATEGORY"},
      {"bad category before a bad cursor", {"x", "x", std::nullopt, std::nullopt}, "INVALID_NOTIFICATION_CATEGORY"},
      {"an all-sources cursor for system", {"system", walk->cursor, std::nullopt, std::nullopt}, "INVALID_NOTIFICATION_CURSOR"},
      {"the other unread flag", {std::nullopt, walk->cursor, std::nullopt, true}, "INVALID_NOTIFICATION_CURSOR"},
      {"not a cursor", {std::nullopt, "page-2", std::nullopt, std::nullopt}, "INVALID_NOTIFICATION_CURSOR"},
      {"1,025 bytes", {std::nullopt, *walk->cursor + std::string(1025 - walk->cursor->size(), ' '), std::nullopt, std::nullopt},
       "INVALID_NOTIFICATION_CURSOR"},
  };
  for (const Case& c : cases) EXPECT_EQ(seen_by_page(list(c.query)), c.error) << c.what;
  // One comparison after the loop covers all cases, because a request from any of them would have
  // raised the count.
  EXPECT_EQ(sent(), before);

  // Signed out, a bad category is still reported as such; only a good query gets as far as
  // AUTH_REQUIRED.
  Session signed_out(false);
  auto category_first = list_notifications_state(service_.app, signed_out.state, std::nullopt,
                                                 {"Like", std::nullopt, std::nullopt, std::nullopt});
  EXPECT_EQ(seen_by_page(std::move(category_first).wait()), "INVALID_NOTIFICATION_CATEGORY") << "before the session";
  auto signed_out_list = list_notifications_state(service_.app, signed_out.state, std::nullopt, {});
  EXPECT_EQ(seen_by_page(std::move(signed_out_list).wait()), "AUTH_REQUIRED");
  EXPECT_EQ(sent(), before);
}

TEST_F(NotificationCommandsTest, AFinishedCursorAnswersWithoutARequest) {
  // A cursor for one category has a position for that source alone. Since it is done, no source
  // remains to be asked.
  const std::string finished =
      R"({"category":"like","unread_only":false,"positions":{"like":{"last_id":4,"done":true}}})";
  EXPECT_EQ(seen_by_page(list({"like", finished, std::nullopt, std::nullopt})),
            R"({"cursor":null,"hasMore":false,"items":[],"limit":20})");
  EXPECT_EQ(sent(), 0u);
}

TEST_F(NotificationCommandsTest, OneBadSourceFailsTheWholeCall) {
  const std::string good = page({item(5, "2024-05-01 00:00:00")}, false);
  struct Case {
    const char* what;
    FakeReply reply;
    std::string error;
  };
  std::string exactly_cap = R"({"error":0,"data":)" + good + "}";
  // Spaces after the envelope keep it valid JSON, so the body can be brought to exactly 2 x 1024 x
  // 1024 = 2,097,152 bytes without changing what it says.
  exactly_cap.append(2'097'152 - exactly_cap.size(), ' ');
  // An empty error stands for success. The service's own messages must not reach the page, which
  // gets a fixed code instead. A source that promises more but sends no item is invalid, as there
  // is no last id to continue from.
  const Case cases[] = {
      {"a body of exactly 2 MiB", FakeReply::json(200, exactly_cap), ""},
      {"a body of 2 MiB and one byte", FakeReply::json(200, exactly_cap + " "), "NOTIFICATIONS_INVALID_RESPONSE"},
      {"error status with a message", FakeReply::json(500, R"({"error":5,"message":"维护中"})"), "NOTIFICATIONS_LOAD_FAILED"},
      {"not found", FakeReply::text(404, "<html>"), "NOTIFICATIONS_LOAD_FAILED"},
      {"service error with a message", FakeReply::json(200, R"({"error":3,"message":"服务繁忙"})"), "NOTIFICATIONS_LOAD_FAILED"},
      {"no data", FakeReply::json(200, R"({"error":0})"), "NOTIFICATIONS_INVALID_RESPONSE"},
      {"null data", FakeReply::json(200, R"({"error":0,"data":null})"), "NOTIFICATIONS_INVALID_RESPONSE"},
      {"not JSON", FakeReply::text(200, "<html>", "text/html"), "NOTIFICATIONS_INVALID_RESPONSE"},
      {"no envelope", FakeReply::json(200, good), "NOTIFICATIONS_INVALID_RESPONSE"},
      {"more to come but nothing sent", ok(page({}, true)), "NOTIFICATIONS_INVALID_RESPONSE"},
      {"one item without a time", ok(page({item(5, "2024-05-01 00:00:00"), R"({"id":4,"title":"t"})"}, false)),
       "NOTIFICATIONS_INVALID_RESPONSE"},
      {"no answer at all", FakeReply::dropped(), "NOTIFICATIONS_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    // The other three sources answer well in each round, so the result depends on the replies
    // source alone.
    for (const char* path : {kSystem, kLikes, kFeedbacks}) service_.fake.on("GET", path, ok(good));
    service_.fake.on("GET", kReplies, c.reply);
    auto answer = list();
    EXPECT_EQ(answer.ok() ? std::string() : answer.error(), c.error) << c.what;
  }
}

TEST_F(NotificationCommandsTest, An401EndsTheSession) {
  reply_all(page({}, false));
  // One 401 among four answers is enough to end the session, even though the other three succeed.
  service_.fake.on("GET", kLikes, FakeReply::json(401, R"({"error":401,"message":"expired"})"));
  EXPECT_EQ(seen_by_page(list()), "AUTH_EXPIRED");
  // The stored session is gone as well, which is why the next call reports AUTH_REQUIRED and not
  // AUTH_EXPIRED again.
  EXPECT_EQ(session_.store->contents(), std::nullopt);
  EXPECT_EQ(seen_by_page(list()), "AUTH_REQUIRED");
}

TEST_F(NotificationCommandsTest, ASessionChangedWhilePagesLoadIsNotMerged) {
  // Every source answers late; all four are asked before any answer comes,
  // and the sign-in in between makes the pages someone else's.
  for (const char* path : {kSystem, kLikes, kReplies, kFeedbacks}) {
    service_.fake.on("GET", path, ok(page({item(5, "2024-05-01 00:00:00")}, false)).after(2000ms));
  }
  auto pending = list_notifications_state(service_.app, session_.state, std::nullopt, {});
  // The wait of 1500 ms is shorter than the 2000 ms delay. If each source waited for the one
  // before, only one request would have arrived by then.
  ASSERT_TRUE(service_.fake.wait_for_requests(4, 1500ms)) << "the sources are asked together, not one after another";
  // The session must change here, after the requests went out and before the answers come;
  // earlier, the call would simply start under the new session.
  ASSERT_TRUE(account::replace_session(session_.state, kOtherToken, 7200).ok());
  EXPECT_EQ(seen_by_page(std::move(pending).wait()), "AUTH_SESSION_CHANGED");
}

TEST_F(NotificationCommandsTest, UnreadCountsAreReadStrictly) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // The total is summed from the four counts: 1 + 2 + 3 + 4 gives 10 and the service's 99 is
  // ignored. The field reply counts only if comment is missing; a comment of null is an error.
  // Four counts of 10^9 add up to 4,000,000,000, more than a signed 32-bit integer can hold.
  const Case cases[] = {
      {"four numbers", ok(R"({"system":1,"like":2,"comment":3,"feedback":4,"total":99})"),
       R"({"byCategory":{"comment":3,"feedback":4,"like":2,"system":1},"total":10})"},
      {"reply in place of comment", ok(R"({"system":0,"like":0,"reply":3,"feedback":0})"),
       R"({"byCategory":{"comment":3,"feedback":0,"like":0,"system":0},"total":3})"},
      {"numbers as text", ok(R"({"system":"7","like":0,"comment":0,"feedback":" 1 "})"),
       R"({"byCategory":{"comment":0,"feedback":1,"like":0,"system":7},"total":8})"},
      {"the largest counts", ok(R"({"system":1000000000,"like":1000000000,"comment":1000000000,"feedback":1000000000})"),
       R"({"byCategory":{"comment":1000000000,"feedback":1000000000,"like":1000000000,"system":1000000000},"total":4000000000})"},
      {"comment present but null, reply ignored", ok(R"({"system":0,"like":0,"comment":null,"reply":3,"feedback":0})"),
       "NOTIFICATION_COUNTS_INVALID_RESPONSE"},
      {"a count of -1", ok(R"({"system":-1,"like":0,"comment":0,"feedback":0})"), "NOTIFICATION_COUNTS_INVALID_RESPONSE"},
      {"a count above 10^9", ok(R"({"system":0,"like":1000000001,"comment":0,"feedback":0})"),
       "NOTIFICATION_COUNTS_INVALID_RESPONSE"},
      {"a fraction", ok(R"({"system":0,"like":0,"comment":1.5,"feedback":0})"), "NOTIFICATION_COUNTS_INVALID_RESPONSE"},
      {"feedback missing", ok(R"({"system":0,"like":0,"comment":0})"), "NOTIFICATION_COUNTS_INVALID_RESPONSE"},
      {"data a list", ok("[1,2,3,4]"), "NOTIFICATION_COUNTS_INVALID_RESPONSE"},
      {"null data", ok("null"), "NOTIFICATION_COUNTS_INVALID_RESPONSE"},
      {"service error with a message", FakeReply::json(200, R"({"error":2,"message":"忙"})"), "NOTIFICATION_COUNTS_LOAD_FAILED"},
      {"error status", FakeReply::json(503, R"({"error":1,"message":"维护"})"), "NOTIFICATION_COUNTS_LOAD_FAILED"},
      {"not an envelope", FakeReply::json(200, R"({"data":{}})"), "NOTIFICATION_COUNTS_INVALID_RESPONSE"},
      {"over 1 MiB", FakeReply::json(200, std::string(1'048'577, ' ')), "NOTIFICATION_COUNTS_INVALID_RESPONSE"},
      {"no answer", FakeReply::dropped(), "NOTIFICATION_COUNTS_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    service_.fake.on("GET", kCounts, c.reply);
    EXPECT_EQ(seen_by_page(get_notification_unread_counts_state(service_.app, session_.state, "ko").wait()), c.answer)
        << c.what;
  }
  const auto first = service_.fake.requests("GET", kCounts).at(0);
  // The target is the bare path, so the counts are requested without any query.
  EXPECT_EQ(first.target, kCounts);
  EXPECT_EQ(first.header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(first.header("x-custom-lang"), "ko");

  // This has to follow the table: the 401 ends the session, and any later case would answer
  // AUTH_REQUIRED.
  service_.fake.on("GET", kCounts, FakeReply::json(401, "{}"));
  EXPECT_EQ(seen_by_page(get_notification_unread_counts_state(service_.app, session_.state, std::nullopt).wait()),
            "AUTH_EXPIRED");
  EXPECT_EQ(seen_by_page(get_notification_unread_counts_state(service_.app, session_.state, std::nullopt).wait()),
            "AUTH_REQUIRED");
}

TEST_F(NotificationCommandsTest, OneReadMarkGoesToItsSourceWithoutABody) {
  struct Case {
    const char* uuid;
    std::string path;  // empty: refused before anything is sent
  };
  // The text before the colon must be a category name exactly as written, and the id must be
  // digits only. Leading zeros are dropped, so 0812 is sent as 812. The largest id is
  // 9007199254740991, which is 2^53 - 1; the next number is refused.
  const Case cases[] = {
      {"comment:15", "/v1/notifications/replies/15/read"},
      {"like:812", "/v1/notifications/likes/812/read"},
      {"system:0812", "/v1/notifications/system/812/read"},
      {"feedback:9007199254740991", "/v1/notifications/feedbacks/9007199254740991/read"},
      {"comment:0", ""},
      {"comment:+15", ""},
      {"comment:-15", ""},
      {"comment:15:1", ""},
      {"comment:15 ", ""},
      {" comment:15", ""},
      {"Comment:15", ""},
      {"replies:15", ""},
      {"system:", ""},
      {"system", ""},
      {":15", ""},
      {"like:9007199254740992", ""},
      {"like:12345678901234567", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The data in the reply is arbitrary on purpose: a mark needs only an envelope without an
    // error.
    if (!c.path.empty()) service_.fake.on("PATCH", c.path, FakeReply::json(200, R"({"error":0,"data":{"anything":1}})"));
    const std::size_t before = sent();
    const std::string answer = seen_by_page(mark_notification_read_state(service_.app, session_.state, "th", c.uuid));
    if (c.path.empty()) {
      EXPECT_EQ(answer, "INVALID_NOTIFICATION_UUID") << c.uuid;
      EXPECT_EQ(sent(), before) << c.uuid;
      continue;
    }
    // A successful mark has no value to return, and the page sees null.
    EXPECT_EQ(answer, "null") << c.uuid;
    const auto marks = service_.fake.requests("PATCH", c.path);
    // Each accepted uuid leads to a path of its own, so one request per path means that the mark
    // was sent once.
    ASSERT_EQ(marks.size(), 1u) << c.uuid;
    EXPECT_EQ(marks[0].body, "");
    EXPECT_EQ(marks[0].header("authorization"), "Bearer " + kToken);
    EXPECT_EQ(marks[0].header("x-custom-lang"), "th");
  }
  Session signed_out(false);
  EXPECT_EQ(seen_by_page(mark_notification_read_state(service_.app, signed_out.state, std::nullopt, "Comment:15")),
            "INVALID_NOTIFICATION_UUID")
      << "the uuid is checked before the session";
}

TEST_F(NotificationCommandsTest, AReadMarkIsSentOnceAndReadStrictly) {
  const std::string path = "/v1/notifications/likes/3/read";
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // A reply without data is enough here, whereas the list and the counts treat missing data as
  // invalid. The oversized body is one byte more than 1 MiB, which is 1,048,576 bytes.
  const Case cases[] = {
      {"accepted without data", FakeReply::json(200, R"({"error":0})"), "null"},
      {"service error with a message", FakeReply::json(200, R"({"error":4,"message":"不行"})"), "NOTIFICATION_READ_FAILED"},
      {"error status", FakeReply::json(500, R"({"error":1,"message":"坏了"})"), "NOTIFICATION_READ_FAILED"},
      {"not JSON", FakeReply::text(200, "ok"), "NOTIFICATION_READ_INVALID_RESPONSE"},
      {"over 1 MiB", FakeReply::json(200, std::string(1'048'577, ' ')), "NOTIFICATION_READ_INVALID_RESPONSE"},
      {"no answer", FakeReply::dropped(), "NOTIFICATION_READ_NETWORK_ERROR"},
      {"a retried status is not retried", FakeReply::json(503, "{}"), "NOTIFICATION_READ_FAILED"},
  };
  for (const Case& c : cases) {
    service_.fake.on("PATCH", path, c.reply);
    const std::size_t before = sent();
    EXPECT_EQ(seen_by_page(mark_notification_read_state(service_.app, session_.state, std::nullopt, "like:3")), c.answer)
        << c.what;
    // Exactly one request goes out whatever the answer is, even for 503 or a dropped connection,
    // so a mark is not repeated on failure.
    EXPECT_EQ(sent(), before + 1) << c.what;
  }
  // Kept until last because the 401 ends the session that the cases above need.
  service_.fake.on("PATCH", path, FakeReply::json(401, "{}"));
  EXPECT_EQ(seen_by_page(mark_notification_read_state(service_.app, session_.state, std::nullopt, "like:3")),
            "AUTH_EXPIRED");
}

TEST_F(NotificationCommandsTest, MarkAllWalksTheSourcesInOrderAndStopsAtAFailure) {
  // The order matters: the checks below rely on system, likes, replies, feedbacks.
  const std::vector<std::string> paths = {"/v1/notifications/system/read-all", "/v1/notifications/likes/read-all",
                                          "/v1/notifications/replies/read-all", "/v1/notifications/feedbacks/read-all"};
  for (const auto& path : paths) service_.fake.on("PATCH", path, FakeReply::json(200, R"({"error":0,"data":null})"));
  EXPECT_EQ(seen_by_page(mark_all_notifications_read_state(service_.app, session_.state, std::nullopt, "es")),
            R"({"updated":null})");
  // Reads the whole log each time it is called, so the sizes expected below add up over the test:
  // 4, then 6, then 7.
  auto sent_paths = [&] {
    std::vector<std::string> out;
    for (const auto& request : service_.fake.requests()) out.push_back(request.method + " " + request.path);
    return out;
  };
  // Comparing the full list checks the order as well as the number of requests.
  EXPECT_EQ(sent_paths(), (std::vector<std::string>{"PATCH " + paths[0], "PATCH " + paths[1], "PATCH " + paths[2],
                                                    "PATCH " + paths[3]}));
  for (const auto& request : service_.fake.requests()) {
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(request.header("x-custom-lang"), "es");
  }

  // The second source now fails while the first still works, so the walk breaks off halfway.
  service_.fake.on("PATCH", paths[1], FakeReply::json(500, "{}"));
  EXPECT_EQ(seen_by_page(mark_all_notifications_read_state(service_.app, session_.state, "all", std::nullopt)),
            "NOTIFICATION_READ_FAILED");
  // Four from the first call, then system and likes: 4 + 2 = 6. The system mark had already gone
  // out when likes failed, so a failed call can leave part of the work done.
  EXPECT_EQ(sent_paths().size(), 6u) << "the third and fourth are not sent";
  EXPECT_EQ(sent_paths().back(), "PATCH " + paths[1]);

  // The category is trimmed, and a single category sends one mark, to replies for comment.
  EXPECT_EQ(seen_by_page(mark_all_notifications_read_state(service_.app, session_.state, " comment ", std::nullopt)),
            R"({"updated":null})");
  EXPECT_EQ(sent_paths().back(), "PATCH " + paths[2]);
  EXPECT_EQ(sent_paths().size(), 7u);

  Session signed_out(false);
  // Like the list, this command checks the category before the session, so a signed-out caller
  // with a bad category does not see AUTH_REQUIRED.
  EXPECT_EQ(seen_by_page(mark_all_notifications_read_state(service_.app, signed_out.state, "Like", std::nullopt)),
            "INVALID_NOTIFICATION_CATEGORY");
  EXPECT_EQ(seen_by_page(mark_all_notifications_read_state(service_.app, signed_out.state, "like", std::nullopt)),
            "AUTH_REQUIRED");
  EXPECT_EQ(sent_paths().size(), 7u);
}

TEST_F(NotificationCommandsTest, AReadMarkForAChangedSessionIsNotSent) {
  // The snapshot is taken before the session is replaced, so it stands for a call that began under
  // the old sign-in.
  auto snapshot = account::stored_session_snapshot(session_.state);
  ASSERT_TRUE(snapshot.ok());
  ASSERT_TRUE(account::replace_session(session_.state, kOtherToken, 7200).ok());
  // This function takes the name used in the path, likes, and not the category name like.
  EXPECT_EQ(seen_by_page(mutate_notification_read(service_.app, 3, "likes", *snapshot, "en", session_.state)),
            "AUTH_SESSION_CHANGED");
  // The snapshot is still outdated, yet the name is what gets reported: it is checked before the
  // session is compared.
  EXPECT_EQ(seen_by_page(mutate_notification_read(service_.app, 3, "like", *snapshot, "en", session_.state)),
            "INVALID_NOTIFICATION_CATEGORY");
  EXPECT_EQ(sent(), 0u);
}

TEST_F(NotificationCommandsTest, ThePageReachesTheCommandsByName) {
  shell::ManagedStates states;
  // The new AuthState shares the fixture's store, so commands called by name find the same
  // signed-in session.
  states.manage<account::AuthState>(account::AuthState::Options{session_.store, {}, {}});
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{service_.app, states, platform};
  test::PageCalls calls(env);
  reply_all(page({}, false));
  service_.fake.on("GET", kCounts, ok(R"({"system":1,"like":0,"comment":0,"feedback":0})"));
  service_.fake.on("PATCH", "/v1/notifications/system/4/read", FakeReply::json(200, R"({"error":0})"));
  service_.fake.on("PATCH", "/v1/notifications/system/read-all", FakeReply::json(200, R"({"error":0})"));
  struct Case {
    const char* name;
    Json args;
    bool ok;
    std::string answer;
  };
  // Unknown fields are ignored and null counts as absent, but query and uuid themselves are
  // required. A limit of 256 does not fit a u8 and is refused while the arguments are read, so it
  // never reaches the step that lowers 51 to 255 to 50.
  const Case cases[] = {
      {"list_notifications", Json{{"query", {{"limit", 20}, {"unreadOnly", false}, {"extra", 1}}}, {"locale", "en"}}, true,
       R"({"cursor":null,"hasMore":false,"items":[],"limit":20})"},
      {"list_notifications", Json{{"query", {{"category", nullptr}, {"cursor", nullptr}, {"limit", nullptr}}}}, true,
       R"({"cursor":null,"hasMore":false,"items":[],"limit":20})"},
      {"get_notification_unread_counts", Json::object(), true,
       R"({"byCategory":{"comment":0,"feedback":0,"like":0,"system":1},"total":1})"},
      {"mark_notification_read", Json{{"uuid", "system:4"}}, true, "null"},
      {"mark_all_notifications_read", Json{{"category", "system"}}, true, R"({"updated":null})"},
      {"list_notifications", Json{{"query", {{"limit", 256}}}}, false,
       "invalid args `query` for command `list_notifications`: invalid value: integer `256`, expected u8"},
      {"list_notifications", Json{{"query", {{"limit", 2.5}}}}, false, ""},
      {"list_notifications", Json{{"query", {{"cursor", 5}}}}, false, ""},
      {"list_notifications", Json::object(), false, ""},
      {"mark_notification_read", Json::object(), false, ""},
  };
  for (const Case& c : cases) {
    const auto answered = calls.call(c.name, c.args);
    ASSERT_TRUE(answered.has_value()) << c.name;
    ASSERT_EQ(answered->ok, c.ok) << c.name << ": " << answered->value.dump();
    // An empty answer means that only the failure is checked and the wording of the error is left
    // open.
    if (c.answer.empty()) continue;
    // A success is compared by its JSON text, a failure by its error text.
    EXPECT_EQ(answered->ok ? answered->value.dump() : answered->error(), c.answer) << c.name;
  }
}

}  // namespace
}  // namespace zuvo::messages
