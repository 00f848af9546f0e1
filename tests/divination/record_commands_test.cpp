// The record commands against the loopback fake service through the real
// dispatcher: list queries and cursor checks, the lenient list reading,
// fetch and delete, the save bodies byte for byte, and a save read back.
#include "divination_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo::divination {
namespace {

using namespace test_support;
using test::FakeReply;

// One row for each divination family, so that a single test body can check the four of them. The
// commands differ in paths, error codes and item shape, and a test that loops over the rows must
// name the family in its failure text, since a bare mismatch would not show which row broke.
struct Family {
  const char* name;  // as in the command names
  const char* path;  // list, save and delete
  // The record id is appended directly, so the trailing slash belongs to the value: "/v1/qimen/"
  // and "12" give "/v1/qimen/12".
  const char* record_path;
  const char* prefix;  // of the error codes
  const char* cursor_code;
  // Kept apart from the delete code because the two commands refuse a bad id with different codes
  // in every family but liuyao.
  const char* record_id_code;
  const char* delete_id_code;
  // Builds a well-formed service item with the given id, which a test then alters or sends as it
  // is.
  Json (*item)(std::int64_t);
};

// The codes are written out because they cannot be derived from the command name: xiao_liu_ren
// uses the prefix XIAOLIU, and three families share INVALID_DIVINATION_CURSOR while liuyao has a
// cursor code of its own. The qimen record path also has no "report" part. A new family needs its
// own row here, and the loops below then cover it.
const Family kFamilies[] = {
    {"liuyao", "/v1/liuyao", "/v1/liuyao/report/", "LIUYAO", "INVALID_LIUYAO_CURSOR", "INVALID_LIUYAO_RECORD_ID",
     "INVALID_LIUYAO_RECORD_ID", liuyao_item},
    {"meihua", "/v1/meihua-yishu", "/v1/meihua-yishu/report/", "MEIHUA", "INVALID_DIVINATION_CURSOR",
     "INVALID_MEIHUA_RECORD_ID", "INVALID_DIVINATION_RECORD_ID", meihua_item},
    {"qimen", "/v1/qimen", "/v1/qimen/", "QIMEN", "INVALID_DIVINATION_CURSOR", "INVALID_QIMEN_RECORD_ID",
     "INVALID_DIVINATION_RECORD_ID", qimen_item},
    {"xiao_liu_ren", "/v1/xiao-liu-ren", "/v1/xiao-liu-ren/report/", "XIAOLIU", "INVALID_DIVINATION_CURSOR",
     "INVALID_XIAOLIU_RECORD_ID", "INVALID_DIVINATION_RECORD_ID", xiao_liu_ren_item},
};

std::string list_of(const Family& f) { return std::string("list_") + f.name + "_records"; }
std::string get_of(const Family& f) { return std::string("get_") + f.name + "_record"; }
std::string delete_of(const Family& f) { return std::string("delete_") + f.name + "_record"; }

// The query as sent, in its order.
std::string query_of(const test::RecordedRequest& request) {
  // The query is returned as one string rather than parsed, so a comparison also catches a changed
  // parameter order or an unexpected extra parameter. A target without a query gives the empty
  // string.
  const auto at = request.target.find('?');
  return at == std::string::npos ? "" : request.target.substr(at + 1);
}

// A list reply with the given items, in the shape every family reads.
std::string page_reply(const Json& items, const Json& pagination = Json::object()) {
  // The default empty pagination makes the command work out the paging fields itself, from the
  // limit it asked for and the items it kept.
  return envelope(Json{{"items", items}, {"pagination", pagination}});
}

// Shows two rules together: a limit out of range is pulled into 1 to 50, while a cursor that is
// zero or negative is refused outright. The second half runs the same argument checks without a
// session to fix their order.
TEST(RecordListTest, QueriesClampTheLimitAndRefuseBadCursorsBeforeTheSession) {
  for (const Family& f : kFamilies) {
    RecordCommands commands;
    commands.fake().on("GET", f.path, FakeReply::json(200, page_reply(Json::array())));
    struct Case {
      const char* args;
      const char* query;  // empty: refused with the cursor code
    };
    // An absent limit becomes 20, 0 becomes 1, and both 51 and 1000 become 50. The locale must not
    // show up in the query, since it travels in a header.
    const Case cases[] = {
        {"{}", "limit=20"},
        {R"({"limit":0})", "limit=1"},
        {R"({"limit":51})", "limit=50"},
        {R"({"limit":1000,"lastId":1520})", "limit=50&lastId=1520"},
        {R"({"limit":20,"lastId":1520,"locale":"zh-Hant"})", "limit=20&lastId=1520"},
        {R"({"lastId":0})", ""},
        {R"({"lastId":-5})", ""},
    };
    for (const Case& c : cases) {
      // The same fake service has already answered the earlier rows, so a refused row is judged by
      // an unchanged count and not by an empty list.
      const std::size_t before = commands.fake().requests().size();
      const std::string seen = commands.call(list_of(f), c.args);
      if (*c.query == '\0') {
        EXPECT_EQ(seen, f.cursor_code) << f.name << " " << c.args;
        EXPECT_EQ(commands.fake().requests().size(), before) << f.name << " " << c.args;
        continue;
      }
      // The expected limit is cut out of the expected query. In "limit=50&lastId=1520" the
      // ampersand is at index 8, so two characters are taken from index 6, giving "50". Without an
      // ampersand the count becomes huge and substr stops at the end of the string.
      EXPECT_EQ(seen, R"({"hasMore":false,"items":[],"lastId":null,"limit":)" +
                          std::string(c.query).substr(6, std::string(c.query).find('&') - 6) + R"(,"total":0})")
          << f.name << " " << c.args;
      // Earlier rows sent requests to the same path, so the last one is the request that belongs
      // to this row.
      const auto sent = commands.fake().requests("GET", f.path).back();
      EXPECT_EQ(query_of(sent), c.query) << f.name;
      EXPECT_EQ(sent.header("authorization"), "Bearer " + kToken);
      // Without a locale argument the request must carry zh-Hans; the row that passes zh-Hant must
      // see it arrive unchanged.
      EXPECT_EQ(sent.header("x-custom-lang"), std::string(c.args).find("zh-Hant") != std::string::npos ? "zh-Hant"
                                                                                                       : "zh-Hans");
    }
    // Checked even when signed out; otherwise the session is required.
    RecordCommands signed_out(false);
    // A bad argument wins over the missing session. The pairs below use 0 and then 1 to show both
    // answers for fetch and delete too.
    EXPECT_EQ(signed_out.call(list_of(f), R"({"lastId":0})"), f.cursor_code);
    EXPECT_EQ(signed_out.call(list_of(f), "{}"), "AUTH_REQUIRED");
    EXPECT_EQ(signed_out.call(get_of(f), R"({"recordId":0})"), f.record_id_code);
    EXPECT_EQ(signed_out.call(get_of(f), R"({"recordId":1})"), "AUTH_REQUIRED");
    EXPECT_EQ(signed_out.call(delete_of(f), R"({"recordId":0})"), f.delete_id_code);
    EXPECT_EQ(signed_out.call(delete_of(f), R"({"recordId":1})"), "AUTH_REQUIRED");
    // Neither kind of refusal may cost a request, so the service must have seen nothing from the
    // signed-out page.
    EXPECT_TRUE(signed_out.fake().requests().empty());
  }
}

TEST(RecordListTest, LiuyaoFiltersByStatus) {
  RecordCommands commands;
  commands.fake().on("GET", "/v1/liuyao", FakeReply::json(200, page_reply(Json::array())));
  // Both arguments are bad here; the cursor code must come out, which fixes the cursor check ahead
  // of the status check.
  EXPECT_EQ(commands.call("list_liuyao_records", R"({"lastId":0,"status":3})"), "INVALID_LIUYAO_CURSOR");
  EXPECT_EQ(commands.call("list_liuyao_records", R"({"status":3})"), "INVALID_LIUYAO_STATUS");
  // A status of 3 is read and then refused by the command's own rule, but 200 already fails while
  // the arguments are read, so it gets the general argument error. Searching backwards from
  // position 0 makes this a prefix test, leaving the rest of the message free to change.
  EXPECT_EQ(commands.call("list_liuyao_records", R"({"status":200})")
                .rfind("invalid args `status` for command `list_liuyao_records`", 0),
            0u);
  EXPECT_TRUE(commands.fake().requests().empty());
  // A negative status is a valid filter. This is an ASSERT because the next line takes the last
  // recorded request, which must exist.
  ASSERT_EQ(commands.call_json("list_liuyao_records", R"({"lastId":9,"limit":75,"status":-2})")["limit"], 50);
  // The status comes after the cursor, and the limit sent is the clamped 50, not the 75 that was
  // asked for.
  EXPECT_EQ(query_of(commands.fake().requests("GET", "/v1/liuyao").back()), "limit=50&lastId=9&status=-2");
}

// The list commands accept more reply shapes than the fetch command does: an error code given as
// decimal text, a reply without an error member and even a bare array all count as success.
// RecordFetchTest holds the stricter counterpart.
TEST(RecordListTest, ListRepliesAreReadLeniently) {
  struct Case {
    const char* what;
    std::string body;
    std::string expected;  // an error text, or the page's ids
  };
  // Only the part of the code that the families share. A row whose expected text equals this gets
  // the family's prefix in front further down, so the table need not be repeated for each family.
  const std::string failed = "_RECORDS_LOAD_FAILED";
  // In a list refusal the message is trimmed, so " busy " is shown as "busy", and a number such as
  // 404 is shown as text. A message that is blank or 241 characters long gives way to the family's
  // own code.
  const std::vector<Case> cases = {
      {"error as the text 0", R"({"error":"0","data":{"items":[]}})", "[]"},
      {"error 1 with a blank message", R"({"error":1,"message":"  "})", failed},
      {"error 5 with a padded message", R"({"error":5,"message":" busy "})", "busy"},
      {"error as decimal text with a number message", R"({"error":"1003","message":404})", "404"},
      {"message of 241 characters", R"({"error":5,"message":")" + std::string(241, 'm') + "\"}", failed},
      // An error that cannot be read is a refusal, not an empty success.
      {"error 1.5", R"({"error":1.5})", failed},
      {"error as a word", R"({"error":"bad","data":{"items":[]}})", failed},
      {"error null", R"({"error":null})", failed},
      {"no error at all", R"({"items":[]})", "[]"},
      {"a JSON array", "[]", "[]"},
      {"items sorted, malformed ones dropped", R"({"error":0,"data":{"items":["x",)" + liuyao_item(5).dump() + "," +
                                                   liuyao_item(9).dump() + "," + liuyao_item(7).dump() + "]}}",
       "[9,7,5]"},
  };
  for (const Family& f : kFamilies) {
    for (const Case& c : cases) {
      // A new service and session for each row, so that a reply registered for one row cannot
      // answer another.
      RecordCommands commands;
      std::string body = c.body;
      // Every family's own items.
      for (std::int64_t id : {5, 7, 9}) {
        // The table is written with liuyao items. Their exact JSON text is looked up in the body
        // and replaced by this family's item with the same id; rows without items have no match
        // and stay as they are. The ids must therefore be the same ones the table uses.
        const std::string from = liuyao_item(id).dump();
        if (auto at = body.find(from); at != std::string::npos) body.replace(at, from.size(), f.item(id).dump());
      }
      commands.fake().on("GET", f.path, FakeReply::json(200, body));
      const Json seen = commands.call_json(list_of(f), "{}");
      std::string got;
      // A page arrives as an object and an error as a JSON string. Both are brought to plain text
      // here so that one comparison serves either outcome.
      if (seen.is_object()) {
        Json ids = Json::array();
        for (const Json& item : seen["items"]) ids.push_back(item["id"]);
        got = ids.dump();
      } else {
        got = seen.get<std::string>();
      }
      // For meihua, for example, this gives "MEIHUA_RECORDS_LOAD_FAILED"; other rows are compared
      // as written.
      const std::string expected = c.expected == failed ? f.prefix + failed : c.expected;
      EXPECT_EQ(got, expected) << f.name << ": " << c.what;
    }
  }
}

