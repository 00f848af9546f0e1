// The archive commands: the save input's checks in their order, then list,
// save and delete against the loopback fake service through the real
// pipeline (query and body as sent, reply reading, 401, no request on bad
// input).
#include "bazi/bazi_record_commands.h"

#include "bazi_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace zuvo::bazi {
namespace {

using namespace test_support;
using test::FakeReply;

// Runs the save input's check on its own, then the list, save and delete commands against a fake
// HTTP service. In the command tests a reply is registered first, the command runs, and both the
// answer as the page sees it and the requests the service recorded are compared. Recorded requests
// pile up for the life of a service object, so a count is taken against an earlier count, on a
// fresh service, or over the whole test. editor_input and kEditorBody belong together: the first
// is the raw input, the second its exact cleaned JSON, so a change to one needs the same change in
// the other.
constexpr const char* kList = "/v1/bazi/get_list";
constexpr const char* kSave = "/v1/bazi/update";

// Counts whole units, not bytes: repeat("名", 50) is 50 characters but 150 bytes in UTF-8. The
// limit cases built with it would fail if a check measured the byte length of the string.
std::string repeat(std::string_view unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

// A record as the editor sends it, with room for every cleaning step.
BaziRecordMutationInput editor_input() {
  BaziRecordMutationInput in;
  // Holds both an ASCII space and the ideographic space U+3000. Both kinds have to go, leaving the
  // eight characters of four pairs.
  in.bazi = "甲子 乙丑\u3000丙寅 丁卯";
  in.birth_latitude = 31.2;
  in.birth_location = " 上海 ";
  in.birth_longitude = 121.5;
  // Carries no outer spaces, unlike the fields around it: the birth time is matched as it stands,
  // and a leading space is refused.
  in.birth_time = "2000-01-01T00:00:00.000Z";
  in.birth_timezone = " Asia/Shanghai ";
  in.category = " 家人 ";
  in.gender = "male";
  // Cleans to r-1, which is the id the save answers with and the last part of the delete path used
  // further down.
  in.id = " r-1 ";
  in.is_dst = false;
  in.is_solar_time = true;
  in.is_south = true;  // the check decides from the latitude
  in.is_unknown_time = false;
  in.location = " 上海 ";
  in.name = " 张三 ";
  // Only the outer spaces go. The line feed and the tab inside a note are kept, while a tab inside
  // a name or a line break inside a place is refused.
  in.note = " 第一行\n\t第二行 ";
  in.solar_time = "2000-01-01T00:10:00.000Z";
  return in;
}

// The cleaned editor_input as sent, compared as text, so key order and number format count too.
// isSouth is false although the input says true, because latitude 31.2 is north. In the raw string
// \n and \t are JSON escapes of two characters each, not control characters.
const std::string kEditorBody =
    R"({"bazi":"甲子乙丑丙寅丁卯","birthLatitude":31.2,"birthLocation":"上海","birthLongitude":121.5,)"
    R"("birthTime":"2000-01-01T00:00:00.000Z","birthTimezone":"Asia/Shanghai","category":"家人","gender":"male",)"
    R"("id":"r-1","isDST":false,"isSolarTime":true,"isSouth":false,"isUnknownTime":false,"location":"上海",)"
    R"("name":"张三","note":"第一行\n\t第二行","solarTime":"2000-01-01T00:10:00.000Z"})";

// The cases start from an input that passes, so a code in the answer comes from the edit alone.
// The pairs at the end of the table break two fields at once and pin which check speaks first;
// moving a check in the code under test shows up there.
TEST(NormalizedBaziMutationTest, EachCheckAnswersItsCodeInOrder) {
  using Edit = std::function<void(BaziRecordMutationInput&)>;
  // One edit to the valid input and the code it must lead to; the text in what is printed when the
  // case fails.
  struct Case {
    const char* what;
    Edit edit;
    std::string code;  // empty: accepted
  };
  // A NaN compares false with every bound, so a range check written as "below -90 or above 90"
  // would let it pass. The case requires it to be refused.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The smallest distance from longitude 0 that true solar time accepts. 1e-300 is refused and
  // -2^-52 is accepted, so the size is compared without its sign and the bound itself is allowed.
  const double epsilon = std::ldexp(1.0, -52);
  // Limits come in pairs, the last accepted value and the first refused one: id 255 and 256 bytes,
  // time zone 100 and 101 bytes, name 50 and 51 characters, places 200 and 201, category 64 and
  // 65, note 2000 and 2001. Ids and time zones are filled with ASCII, where bytes and characters
  // agree; the others use three-byte characters.
  const Case cases[] = {
      {"as the editor sends it", [](auto&) {}, ""},
      {"empty id", [](auto& in) { in.id = ""; }, "INVALID_RECORD_ID"},
      {"blank id", [](auto& in) { in.id = " \u3000 "; }, "INVALID_RECORD_ID"},
      {"id of 255 bytes", [](auto& in) { in.id = std::string(255, 'a'); }, ""},
      {"id of 256 bytes", [](auto& in) { in.id = std::string(256, 'a'); }, "INVALID_RECORD_ID"},
      {"id with a slash", [](auto& in) { in.id = "a/b"; }, "INVALID_RECORD_ID"},
      {"id made up by the host", [](auto& in) { in.id = "local:3"; }, "INVALID_RECORD_ID"},
      {"a new record's uuid", [](auto& in) { in.id = "3f2b8c1e-4d5a-4e6f-9a7b-1c2d3e4f5a6b"; }, ""},
      {"blank name", [](auto& in) { in.name = "   "; }, "INVALID_RECORD_NAME"},
      {"name of 50 characters", [](auto& in) { in.name = repeat("名", 50); }, ""},
      {"name of 51 characters", [](auto& in) { in.name = repeat("名", 51); }, "INVALID_RECORD_NAME"},
      {"name with a tab inside", [](auto& in) { in.name = "张\t三"; }, "INVALID_RECORD_NAME"},
      {"gender Male", [](auto& in) { in.gender = "Male"; }, "INVALID_RECORD_GENDER"},
      {"gender with a space", [](auto& in) { in.gender = " male"; }, "INVALID_RECORD_GENDER"},
      {"gender female", [](auto& in) { in.gender = "female"; }, ""},
      {"birth time without milliseconds", [](auto& in) { in.birth_time = "2000-01-01T00:00:00Z"; },
       "INVALID_RECORD_BIRTH_TIME"},
      {"birth time not trimmed", [](auto& in) { in.birth_time = " 2000-01-01T00:00:00.000Z"; },
       "INVALID_RECORD_BIRTH_TIME"},
      {"birth time on 29 February 2023", [](auto& in) { in.birth_time = "2023-02-29T00:00:00.000Z"; },
       "INVALID_RECORD_BIRTH_TIME"},
      {"empty solar time", [](auto& in) { in.solar_time = ""; }, "INVALID_RECORD_SOLAR_TIME"},
      {"solar time needed without true solar time",
       [](auto& in) {
         // The solar time must be well formed even when true solar time is off and the birth time
         // is unknown; neither flag lets the check be skipped.
         in.is_solar_time = false;
         in.is_unknown_time = true;
         in.solar_time = "x";
       },
       "INVALID_RECORD_SOLAR_TIME"},
      {"blank time zone", [](auto& in) { in.birth_timezone = " \t "; }, "INVALID_RECORD_TIMEZONE"},
      {"time zone of 100 bytes", [](auto& in) { in.birth_timezone = std::string(100, 'Z'); }, ""},
      {"time zone of 101 bytes", [](auto& in) { in.birth_timezone = std::string(101, 'Z'); },
       "INVALID_RECORD_TIMEZONE"},
      {"time zone with a colon", [](auto& in) { in.birth_timezone = "UTC+08:00"; }, "INVALID_RECORD_TIMEZONE"},
      {"empty places", [](auto& in) { in.birth_location = in.location = ""; }, ""},
      {"birthplace of 200 characters", [](auto& in) { in.birth_location = repeat("地", 200); }, ""},
      {"birthplace of 201 characters", [](auto& in) { in.birth_location = repeat("地", 201); },
       "INVALID_RECORD_LOCATION"},
      {"place of 201 characters", [](auto& in) { in.location = repeat("地", 201); }, "INVALID_RECORD_LOCATION"},
      {"place with a line break", [](auto& in) { in.location = "上\n海"; }, "INVALID_RECORD_LOCATION"},
      {"latitude 90", [](auto& in) { in.birth_latitude = 90; }, ""},
      {"latitude -90", [](auto& in) { in.birth_latitude = -90; }, ""},
      {"latitude above 90", [](auto& in) { in.birth_latitude = 90.0001; }, "INVALID_RECORD_COORDINATES"},
      {"longitude -180", [](auto& in) { in.birth_longitude = -180; }, ""},
      {"longitude below -180", [](auto& in) { in.birth_longitude = -180.5; }, "INVALID_RECORD_COORDINATES"},
      {"latitude not a number", [nan](auto& in) { in.birth_latitude = nan; }, "INVALID_RECORD_COORDINATES"},
      {"longitude infinite", [inf](auto& in) { in.birth_longitude = inf; }, "INVALID_RECORD_COORDINATES"},
      {"true solar time at longitude 0", [](auto& in) { in.birth_longitude = 0; }, "INVALID_RECORD_COORDINATES"},
      {"true solar time below 2^-52", [](auto& in) { in.birth_longitude = 1e-300; }, "INVALID_RECORD_COORDINATES"},
      {"true solar time at 2^-52", [epsilon](auto& in) { in.birth_longitude = -epsilon; }, ""},
      {"clock time at longitude 0",
       [](auto& in) {
         // Has to be cleared here because editor_input turns it on, and longitude 0 is refused
         // only together with true solar time.
         in.is_solar_time = false;
         in.birth_longitude = 0;
       },
       ""},
      {"blank category", [](auto& in) { in.category = "  "; }, "INVALID_RECORD_CATEGORY"},
      {"category of 64 characters", [](auto& in) { in.category = repeat("类", 64); }, ""},
      {"category of 65 characters", [](auto& in) { in.category = repeat("类", 65); }, "INVALID_RECORD_CATEGORY"},
      {"category with a space inside", [](auto& in) { in.category = "my family"; }, ""},
      {"category with a control character", [](auto& in) { in.category = "a\x01"; }, "INVALID_RECORD_CATEGORY"},
      {"note of 2000 characters", [](auto& in) { in.note = repeat("记", 2000); }, ""},
      {"note of 2001 characters", [](auto& in) { in.note = repeat("记", 2001); }, "INVALID_RECORD_NOTE"},
      {"note with CR", [](auto& in) { in.note = "a\r\nb"; }, "INVALID_RECORD_NOTE"},
      {"empty note", [](auto& in) { in.note = ""; }, ""},
      {"chart of 7 characters", [](auto& in) { in.bazi = "甲子乙丑丙寅丁"; }, "INVALID_RECORD_BAZI"},
      {"chart branch first", [](auto& in) { in.bazi = "子甲乙丑丙寅丁卯"; }, "INVALID_RECORD_BAZI"},
      {"empty chart", [](auto& in) { in.bazi = " "; }, ""},
      // Two faults: the earlier check answers.
      {"id and note", [](auto& in) { in.id = "a b", in.note = "\r"; }, "INVALID_RECORD_ID"},
      {"name and chart", [](auto& in) { in.name = "", in.bazi = "x"; }, "INVALID_RECORD_NAME"},
      {"gender and birth time", [](auto& in) { in.gender = "", in.birth_time = ""; }, "INVALID_RECORD_GENDER"},
      {"time zone and place", [](auto& in) { in.birth_timezone = "", in.location = "\x01"; },
       "INVALID_RECORD_TIMEZONE"},
      {"coordinates and category", [](auto& in) { in.birth_latitude = 91, in.category = ""; },
       "INVALID_RECORD_COORDINATES"},
      {"category and note", [](auto& in) { in.category = "", in.note = "\r"; }, "INVALID_RECORD_CATEGORY"},
  };
  for (const Case& c : cases) {
    // A new input for each case, so that no edit carries over into the next one.
    BaziRecordMutationInput in = editor_input();
    c.edit(in);
    auto cleaned = normalized_bazi_mutation(std::move(in));
    // Folds success into the empty string, so one comparison covers accepted and refused cases
    // alike.
    EXPECT_EQ(cleaned.ok() ? std::string() : cleaned.error(), c.code) << c.what;
  }
}

// Covers what the check changes rather than what it refuses. The first part compares the whole
// cleaned record as JSON, the second only the hemisphere.
TEST(NormalizedBaziMutationTest, TextsAreTrimmedTheChartStrippedAndTheHemisphereDecided) {
  auto cleaned = normalized_bazi_mutation(editor_input());
  ASSERT_TRUE(cleaned.ok());
  EXPECT_EQ(bazi_mutation_payload(*cleaned).dump(), kEditorBody);

  // The flag as the page sent it and the flag after the check, which must follow the latitude
  // alone.
  struct Case {
    double latitude;
    bool sent;
    bool south;
  };
  // The flag sent is the opposite of the right one in each case, so passing it through would fail.
  // The equator counts as north, and so does -0.0, which compares equal to 0 and has to be treated
  // the same despite its sign.
  for (const Case& c : {Case{-33.9, false, true}, Case{0, true, false}, Case{-0.0, true, false}, Case{12, true, false}}) {
    BaziRecordMutationInput in = editor_input();
    in.birth_latitude = c.latitude;
    in.is_south = c.sent;
    auto south = normalized_bazi_mutation(std::move(in));
    ASSERT_TRUE(south.ok());
    EXPECT_EQ(south->is_south, c.south) << c.latitude;
  }
}

TEST(NormalizedRecordIdTest, HostMadeIdsNeverPass) {
  // A successful answer is seen as JSON, hence the quotes around the id; an error is seen as its
  // bare text. The outer spaces are trimmed before the id is judged.
  EXPECT_EQ(seen_by_page(normalized_record_id(" unknown-record ")), R"("unknown-record")");
  // Built from the same prefix constant that the projection tests look for in ids made by the
  // host, so both sides follow if the prefix changes.
  EXPECT_EQ(seen_by_page(normalized_record_id(std::string(kLocalRecordIdPrefix) + "1")), "INVALID_RECORD_ID");
}

// GoogleTest builds a new fixture for each TEST_F, so a reply, a recorded request or a session
// that was dropped never reaches the next test.
class BaziRecordCommandsTest : public ::testing::Test {
 protected:
  // The application the commands run in, together with the fake service that answers them and
  // records what arrives.
  Service service_;
  // Signed in by default. Its state goes to the commands; its store shows afterwards whether the
  // session was kept.
  Session session_;

  // Waits for the list command to finish, so the recorded requests can be read right after it
  // returns. Without an argument all query fields are absent and the command's defaults apply.
  Result<DesktopBaziRecordPage> list(BaziRecordQuery query = {}) {
    return list_bazi_records_state(service_.app, session_.state, std::move(query)).wait();
  }
  // All list requests since the test began, in the order they came, including repeats made by the
  // command itself.
  std::vector<test::RecordedRequest> lists() const { return service_.fake.requests("GET", kList); }
  // Wraps the text in the envelope the service uses for success, error 0 plus data. The text is
  // pasted in as it is, so it must be valid JSON.
  void reply_list(std::string data) {
    service_.fake.on("GET", kList, FakeReply::json(200, R"({"error":0,"data":)" + data + "}"));
  }
};

using Query = std::vector<std::pair<std::string, std::string>>;

// Checks the defaults, the clamping and the trimming by what reaches the service, not by the
// command's answer.
TEST_F(BaziRecordCommandsTest, TheListQueryIsCleanedBeforeItIsSent) {
  reply_list(R"({"list":[]})");
  const std::string search100 = repeat("搜", 100);
  // The expected query is an ordered list of pairs, so the order of the parameters is part of the
  // check.
  struct Case {
    const char* what;
    BaziRecordQuery query;
    Query sent;
  };
  // The query's fields are given by position: category, limit, language, page, search. An absent
  // limit becomes 20, while a given one is pulled into 1 to 100: 0 is sent as 1 and 500 as 100.
  // Page 0 is sent as 1. An absent category becomes default, but an empty one stays empty. The
  // search with & and # must arrive as one value, which it only does if it was escaped on the way.
  const Case cases[] = {
      {"nothing given",
       {},
       {{"category", "default"}, {"limit", "20"}, {"page", "1"}, {"searchQuery", ""}, {"source", "my"}}},
      {"limit 0 and page 0",
       {std::nullopt, 0, std::nullopt, 0, std::nullopt},
       {{"category", "default"}, {"limit", "1"}, {"page", "1"}, {"searchQuery", ""}, {"source", "my"}}},
      {"limit 500 and page 7",
       {std::nullopt, 500, std::nullopt, 7, std::nullopt},
       {{"category", "default"}, {"limit", "100"}, {"page", "7"}, {"searchQuery", ""}, {"source", "my"}}},
      {"limit 100",
       {std::nullopt, 100, std::nullopt, std::nullopt, std::nullopt},
       {{"category", "default"}, {"limit", "100"}, {"page", "1"}, {"searchQuery", ""}, {"source", "my"}}},
      {"category of 48 letters",
       {std::string(48, 'c'), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       {{"category", std::string(48, 'c')}, {"limit", "20"}, {"page", "1"}, {"searchQuery", ""}, {"source", "my"}}},
      {"empty category",
       {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       {{"category", ""}, {"limit", "20"}, {"page", "1"}, {"searchQuery", ""}, {"source", "my"}}},
      {"search of 100 characters between spaces",
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, " " + search100 + "\u3000"},
       {{"category", "default"}, {"limit", "20"}, {"page", "1"}, {"searchQuery", search100}, {"source", "my"}}},
      {"search with characters a query must escape",
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "a&b=c #d+e%"},
       {{"category", "default"}, {"limit", "20"}, {"page", "1"}, {"searchQuery", "a&b=c #d+e%"}, {"source", "my"}}},
      {"blank search is sent empty",
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, " \t "},
       {{"category", "default"}, {"limit", "20"}, {"page", "1"}, {"searchQuery", ""}, {"source", "my"}}},
  };
  for (const Case& c : cases) {
    // The service is shared by all cases, so one more request than before is expected instead of a
    // fixed number.
    const std::size_t before = lists().size();
    ASSERT_TRUE(list(c.query).ok()) << c.what;
    const auto sent = lists();
    ASSERT_EQ(sent.size(), before + 1) << c.what;
    EXPECT_EQ(sent.back().query, c.sent) << c.what;
  }
  const auto first = lists().at(0);
  // The raw target of the first case, to pin what the decoded pairs can't show: an empty search
  // still sends its key and equals sign.
  EXPECT_EQ(first.target, "/v1/bazi/get_list?category=default&limit=20&page=1&searchQuery=&source=my");
  EXPECT_EQ(first.header("authorization"), "Bearer " + kToken);
  // The first query named no language, so this is the default; the request below names ja and
  // overrides it.
  EXPECT_EQ(first.header("x-custom-lang"), "zh-Hans");
  ASSERT_TRUE(list({std::nullopt, std::nullopt, "ja", std::nullopt, std::nullopt}).ok());
  EXPECT_EQ(lists().back().header("x-custom-lang"), "ja");
}

// Refused input must stop before the network. The reply below is a good one, so a request that
// slipped out would come back as a page and not as the expected error.
TEST_F(BaziRecordCommandsTest, ABadQueryOrNoSessionSendsNothing) {
  reply_list(R"({"list":[]})");
  struct Case {
    const char* what;
    BaziRecordQuery query;
    std::string error;
  };
  // The list takes a narrower category than the save does: 家人 and my family are fine in a record
  // but refused here, and nothing is trimmed first. The longest category is 48 letters, the
  // longest search 100 characters. With both wrong, the category answers.
  const Case cases[] = {
      {"category of 49 letters", {std::string(49, 'c'), {}, {}, {}, {}}, "INVALID_RECORD_CATEGORY"},
      {"category with a space", {"my family", {}, {}, {}, {}}, "INVALID_RECORD_CATEGORY"},
      {"category a save accepts", {"家人", {}, {}, {}, {}}, "INVALID_RECORD_CATEGORY"},
      {"category not trimmed", {" default", {}, {}, {}, {}}, "INVALID_RECORD_CATEGORY"},
      {"search of 101 characters", {{}, {}, {}, {}, repeat("搜", 101)}, "INVALID_SEARCH_QUERY"},
      {"category before search", {"a b", {}, {}, {}, repeat("搜", 101)}, "INVALID_RECORD_CATEGORY"},
  };
  for (const Case& c : cases) EXPECT_EQ(seen_by_page(list(c.query)), c.error) << c.what;

  // A second session without a sign-in, used with the same service, so the final count covers its
  // attempt too.
  Session signed_out(false);
  auto answer =
      list_bazi_records_state(service_.app, signed_out.state, {"a b", {}, {}, {}, repeat("搜", 101)}).wait();
  EXPECT_EQ(seen_by_page(answer), "AUTH_REQUIRED") << "the session is looked at before the arguments";
  EXPECT_TRUE(lists().empty());
}

// Feeds the list command one reply after another and compares the page's full answer, or the error
// text it gets in its place.
TEST_F(BaziRecordCommandsTest, TheListReplyBecomesOnePage) {
  // The number 5 is given as id and baziId; the page must see the first as the text "5" and the
  // second as the number serverId.
  const std::string item = R"({"id":5,"baziId":5,"name":"甲","gender":"male","tags":["t"]})";
  const std::string records = "[" + item + "," + item + "," + item + "]";
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // The success envelope again, as a reply object the table can hold instead of one registered at
  // once.
  auto ok = [](const std::string& data) { return FakeReply::json(200, R"({"error":0,"data":)" + data + "}"); };
  // The page's answer: `items` copies of the projected item and the numbers.
  auto page = [](int items, int limit, int page, int total, int pages) {
    std::string list;
    for (int i = 0; i < items; ++i) {
      list += std::string(i ? "," : "") +
              R"({"bazi":"","birthLatitude":null,"birthLocation":"","birthLongitude":null,"birthTime":null,)"
              R"("birthTimezone":"","category":"","gender":"male","id":"5","isDefault":false,"isDST":false,)"
              R"("isSolarTime":false,"isSouth":false,"isUnknownTime":false,"name":"甲","note":null,"serverId":5,)"
              R"("solarTime":null,"tags":["t"],"updatedAt":null})";
    }
    return json_text(R"({"items":[)" + list + R"(],"limit":)" + std::to_string(limit) + R"(,"page":)" +
                     std::to_string(page) + R"(,"total":)" + std::to_string(total) + R"(,"totalPages":)" +
                     std::to_string(pages) + "}");
  };
  // Page 2 is asked for in every case. Without paging from the service, the page shows the
  // request's 2 and the limit 20, and counts the rest: three records give total 3 and one page,
  // none give 0 and 0. Paging from the service wins over the request, with a limit or page of 0
  // raised to 1. A service message is passed on unchanged, even blank, empty or 300 characters
  // long, and also with status 500. An unreadable reply yields fixed texts.
  const Case cases[] = {
      {"no paging: counted from the list", ok(R"({"list":)" + records + "}"),
       page(3, 20, 2, 3, 1)},
      {"empty list", ok(R"({"list":[]})"), page(0, 20, 2, 0, 0)},
      {"no list", ok(R"({"other":1})"), page(0, 20, 2, 0, 0)},
      {"the service's paging",
       ok(R"({"list":)" + records + R"(,"pagination":{"limit":10,"page":4,"total":35,"totalPages":4}})"),
       page(3, 10, 4, 35, 4)},
      {"paging of zeros", ok(R"({"list":[],"pagination":{"limit":0,"page":0}})"),
       page(0, 1, 1, 0, 0)},
      {"one item of another shape", ok(R"({"list":[)" + item + R"(,{"gender":null}]})"),
       "档案读取返回了无法识别的结果"},
      {"paging limit as text", ok(R"({"list":[],"pagination":{"limit":"20"}})"), "档案读取返回了无法识别的结果"},
      {"service message", FakeReply::json(200, R"({"error":1,"message":"查询失败"})"), "查询失败"},
      {"service message passed through", FakeReply::json(200, R"({"error":1,"message":" 查询失败 ","data":null})"),
       " 查询失败 "},
      {"long message passed through", FakeReply::json(200, R"({"error":1,"message":")" + repeat("长", 300) + "\"}"),
       repeat("长", 300)},
      {"no message", FakeReply::json(200, R"({"error":1})"), "RECORDS_LOAD_FAILED"},
      {"null message", FakeReply::json(200, R"({"error":1,"message":null})"), "RECORDS_LOAD_FAILED"},
      {"blank message passed through", FakeReply::json(200, R"({"error":1,"message":"  "})"), "  "},
      {"empty message passed through", FakeReply::json(200, R"({"error":1,"message":""})"), ""},
      {"success without data", FakeReply::json(200, R"({"error":0})"), "RECORDS_INVALID_RESPONSE"},
      {"success with null data", FakeReply::json(200, R"({"error":0,"data":null})"), "RECORDS_INVALID_RESPONSE"},
      {"no error key", FakeReply::json(200, R"({"data":{"list":[]}})"), "档案读取返回了无法识别的结果"},
      {"error as text", FakeReply::json(200, R"({"error":"0","data":{"list":[]}})"), "档案读取返回了无法识别的结果"},
      {"data of another shape", ok("[]"), "档案读取返回了无法识别的结果"},
      {"error status with a message", FakeReply::json(500, R"({"error":5,"message":"维护中"})"), "维护中"},
      {"error status without one", FakeReply::text(404, "<html>"), "档案读取暂不可用（404）"},
      {"body of 4 MiB and one byte", FakeReply::json(200, std::string(4'194'305, ' ')), "档案读取返回内容异常"},
  };
  for (const Case& c : cases) {
    // Registering again replaces the reply of the case before.
    service_.fake.on("GET", kList, c.reply);
    // Asks for page 2 because the default is 1: an answer that ignored the request would otherwise
    // look right.
    EXPECT_EQ(seen_by_page(list({std::nullopt, std::nullopt, std::nullopt, 2, std::nullopt})), c.answer) << c.what;
  }
}

