// The points history: the record projection, the page and its cursor, the
// strict envelope, the argument checks before the session, and the request
// and reply rules against the loopback fake service.
#include "account/account_points.h"


#include "account_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zuvo::account {
namespace {

using namespace account_test;
using namespace std::chrono_literals;
using test::FakeReply;

// The path alone, without a query string. The fake service is registered and searched by it, while
// the query that was sent is checked through each request's full target.
constexpr std::string_view kPoints = "/v1/users/points-history";

// Folds the optional record into one text, so a single table can hold both outcomes: a kept item
// gives its dumped JSON and an item without a record gives the word skipped. The dump writes keys
// in alphabetical order, so the expected texts must do the same.
std::string record_text(std::string_view item) {
  auto record = public_account_points_record(Json::parse(item));
  return record ? Json(*record).dump() : "skipped";
}

// The day is id % 9 + 1, which stays a single digit after the literal 0 and keeps the date well
// formed for any positive id: id 9 gives 01 and id 17 gives 09.
std::string item(int id, std::string_view extra = "") {
  return R"({"id":)" + std::to_string(id) + R"(,"action":1,"amount":5,"createdAt":"2024-01-0)" +
         std::to_string(id % 9 + 1) + R"(")" + std::string(extra) + "}";
}

Json page_of(const std::string& data, const std::string& pagination, std::uint8_t size) {
  return Json(account_points_page(Json::parse(data), Json::parse(pagination), size));
}

// An item that breaks one of the rules is dropped whole rather than filled with a default. Only
// the optional parts have defaults: an absent amount becomes 0.0 and an absent action type becomes
// an empty text.
TEST(AccountPointsProjection, ItemsNeedAnIdAnActionAndACreationTime) {
  struct Case {
    const char* item;
    std::string answer;
  };
  // Amounts lose their sign and stop at 1e9, so -30 gives 30.0 and the text 5e9 gives
  // 1000000000.0. An absent note takes the action type. The action may be 0 or 1 as a number or as
  // text, but true, 2 and -1 drop the item, and so does a blank id or one of 33 characters.
  const Case cases[] = {
      {R"({"id":7,"action":1,"actionType":"签到","amount":-30,"createdAt":"2024-01-02","note":"每日"})",
       R"({"action":1,"actionType":"签到","amount":30.0,"createdAt":"2024-01-02","id":"7","note":"每日"})"},
      {R"({"id":"a1","action":"0","action_type":"报告","amount":"5e9","created_at":"t"})",
       R"({"action":0,"actionType":"报告","amount":1000000000.0,"createdAt":"t","id":"a1","note":"报告"})"},
      {R"({"id":1,"action":0,"createdAt":"t"})",
       R"({"action":0,"actionType":"","amount":0.0,"createdAt":"t","id":"1","note":""})"},
      {R"({"action":1,"createdAt":"t"})", "skipped"},
      {R"({"id":" ","action":1,"createdAt":"t"})", "skipped"},
      {R"({"id":1,"action":2,"createdAt":"t"})", "skipped"},
      {R"({"id":1,"action":-1,"createdAt":"t"})", "skipped"},
      {R"({"id":1,"action":true,"createdAt":"t"})", "skipped"},
      {R"({"id":1,"createdAt":"t"})", "skipped"},
      {R"({"id":1,"action":1})", "skipped"},
      {R"({"id":")" "123456789012345678901234567890123" R"(","action":1,"createdAt":"t"})", "skipped"},
      {R"([1,2])", "skipped"},
      {R"("text")", "skipped"},
  };
  for (const Case& c : cases) EXPECT_EQ(record_text(c.item), c.answer) << c.item;
}