// The page without its records' other members: ids, then the paging fields.
std::string page_outline(const Json& page) {
  // An error text is passed through as it is, so a failed comparison shows the error instead of a
  // missing member.
  if (!page.is_object()) return page.dump();
  Json outline = page;
  Json ids = Json::array();
  for (const Json& item : page["items"]) ids.push_back(item["id"]);
  outline["items"] = ids;
  return outline.dump();
}

// The three replies are used up in order, one for each call below, so the calls cannot be
// reordered without moving the replies along with them.
TEST(RecordListTest, LiuyaoPagesComeFromTheContainerOnly) {
  RecordCommands commands;
  const Json items = Json::array({liuyao_item(5), liuyao_item(9), liuyao_item(7)});
  const Json three_and_a_broken_one = Json::array({liuyao_item(1), liuyao_item(2), liuyao_item(3), Json{{"id", 4}}});
  // The first reply gives a lastId of 0, which is no usable cursor, so the id of the last record
  // after sorting, 5, takes its place. The second puts the list directly in the data, a shape that
  // liuyao does not read as a page.
  commands.fake().on_sequence("GET", "/v1/liuyao",
                              {FakeReply::json(200, page_reply(items, {{"hasMore", true}, {"lastId", 0}})),
                               FakeReply::json(200, envelope(items)),
                               FakeReply::json(200, envelope(Json{{"items", three_and_a_broken_one}}))});
  EXPECT_EQ(page_outline(commands.call_json("list_liuyao_records", "{}")),
            R"({"hasMore":true,"items":[9,7,5],"lastId":5,"limit":20,"total":3})");
  EXPECT_EQ(page_outline(commands.call_json("list_liuyao_records", "{}")),
            R"({"hasMore":false,"items":[],"lastId":null,"limit":20,"total":0})");
  // The service sent a full page; the broken item must not end the paging.
  EXPECT_EQ(page_outline(commands.call_json("list_liuyao_records", R"({"limit":4})")),
            R"({"hasMore":true,"items":[3,2,1],"lastId":1,"limit":4,"total":3})");
}