// The accepted side of the size limit; the table above holds the refused side, one byte more.
TEST_F(BaziRecordCommandsTest, ABodyOfExactlyTheCapIsRead) {
  std::string body = R"({"error":0,"data":{"list":[]}})";
  // JSON allows blanks after the value, so the padding brings the body to exactly 4,194,304 bytes
  // without changing what it says.
  body.append(4'194'304 - body.size(), ' ');
  service_.fake.on("GET", kList, FakeReply::json(200, body));
  EXPECT_EQ(seen_by_page(list()), json_text(R"({"items":[],"limit":20,"page":1,"total":0,"totalPages":0})"));
}

// Follows an id made up by the host from the list back into save and delete, where it must be
// refused before a request is made.
TEST_F(BaziRecordCommandsTest, RecordsWithoutIdsCanBeListedButNeverSentBack) {
  // Neither item has an id, uuid or baziId, so the projection has to give each one an id of its
  // own.
  reply_list(R"({"list":[{"name":"a"},{"name":"b"}]})");
  auto page = list();
  ASSERT_TRUE(page.ok());
  ASSERT_EQ(page->items.size(), 2u);
  const std::string first = page->items[0].id;
  EXPECT_NE(first, page->items[1].id);

  BaziRecordMutationInput edit = editor_input();
  // The rest of the input is valid, so the refusal can only come from the id.
  edit.id = first;
  EXPECT_EQ(seen_by_page(save_bazi_record_state(service_.app, session_.state, edit, std::nullopt)),
            "INVALID_RECORD_ID");
  EXPECT_EQ(seen_by_page(delete_bazi_record_state(service_.app, session_.state, first, std::nullopt)),
            "INVALID_RECORD_ID");
  EXPECT_TRUE(service_.fake.requests("POST", kSave).empty());
  // Counts requests of any method and path, which also rules out a delete that got through.
  EXPECT_EQ(service_.fake.requests().size(), 1u) << "only the list went out";
}