// The cursor comes from pagination when that holds a usable number, otherwise from the id of the
// last kept item. A pagination cursor of 0 counts as absent, so item 881 supplies the cursor
// there, and an id such as A17 that is no number leaves it null.
TEST(AccountPointsProjection, ThePageTakesItsCursorAndMoreFlagFromPaginationOrTheItems) {
  struct Case {
    const char* what;
    std::string data;
    std::string pagination;
    std::uint8_t size;
    bool has_more;
    // Held as JSON so that a case can expect either a number or null. A cursor that arrives as
    // text, such as 56 in quotes, is still expected back as a number.
    Json last_id;
    std::size_t count;
  };
  const std::string two = R"({"items":[)" + item(1) + "," + item(2) + "]}";
  // Only a real boolean decides the flag. Without one, a page is taken to have more when it is
  // full: two items with size 2 give true and the same two with size 5 give false. The number 1 is
  // therefore ignored in both cases, and a null hasMore still keeps the snake_case key from being
  // read.
  const Case cases[] = {
      {"cursor from pagination", two, R"({"lastId":55})", 20, false, 55, 2},
      {"snake cursor", two, R"({"last_id":"56"})", 20, false, 56, 2},
      {"pagination 0 falls back to the last id", R"({"items":[{"id":"881","action":1,"createdAt":"t"}]})",
       R"({"lastId":0})", 20, false, 881, 1},
      {"last id not a number", R"({"items":[{"id":"A17","action":1,"createdAt":"t"}]})", "null", 20, false, nullptr,
       1},
      {"negative last id kept", R"({"items":[{"id":"-4","action":1,"createdAt":"t"}]})", "null", 20, false, -4, 1},
      {"no items, no cursor", R"({"items":[]})", "{}", 20, false, nullptr, 0},
      {"items not an array", R"({"items":{"id":1}})", "{}", 20, false, nullptr, 0},
      {"no items key", R"({})", "{}", 20, false, nullptr, 0},
      {"full page without flag", two, "{}", 2, true, 2, 2},
      {"hasMore false on a full page", two, R"({"hasMore":false})", 2, false, 2, 2},
      {"hasMore 1 is not a flag", two, R"({"hasMore":1})", 2, true, 2, 2},
      {"hasMore 1 on a short page", two, R"({"hasMore":1})", 5, false, 2, 2},
      {"hasMore true on an empty page", R"({"items":[]})", R"({"has_more":true})", 20, true, nullptr, 0},
      {"hasMore null hides has_more", two, R"({"hasMore":null,"has_more":false})", 2, true, 2, 2},
  };
  for (const Case& c : cases) {
    const Json page = page_of(c.data, c.pagination, c.size);
    EXPECT_EQ(page["hasMore"], c.has_more) << c.what;
    EXPECT_EQ(page["lastId"], c.last_id) << c.what;
    EXPECT_EQ(page["items"].size(), c.count) << c.what;
    EXPECT_EQ(page["limit"], c.size) << c.what;
  }

  // 25 items, three of the first 20 without createdAt: 20 kept from the first 23.
  std::string items;
  // Broken items must not use up room on the page. Taking the first 20 raw items and then dropping
  // numbers 3, 9 and 14 would leave 17 items, end at id 20 and look like a short page with nothing
  // after it.
  for (int i = 1; i <= 25; ++i) {
    const bool broken = i == 3 || i == 9 || i == 14;
    if (i > 1) items += ',';
    items += broken ? R"({"id":)" + std::to_string(i) + R"(,"action":1})" : item(i);
  }
  const Json page = page_of(R"({"items":[)" + items + "]}", "{}", 20);
  // An assertion that stops the test, because back() on an empty list in the next check would be
  // undefined.
  ASSERT_EQ(page["items"].size(), 20u);
  EXPECT_EQ(page["items"].back()["id"], "23");
  // The record's id is text while the cursor is a number, so the same item appears as 23 in quotes
  // above and as a plain 23 here.
  EXPECT_EQ(page["lastId"], 23);
  EXPECT_EQ(page["hasMore"], true);
}

// GoogleTest builds a new fixture object for each test, so registered replies and the list of
// recorded requests start empty every time. The checks on request counts depend on that.
class AccountPointsCommandTest : public ::testing::Test {
 protected:
  // Reduces the result to the one text a page would see: the JSON of the page on success, or the
  // bare error text on failure. That lets the tables below compare both with a plain string.
  std::string list(Session& session, AccountPointsQuery query) {
    return seen_by_page(list_account_points_state(service_.app, session.state, query));
  }
  Service service_;
};