// The counterpart of the liuyao test above, hence the skip. The service's values win over derived
// ones: lastId is 88 although the lowest id is 3, the limit is 10 although 20 was asked for, and
// the total is 3 although two items came.
TEST(RecordListTest, GenericListsReadADataListBesideATopLevelPagination) {
  for (const Family& f : kFamilies) {
    if (std::string(f.name) == "liuyao") continue;
    RecordCommands commands;
    const Json reply{{"error", 0},
                     {"data", Json::array({f.item(3), f.item(4)})},
                     {"pagination", {{"hasMore", false}, {"lastId", 88}, {"limit", 10}, {"total", 3}}}};
    commands.fake().on("GET", f.path, FakeReply::json(200, reply.dump()));
    EXPECT_EQ(page_outline(commands.call_json(list_of(f), "{}")),
              R"({"hasMore":false,"items":[4,3],"lastId":88,"limit":10,"total":3})")
        << f.name;
  }
}

TEST(RecordTransportTest, ReadsAreRepeatedOnceAndDeletesNever) {
  for (const Family& f : kFamilies) {
    RecordCommands commands;
    // The 503 must be hidden from the page: the call succeeds with the second reply, and the
    // request count of 2 shows exactly one repeat.
    commands.fake().on_sequence("GET", f.path,
                                {FakeReply::json(503, "{}"), FakeReply::json(200, page_reply(Json::array()))});
    commands.fake().on("DELETE", f.path, FakeReply::json(503, R"({"error":1,"message":" down "})"));
    commands.fake().on("GET", std::string(f.record_path) + "7", FakeReply::json(401, "{}"));
    EXPECT_EQ(commands.call_json(list_of(f), "{}")["total"], 0) << f.name;
    EXPECT_EQ(commands.fake().requests("GET", f.path).size(), 2u) << f.name;
    // The service's message is passed on with its spaces, and the single request below shows that
    // the 503 was not followed by a second delete.
    EXPECT_EQ(commands.call(delete_of(f), R"({"recordId":7})"), " down ") << f.name;
    EXPECT_EQ(commands.fake().requests("DELETE", f.path).size(), 1u) << f.name;
    // A 401 is not repeated either, and it ends the session. These calls must stay last in the
    // loop body, since commands that need the session would be refused after them.
    EXPECT_EQ(commands.call(get_of(f), R"({"recordId":7})"), "AUTH_EXPIRED") << f.name;
    EXPECT_EQ(commands.fake().requests("GET", std::string(f.record_path) + "7").size(), 1u) << f.name;
    // The same call now gets a different answer, because the session was dropped by the 401 before
    // it.
    EXPECT_EQ(commands.call(get_of(f), R"({"recordId":7})"), "AUTH_REQUIRED") << f.name;
  }
}