// The steps build on each other: the 401 near the end empties the session, so whatever needs a
// signed-in user must come before it.
TEST_F(BaziRecordCommandsTest, ListSendingFailuresAndTheSessionRule) {
  // The first try meets a 503 and the second succeeds. Empty data is enough for success, since a
  // reply without a list reads as an empty page.
  service_.fake.on_sequence("GET", kList, {FakeReply::json(503, "{}"), FakeReply::json(200, R"({"error":0,"data":{}})")});
  EXPECT_TRUE(list().ok());
  EXPECT_EQ(lists().size(), 2u) << "a read is repeated once";

  // Takes over from the sequence above. No answer at all gives the network error, not a text with
  // a status.
  service_.fake.on("GET", kList, FakeReply::dropped());
  EXPECT_EQ(seen_by_page(list()), "RECORDS_NETWORK_ERROR");

  service_.fake.on("GET", kList, FakeReply::json(401, R"({"error":401,"message":"expired"})"));
  EXPECT_EQ(seen_by_page(list()), "AUTH_EXPIRED");
  EXPECT_EQ(session_.store->contents(), std::nullopt) << "the session that was refused is gone";
  // The same call as before now fails without a request being needed, because the 401 removed the
  // stored session.
  EXPECT_EQ(seen_by_page(list()), "AUTH_REQUIRED");
}