TEST_F(AccountPointsCommandTest, ArgumentsAreCheckedBeforeTheSessionAndNothingIsSent) {
  struct Case {
    std::optional<std::uint8_t> action;
    std::optional<std::int64_t> last_id;
    std::string answer;
  };
  // The session is signed out throughout, so each answer shows how far the call got. Action 2 with
  // cursor 0 breaks two rules and reports the action, while action 1 with cursor 3 passes both
  // checks and only then meets the missing session.
  const Case cases[] = {
      {2, 0, "INVALID_ACCOUNT_POINTS_ACTION"},  // the action is tested first
      {255, {}, "INVALID_ACCOUNT_POINTS_ACTION"},
      {{}, 0, "INVALID_ACCOUNT_POINTS_CURSOR"},
      {1, -5, "INVALID_ACCOUNT_POINTS_CURSOR"},
      {1, 3, "AUTH_REQUIRED"},
  };
  for (const Case& c : cases) {
    Session signed_out(false);
    EXPECT_EQ(list(signed_out, AccountPointsQuery{c.action, c.last_id, 10, std::nullopt}), c.answer);
  }
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_F(AccountPointsCommandTest, TheQueryCarriesThePageSizeCursorAndFilterInOrder) {
  service_.fake.on("GET", std::string(kPoints), FakeReply::json(200, R"({"error":0,"data":{"items":[]}})"));
  struct Case {
    std::optional<std::uint8_t> action;
    std::optional<std::int64_t> last_id;
    std::optional<std::uint8_t> limit;
    const char* locale;  // none: null
    std::string target;
    std::uint8_t page_size;
  };
  // An absent limit becomes 20 and a given one is clamped to 1 through 50, so 0 is sent as 1 and
  // 80 as 50. Action 0 is a real filter and must appear in the query, so it may not be confused
  // with an absent action.
  const Case cases[] = {
      {{}, {}, {}, nullptr, "/v1/users/points-history?limit=20", 20},
      {{}, {}, 0, nullptr, "/v1/users/points-history?limit=1", 1},
      {{}, {}, 80, nullptr, "/v1/users/points-history?limit=50", 50},
      {0, 881, 30, "ja", "/v1/users/points-history?limit=30&lastId=881&action=0", 30},
      {1, {}, {}, nullptr, "/v1/users/points-history?limit=20&action=1", 20},
  };
  for (const Case& c : cases) {
    Session session;
    AccountPointsQuery query{c.action, c.last_id, c.limit, std::nullopt};
    if (c.locale != nullptr) query.locale = c.locale;
    const Json page = Json::parse(list(session, query));
    EXPECT_EQ(page["limit"], c.page_size);
    // The fake service keeps the requests of earlier rounds, so the last entry is the one this
    // case sent. The emptiness check has to come first because back() needs an element.
    const auto seen = service_.fake.requests("GET", kPoints);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().target, c.target);
    EXPECT_EQ(seen.back().header("authorization"), "Bearer " + kToken);
    // A case without a locale expects the default language to be sent, not a missing header.
    EXPECT_EQ(seen.back().header("x-custom-lang"), c.locale != nullptr ? c.locale : "zh-Hans");
    EXPECT_EQ(seen.back().header("x-platform"), "macos");
  }
}