TEST(RecordFetchTest, FetchAnswersTheRecordOrItsCodes) {
  for (const Family& f : kFamilies) {
    const std::string path = std::string(f.record_path) + "12";
    const std::string prefix = f.prefix;
    // A status of 5 breaks a required rule in every family, so the item is no record although the
    // reply itself reports success.
    Json bad_item = f.item(12);
    bad_item["status"] = 5;
    // Put into the item for every family, so the qimen check below proves that the answer was left
    // out and not merely absent.
    Json with_answer = f.item(12);
    with_answer["answerContent"] = "卦辞";
    struct Case {
      const char* what;
      std::string body;
      std::string expected;  // error text, or "<record>"
    };
    // Stricter than the list reading: the text "0" is not accepted as an error number, and a
    // message keeps its spaces, so " busy " is passed on whole. Blank messages and those of 241
    // characters still give way to the family's code.
    const std::vector<Case> cases = {
        {"record with its answer", envelope(with_answer), "<record>"},
        {"data null", R"({"error":0,"data":null})", prefix + "_RECORD_INVALID_RESPONSE"},
        {"no record in data", envelope(bad_item), prefix + "_RECORD_INVALID_RESPONSE"},
        {"message with spaces", R"({"error":5,"message":" busy "})", " busy "},
        {"message of two spaces", R"({"error":5,"message":"  "})", prefix + "_RECORD_LOAD_FAILED"},
        {"message of 241", R"({"error":5,"message":")" + std::string(241, 'm') + "\"}", prefix + "_RECORD_LOAD_FAILED"},
        {"error as text", R"({"error":"0","data":{}})", "返回了无法识别的结果"},
    };
    for (const Case& c : cases) {
      RecordCommands commands;
      commands.fake().on("GET", path, FakeReply::json(200, c.body));
      const Json seen = commands.call_json(get_of(f), R"({"recordId":12})");
      // The marker stands for a successful record; checking the id and one member is enough here,
      // as the projection tests compare whole records.
      if (c.expected == "<record>") {
        ASSERT_TRUE(seen.is_object()) << f.name << ": " << seen.dump();
        EXPECT_EQ(seen["id"], 12) << f.name;
        // The chart view opens without the report.
        EXPECT_EQ(seen.contains("answerContent"), std::string(f.name) != "qimen") << f.name;
      } else if (c.expected == "返回了无法识别的结果") {
        // Compared by fragment, because the text around it is not part of what this test fixes.
        EXPECT_NE(seen.get<std::string>().find(c.expected), std::string::npos) << f.name << ": " << c.what;
      } else {
        EXPECT_EQ(seen, Json(c.expected)) << f.name << ": " << c.what;
      }
    }
  }
}