// Saves an edited and a new record, then compares both bodies as sent. Together they carry both
// values of each flag.
TEST_F(BaziRecordCommandsTest, SaveSendsTheCleanedRecordOnce) {
  // Answers with a different id on purpose; the save must return the id it sent.
  service_.fake.on("POST", kSave, FakeReply::json(200, R"({"error":0,"data":{"id":"other"}})"));
  auto saved = save_bazi_record_state(service_.app, session_.state, editor_input(), "en");
  EXPECT_EQ(seen_by_page(saved), R"({"id":"r-1"})") << "the cleaned id, whatever the service says";

  BaziRecordMutationInput created = editor_input();
  created.id = "3f2b8c1e-4d5a-4e6f-9a7b-1c2d3e4f5a6b";
  created.bazi = "";
  created.birth_latitude = -33.9;
  // Passes only because true solar time is switched off in the next line.
  created.birth_longitude = 0;
  created.is_solar_time = false;
  created.is_dst = true;
  // Wrong for latitude -33.9; the body below must say true.
  created.is_south = false;
  created.is_unknown_time = true;
  created.category = "default";
  created.note = "";
  created.gender = "female";
  // No data at all, yet the save succeeds. For the list the same reply is an error.
  service_.fake.on("POST", kSave, FakeReply::json(200, R"({"error":0})"));
  EXPECT_EQ(seen_by_page(save_bazi_record_state(service_.app, session_.state, created, std::nullopt)),
            R"({"id":"3f2b8c1e-4d5a-4e6f-9a7b-1c2d3e4f5a6b"})");

  const auto sent = service_.fake.requests("POST", kSave);
  // Must stop the test on failure, since the lines below index both requests.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].body, kEditorBody);
  // Longitude 0 is written as 0.0, as a floating-point number, and empty texts are sent as empty
  // strings, not left out.
  EXPECT_EQ(sent[1].body,
            R"({"bazi":"","birthLatitude":-33.9,"birthLocation":"上海","birthLongitude":0.0,)"
            R"("birthTime":"2000-01-01T00:00:00.000Z","birthTimezone":"Asia/Shanghai","category":"default",)"
            R"("gender":"female","id":"3f2b8c1e-4d5a-4e6f-9a7b-1c2d3e4f5a6b","isDST":true,"isSolarTime":false,)"
            R"("isSouth":true,"isUnknownTime":true,"location":"上海","name":"张三","note":"",)"
            R"("solarTime":"2000-01-01T00:10:00.000Z"})");
  EXPECT_EQ(sent[0].header("content-type"), "application/json");
  EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(sent[0].header("x-custom-lang"), "en");
  EXPECT_EQ(sent[1].header("x-custom-lang"), "zh-Hans");
}