TEST_F(AccountPointsCommandTest, RepliesAreReadStrictlyWithTheHistorysLabel) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // The error must be an integer, and a repeated key is refused while an unknown one is ignored.
  // The service's message is passed on with its blanks, but one of 241 characters gives way to the
  // error code. In the size cases the fixed JSON text takes 30 bytes, so 1,048,576 - 30 letters
  // fill exactly 1 MiB and one letter more is refused.
  const Case cases[] = {
      {"page", FakeReply::json(200, R"({"error":0,"data":{"items":[{"id":3,"action":1,"createdAt":"t"}]},)"
                                    R"("pagination":{"hasMore":false},"extra":1})"),
       R"({"hasMore":false,"items":[{"action":1,"actionType":"","amount":0.0,"createdAt":"t","id":"3","note":""}],)"
       R"("lastId":3,"limit":20})"},
      {"error as text", FakeReply::json(200, R"({"error":"0","data":{}})"), "泓贝明细返回了无法识别的结果"},
      {"error as fraction", FakeReply::json(200, R"({"error":0.0,"data":{}})"), "泓贝明细返回了无法识别的结果"},
      {"no error", FakeReply::json(200, R"({"data":{}})"), "泓贝明细返回了无法识别的结果"},
      {"pagination twice", FakeReply::json(200, R"({"error":0,"data":{},"pagination":{},"pagination":{}})"),
       "泓贝明细返回了无法识别的结果"},
      {"message not a text", FakeReply::json(200, R"({"error":0,"data":{},"message":3})"),
       "泓贝明细返回了无法识别的结果"},
      {"service message", FakeReply::json(200, R"({"error":5,"message":" 请稍后 "})"), " 请稍后 "},
      {"long message", FakeReply::json(200, R"({"error":5,"message":")" + std::string(241, 'x') + R"("})"),
       "ACCOUNT_POINTS_LOAD_FAILED"},
      {"null data", FakeReply::json(200, R"({"error":0,"data":null})"), "ACCOUNT_POINTS_INVALID_RESPONSE"},
      {"error status", FakeReply::json(403, "{}"), "泓贝明细暂不可用（403）"},
      {"exactly 1 MiB", FakeReply::json(200, R"({"error":0,"data":{},"pad":")" +
                                                 std::string(1'048'576 - 30, 'p') + R"("})"),
       R"({"hasMore":false,"items":[],"lastId":null,"limit":20})"},
      {"1 MiB and a byte", FakeReply::json(200, R"({"error":0,"data":{},"pad":")" +
                                                    std::string(1'048'576 - 29, 'p') + R"("})"),
       "泓贝明细返回内容异常"},
  };
  for (const Case& c : cases) {
    // Registering the same method and path again puts the new reply in place of the previous
    // case's, which the loop relies on.
    service_.fake.on("GET", std::string(kPoints), c.reply);
    Session session;
    EXPECT_EQ(list(session, {}), c.answer) << c.what;
  }
}

TEST_F(AccountPointsCommandTest, A401AndATransportFailureHaveTheirCodes) {
  service_.fake.on("GET", std::string(kPoints), FakeReply::json(401, "{}"));
  Session session;
  EXPECT_EQ(list(session, {}), "AUTH_EXPIRED");
  // The 401 also removes the stored session, so the next call made with it would find nobody
  // signed in.
  EXPECT_FALSE(session.store->contents().has_value());

  service_.fake.on("GET", std::string(kPoints), FakeReply::dropped());
  // The failure case needs a second session. The first one has just been ended, and with it the
  // call would stop before it reached the network.
  Session other;
  EXPECT_EQ(list(other, {}), "ACCOUNT_POINTS_NETWORK_ERROR");
}

TEST_F(AccountPointsCommandTest, TheDispatcherRefusesArgumentsOutsideTheirTypes) {
  service_.fake.on("GET", std::string(kPoints), FakeReply::json(200, R"({"error":0,"data":{"items":[]}})"));
  Session session;
  shell::HeadlessPlatform platform;
  AccountPage page(service_.app, session, platform);
  auto call = [&](Json args) { return page.call("list_account_points", std::move(args)); };
  // Each value fails on its type or range: 300 and -1 do not fit the 8-bit limit, the action is
  // text, and the cursor is a fraction. They are refused, not clamped, unlike a limit of 80, which
  // fits its type and is reduced later.
  for (const Json& bad : {Json{{"limit", 300}}, Json{{"limit", -1}}, Json{{"action", "1"}}, Json{{"lastId", 1.5}}}) {
    EXPECT_FALSE(call(bad).ok) << bad.dump();
  }
  EXPECT_TRUE(service_.fake.requests().empty());
  // A null locale counts as absent, and the arguments are matched by name, so their order here has
  // no effect on the order in the query string.
  shell::Reply listed = call(Json{{"lastId", 9}, {"limit", 5}, {"action", 0}, {"locale", nullptr}});
  ASSERT_TRUE(listed.ok) << listed.value;
  EXPECT_EQ(listed.value.dump(), R"({"hasMore":false,"items":[],"lastId":null,"limit":5})");
  EXPECT_EQ(service_.fake.requests().back().target, "/v1/users/points-history?limit=5&lastId=9&action=0");
}

}  // namespace
}  // namespace zuvo::account