// The request carries the id in a JSON body, not in the path, and the reply is filtered before the
// page sees it.
TEST(RecordDeleteTest, DeleteSendsTheIdAndPassesTheSummaryOn) {
  for (const Family& f : kFamilies) {
    RecordCommands commands;
    // One reply for each of the four calls below: a mixed summary, data that is no object, no data
    // at all, and an oversized reply.
    commands.fake().on_sequence(
        "DELETE", f.path,
        {FakeReply::json(200, envelope(Json{{"deleted", {12, "13", 0, -4, 14.0, 15}}, {"not_found", {3}}})),
         FakeReply::json(200, R"({"error":0,"data":true})"), FakeReply::json(200, R"({"error":0})"),
         FakeReply::json(200, R"({"error":0,"data":")" + std::string(1'100'000, 'x') + "\"}")});
    // From the mixed list 12 and 15 remain; the text "13", the zero, the negative number and the
    // fraction 14.0 are dropped. The member not_found is not read under that spelling, so notFound
    // stays empty.
    EXPECT_EQ(commands.call(delete_of(f), R"({"recordId":12,"locale":"ja"})"),
              R"({"archived":[],"deleted":[12,15],"notFound":[],"skipped":[]})")
        << f.name;
    // Taken before the next delete is sent, while the last request is still the one with the
    // locale.
    const auto sent = commands.fake().requests("DELETE", f.path).back();
    EXPECT_EQ(sent.body, R"({"ids":[12]})") << f.name;
    EXPECT_EQ(sent.header("x-custom-lang"), "ja") << f.name;
    EXPECT_EQ(commands.call(delete_of(f), R"({"recordId":12})"),
              R"({"archived":[],"deleted":[],"notFound":[],"skipped":[]})")
        << f.name;
    // Data of the wrong type still counts as an empty summary, but a reply without data is an
    // error.
    EXPECT_EQ(commands.call(delete_of(f), R"({"recordId":12})"), std::string(f.prefix) + "_DELETE_INVALID_RESPONSE")
        << f.name;
    // Delete replies are held to 1 MiB.
    EXPECT_NE(commands.call(delete_of(f), R"({"recordId":12})").find("删除返回内容异常"), std::string::npos) << f.name;
  }
}

}  // namespace
}  // namespace zuvo::divination