// Gives save and delete the same reply and compares their answers side by side. Unlike the list,
// both replace a message that is blank or longer than 240 characters by a code of their own.
TEST_F(BaziRecordCommandsTest, SaveAndDeleteFailures) {
  // Registered for the cleaned id. The delete is called with spaces around it, so the request
  // arrives here only if the id was trimmed.
  const std::string path = "/v1/bazi/delete/r-1";
  // saved and deleted are the two answers the page sees for the one reply.
  struct Case {
    const char* what;
    FakeReply reply;
    std::string saved;
    std::string deleted;
  };
  // 240 characters are 720 bytes here, so the message limit counts characters.
  const std::string m240 = repeat("错", 240);
  const std::string m241 = repeat("错", 241);
  const Case cases[] = {
      {"confirmed", FakeReply::json(200, R"({"error":0,"data":{"anything":1}})"), R"({"id":"r-1"})", "null"},
      {"message with spaces", FakeReply::json(200, R"({"error":1,"message":" 不行 "})"), " 不行 ", " 不行 "},
      {"message of 240", FakeReply::json(200, R"({"error":1,"message":")" + m240 + "\"}"), m240, m240},
      {"message of 241", FakeReply::json(200, R"({"error":1,"message":")" + m241 + "\"}"), "RECORD_SAVE_FAILED",
       "RECORD_DELETE_FAILED"},
      {"blank message", FakeReply::json(200, R"({"error":1,"message":"  "})"), "RECORD_SAVE_FAILED",
       "RECORD_DELETE_FAILED"},
      {"no error key", FakeReply::json(200, R"({"data":{}})"), "档案保存返回了无法识别的结果",
       "档案删除返回了无法识别的结果"},
      {"error status", FakeReply::json(502, "<html>"), "档案保存暂不可用（502）", "档案删除暂不可用（502）"},
      {"no answer", FakeReply::dropped(), "RECORD_SAVE_NETWORK_ERROR", "RECORD_DELETE_NETWORK_ERROR"},
      {"503 is not repeated", FakeReply::json(503, "{}"), "档案保存暂不可用（503）", "档案删除暂不可用（503）"},
  };
  for (const Case& c : cases) {
    // A service of its own for each case, so the counts below can be exactly one. The session is
    // shared, which works because no reply in the table is a 401.
    Service service;
    service.fake.on("POST", kSave, c.reply);
    service.fake.on("DELETE", path, c.reply);
    EXPECT_EQ(seen_by_page(save_bazi_record_state(service.app, session_.state, editor_input(), std::nullopt)), c.saved)
        << c.what;
    EXPECT_EQ(seen_by_page(delete_bazi_record_state(service.app, session_.state, " r-1 ", std::nullopt)), c.deleted)
        << c.what;
    // Exactly one request even after a 503 or a lost connection: writes are not repeated, while
    // the list tries again after a 503.
    EXPECT_EQ(service.fake.requests("POST", kSave).size(), 1u) << c.what;
    EXPECT_EQ(service.fake.requests("DELETE", path).size(), 1u) << c.what;
  }
}

// Shows one accepted id and its request, then ids that must not become part of a path.
TEST_F(BaziRecordCommandsTest, DeleteTakesOnlyPlainIds) {
  service_.fake.on("DELETE", "/v1/bazi/delete/unknown-record", FakeReply::json(200, R"({"error":0})"));
  EXPECT_EQ(seen_by_page(delete_bazi_record_state(service_.app, session_.state, "unknown-record", "ko")), "null");
  const auto sent = service_.fake.requests("DELETE", "/v1/bazi/delete/unknown-record");
  ASSERT_EQ(sent.size(), 1u);
  // The id travels in the path alone; a delete has no body.
  EXPECT_EQ(sent[0].body, "");
  EXPECT_EQ(sent[0].header("x-custom-lang"), "ko");
  // Pasted into the path as they are, a slash, a question mark or two dots would lead to another
  // target. They are refused rather than escaped, and so is an id that already looks escaped.
  for (const char* id : {"a/b", "..", "", " ", "a?b", "%2F", "a b"}) {
    EXPECT_EQ(seen_by_page(delete_bazi_record_state(service_.app, session_.state, id, std::nullopt)),
              "INVALID_RECORD_ID")
        << id;
  }
  // Still only the accepted delete from the start of the test.
  EXPECT_EQ(service_.fake.requests().size(), 1u);
}

// Fixes the order session, then arguments, then request, and the loss of the session after a 401
// for both writing commands.
TEST_F(BaziRecordCommandsTest, SaveAndDeleteLookAtTheSessionFirstAndObeyA401) {
  Session signed_out(false);
  // One bad input for both sessions: signed out it gives AUTH_REQUIRED, signed in
  // INVALID_RECORD_ID, which shows the session is checked first.
  BaziRecordMutationInput bad = editor_input();
  bad.id = "";
  EXPECT_EQ(seen_by_page(save_bazi_record_state(service_.app, signed_out.state, bad, std::nullopt)), "AUTH_REQUIRED");
  EXPECT_EQ(seen_by_page(delete_bazi_record_state(service_.app, signed_out.state, "a/b", std::nullopt)),
            "AUTH_REQUIRED");
  EXPECT_EQ(seen_by_page(save_bazi_record_state(service_.app, session_.state, bad, std::nullopt)),
            "INVALID_RECORD_ID");
  // Checked before any reply is registered, so all three refusals above were made without the
  // network.
  EXPECT_TRUE(service_.fake.requests().empty());

  service_.fake.on("POST", kSave, FakeReply::json(401, "{}"));
  EXPECT_EQ(seen_by_page(save_bazi_record_state(service_.app, session_.state, editor_input(), std::nullopt)),
            "AUTH_EXPIRED");
  EXPECT_EQ(session_.store->contents(), std::nullopt);

  // The first session was emptied by the save's 401, so the delete needs a new one to get as far
  // as sending.
  Session other;
  service_.fake.on("DELETE", "/v1/bazi/delete/r-1", FakeReply::json(401, "{}"));
  EXPECT_EQ(seen_by_page(delete_bazi_record_state(service_.app, other.state, "r-1", std::nullopt)), "AUTH_EXPIRED");
  EXPECT_EQ(other.store->contents(), std::nullopt);
}

}  // namespace
}  // namespace zuvo::bazi
