// Peach-blossom records: the projection of server items case by case, and
// the three commands against the loopback fake service (query, body and
// answers as sent and received).
#include "tools/taohua_record.h"

#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo::tools {
namespace {

using namespace test_support;
using test::FakeReply;

// List, save and delete all use this path and differ by method, so each test sets its reply for
// the method it is about to call.
constexpr const char* kPath = "/v1/taohua";

// Complete enough to be projected without a fallback, so a row that nulls one field shows the
// effect of that field alone. It has no decades, which is why the answers built from it show an
// empty `dayunList`.
const Json kItem =
    Json::parse(R"({"id":12,"personName":"王小明","personBazi":"甲子乙丑丙寅丁卯","personGender":"female",
  "personBirthTime":"1990-05-01T02:30:00.000Z","personMingGong":"甲子","status":2,"createdAt":"2024-05-01 10:00:00",
  "analysisResult":{"score":80},"answerContent":"桃花在秋","userMessage":"何时有缘？","baziId":8})");

// Id, name, chart, gender and birth time make up the identity: if one is missing or invalid and no
// other key supplies it, the item is dropped. The remaining fields degrade instead, to null for
// the palace, question and archive id, to 0 for the status, to an empty text for the creation time
// and to an empty list for the decades.
TEST(TaohuaRecordsTest, ServerItemsProjectLenientlyAndDropWithoutTheirIdentity) {
  // The person arrives as JSON text with mixed key styles and with its archive id as the text
  // "31", so one row covers parsing, both spellings and number reading.
  const Json nested_text = Json(R"({"nickname":"小红","bazi":"甲子乙丑丙寅丁卯","gender":"male",)"
                                R"("birth_time":"2000-01-01T00:00:00.000Z","mingGong":"乙丑","baziId":"31"})");
  // The chart ends as eight separate characters, so index 7 is the last, 卯. Spaces, the wide one
  // included, are removed first, and a number inside the array is skipped: "甲子", 1, "乙丑丙寅丁卯" still
  // gives eight, with 乙 at index 2. Order matters, so 子甲 is refused, and an eight-digit number is
  // not a chart. An archive id of 0 ends the search with null, but an unreadable "x" lets the
  // nested 12 through.
  const ProjectionCase cases[] = {
      {"as sent", Json::object(), "/personBazi/7", "卯"},
      {"no chart", {{"personBazi", nullptr}}, "", nullptr},
      {"chart out of order", {{"personBazi", "子甲乙丑丙寅丁卯"}}, "", nullptr},
      {"chart of seven", {{"personBazi", "甲子乙丑丙寅丁"}}, "", nullptr},
      {"chart as pillars",
       {{"personBazi", {"甲子", "乙丑", "丙寅", "丁卯"}}},
       "/personBazi",
       {"甲", "子", "乙", "丑", "丙", "寅", "丁", "卯"}},
      {"chart with a number inside", {{"personBazi", Json::array({"甲子", 1, "乙丑丙寅丁卯"})}}, "/personBazi/2", "乙"},
      {"chart with spaces", {{"personBazi", " 甲子 乙丑\u3000丙寅 丁卯 "}}, "/personBazi/4", "丙"},
      {"chart snake case", {{"personBazi", nullptr}, {"person_bazi", "甲子乙丑丙寅丁卯"}}, "/personBazi/0", "甲"},
      {"chart a number", {{"personBazi", 12345678}}, "", nullptr},
      {"palace not a pillar", {{"personMingGong", "命宫"}}, "/personMingGong", nullptr},
      {"no palace", {{"personMingGong", nullptr}}, "/personMingGong", nullptr},
      {"gender capitalised", {{"personGender", "Male"}}, "", nullptr},
      {"gender by its short key", {{"personGender", nullptr}, {"gender", "male"}}, "/personGender", "male"},
      {"no gender", {{"personGender", nullptr}}, "", nullptr},
      {"no birth time", {{"personBirthTime", nullptr}}, "", nullptr},
      {"birth time in snake case", {{"personBirthTime", nullptr}, {"birth_time", "x"}}, "/personBirthTime", "x"},
      {"blank name", {{"personName", "  "}}, "", nullptr},
      {"name of 81", {{"personName", repeat("名", 81)}}, "", nullptr},
      {"id 0", {{"id", 0}}, "", nullptr},
      {"id as text", {{"id", "7"}}, "/id", 7},
      {"id a fraction", {{"id", 7.5}}, "", nullptr},
      {"status 3", {{"status", 3}}, "/status", 0},
      {"status as text", {{"status", "-1"}}, "/status", -1},
      {"archive id 0", {{"baziId", 0}, {"personInfo", {{"baziId", 12}}}}, "/baziId", nullptr},
      {"archive id nested", {{"baziId", nullptr}, {"personInfo", {{"baziId", 12}}}}, "/baziId", 12},
      {"archive id unreadable", {{"baziId", "x"}, {"personInfo", {{"bazi_id", 12}}}}, "/baziId", 12},
      {"no creation time", {{"createdAt", nullptr}}, "/createdAt", ""},
      {"question of 201", {{"userMessage", repeat("问", 201)}}, "/userMessage", nullptr},
      {"decades valid", {{"dayunList", ten_decades()}}, "/dayunList", ten_decades()},
      {"decades as text", {{"dayun_list", ten_decades().dump()}}, "/dayunList", ten_decades()},
      {"nine decades",
       {{"dayunList",
         [] {
           // Removes the tenth entry by its index. The decades are all or nothing: nine valid ones
           // give an empty list, not a list of nine.
           Json d = ten_decades();
           d.erase(9);
           return d;
         }()}},
       "/dayunList",
       Json::array()},
      {"decades with a float year",
       {{"dayunList",
         [] {
           Json d = ten_decades();
           // Equal to 1 in value, but stored as a float, and the reader asks for an integer. One
           // such field empties the whole list.
           d[0]["age"] = 1.0;
           return d;
         }()}},
       "/dayunList",
       Json::array()},
      {"the person nested as text",
       {{"personName", nullptr},
        {"personBazi", nullptr},
        {"personGender", nullptr},
        {"personBirthTime", nullptr},
        {"personMingGong", nullptr},
        {"baziId", nullptr},
        {"personInfo", nested_text}},
       "/personName",
       "小红"},
  };
  expect_projections(kItem, cases, [](const Json& item) { return public_taohua_record(item, false); });
}

// A blank name on the item does not block the nested one, so 小红 is used. The whole record is
// compared as text, which also fixes the set of keys and the defaults: adding a field to the
// projection means updating this expectation.
TEST(TaohuaRecordsTest, ANestedPersonFillsWhatTheItemLacks) {
  Json item{{"id", 5},
            {"personName", " "},
            {"person_info", R"({"nickname":"小红","bazi":"甲子乙丑丙寅丁卯",)"
                            R"("gender":"male","birth_time":"2000-01-01T00:00:00.000Z",)"
                            R"("mingGong":"乙丑","baziId":"31"})"}};
  auto record = public_taohua_record(item, false);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(Json(*record).dump(),
            json_text(R"({"baziId":31,"createdAt":"","dayunList":[],"estimatedEndTime":null,"id":5,)"
                      R"("personBazi":["甲","子","乙","丑","丙","寅","丁","卯"],)"
                      R"("personBirthTime":"2000-01-01T00:00:00.000Z","personGender":"male","personMingGong":"乙丑",)"
                      R"("personName":"小红","status":0,"updatedAt":null,"userMessage":null})"));
  // Text that does not parse counts as having no person and raises no error. The id 5 is still
  // good, but it cannot carry the record alone.
  item["person_info"] = "not json";
  EXPECT_FALSE(public_taohua_record(item, false).has_value()) << "no name, no chart";
}

// Both records come from the same item and differ just by `analysisResult` and `answerContent`.
// Without content these keys are left out, so a caller can tell "not asked for" from an empty
// report.
TEST(TaohuaRecordsTest, TheReportValuesComeOnlyWithContent) {
  const std::string without = Json(*public_taohua_record(kItem, false)).dump();
  const std::string with = Json(*public_taohua_record(kItem, true)).dump();
  EXPECT_EQ(without,
            json_text(R"({"baziId":8,"createdAt":"2024-05-01 10:00:00","dayunList":[],)"
                      R"("estimatedEndTime":null,"id":12,"personBazi":["甲","子","乙","丑","丙","寅","丁","卯"],)"
                      R"("personBirthTime":"1990-05-01T02:30:00.000Z","personGender":"female",)"
                      R"("personMingGong":"甲子","personName":"王小明","status":2,"updatedAt":null,)"
                      R"("userMessage":"何时有缘？"})"));
  EXPECT_EQ(with, json_text(R"({"analysisResult":{"score":80},"answerContent":"桃花在秋","baziId":8,)"
                            R"("createdAt":"2024-05-01 10:00:00","dayunList":[],"estimatedEndTime":null,"id":12,)"
                            R"("personBazi":["甲","子","乙","丑","丙","寅","丁","卯"],)"
                            R"("personBirthTime":"1990-05-01T02:30:00.000Z","personGender":"female",)"
                            R"("personMingGong":"甲子","personName":"王小明","status":2,"updatedAt":null,)"
                            R"("userMessage":"何时有缘？"})"));
  // With `answerContent` gone, `report` supplies the value under that same key. An object passes
  // through as it stands and is not turned into text.
  Json reported = kItem;
  reported.erase("answerContent");
  reported["report"] = {{"sections", Json::array()}};
  EXPECT_EQ(Json(*public_taohua_record(reported, true))["answerContent"], Json({{"sections", Json::array()}}));
}

TEST(TaohuaRecordsTest, TheListSendsItsFiltersAndAnswersThePage) {
  Harness h;
  // The service sends ids 12, 40 and 30. Item 40 has no chart, gender or birth time and is
  // dropped, and the other two come back with the higher id first, as 30 and 12.
  Json second = kItem;
  second["id"] = 30;
  h.fake.on("GET", kPath,
            ok_data(R"({"items":[)" + kItem.dump() + R"(,{"id":40,"personName":"无盘"},)" + second.dump() +
                    R"(],"total":"17"})"));
  // The filters are given out of order to show that the target has an order of its own. The start
  // date is trimmed, while the unknown key and the locale leave no trace in the request.
  const std::string answer = h.call("list_taohua_records", {{"query",
                                                             {{"endDate", "2024-05-31"},
                                                              {"lastId", 88},
                                                              {"limit", 3},
                                                              {"startDate", " 2024-05-01 "},
                                                              {"status", -1},
                                                              {"extra", "ignored"}}},
                                                            {"locale", "ja"}});
  const auto sent = h.fake.requests("GET", kPath);
  // Stops the test here if the count is wrong, because reading `sent[0]` from an empty list would
  // be undefined behaviour.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/v1/taohua?limit=3&lastId=88&status=-1&startDate=2024-05-01&endDate=2024-05-31");
  Json page = Json::parse(answer);
  EXPECT_EQ(page["items"].size(), 2u);
  EXPECT_EQ(page["items"][0]["id"], 30);
  EXPECT_FALSE(page["items"][0].contains("answerContent")) << "lists carry no report";
  // The cursor for the next page comes from the last item kept after sorting, 12. It is neither
  // the 88 that was asked with nor 30, the last one sent.
  EXPECT_EQ(page["lastId"], 12);
  EXPECT_EQ(page["total"], 17);
  EXPECT_EQ(page["limit"], 3);
  EXPECT_EQ(page["hasMore"], true) << "a full page was sent, though one item was dropped";

  h.call("list_taohua_records", {{"query", Json::object()}});
  EXPECT_EQ(h.fake.requests("GET", kPath).back().target, "/v1/taohua?limit=30");
}

// Without an archive id the key is left out, not set to null. The line feed, space and tab around
// the question are there for the save to trim.
Json save_input(std::optional<std::int64_t> bazi_id) {
  Json person = person_input();
  if (bazi_id) person["baziId"] = *bazi_id;
  return {{"personInfo", person}, {"dayunList", ten_decades()}, {"userMessage", "\n 何时有缘？\t"}};
}

TEST(TaohuaRecordsTest, TheSaveSendsTheCleanedInputInKeyOrder) {
  Harness h;
  h.fake.on("POST", kPath, ok_data(kItem.dump()));
  // The answer is the projected reply alone. Ten decades were sent, but the reply has none, so the
  // answer shows an empty list and nothing is merged in from the input.
  EXPECT_EQ(h.call("save_taohua_record", {{"input", save_input(8)}}), Json(*public_taohua_record(kItem, false)).dump())
      << "a projecting reply is the answer, without its report";

  const auto sent = h.fake.requests("POST", kPath);
  ASSERT_EQ(sent.size(), 1u);
  const std::string& body = sent[0].body;
  const std::string decades = ten_decades().dump();
  // Compared as text because the key order is part of what is checked. The archive id is read from
  // the input as `baziId` but sent as `bazi_id`, which places it between `bazi` and `birthTime`.
  EXPECT_EQ(body, R"({"dayunList":)" + decades +
                      R"(,"personInfo":{"bazi":"甲子乙丑丙寅丁卯","bazi_id":8,"birthTime":"1990-05-01T02:30:00.000Z",)"
                      R"("gender":"female","isSolarTime":false,"mingGong":"甲子","nickname":"王小明"},)"
                      R"("userMessage":"何时有缘？"})");
  EXPECT_EQ(sent[0].header("content-type"), "application/json");

  // Optional values that are empty leave the body entirely: a question of whitespace is not sent
  // as an empty text, nor a missing archive id as null.
  Json quiet = save_input(std::nullopt);
  quiet["userMessage"] = " \n ";
  h.call("save_taohua_record", {{"input", quiet}});
  const Json second = Json::parse(h.fake.requests("POST", kPath).back().body);
  EXPECT_FALSE(second.contains("userMessage"));
  EXPECT_FALSE(second["personInfo"].contains("bazi_id"));
}

TEST(TaohuaRecordsTest, ASaveAnsweredWithAnIdAloneAnswersTheRecordOfTheInput) {
  // The expected record has id 57 from the reply and archive id 8 from the input. The second reply
  // also holds a name, but without a chart it cannot be projected, so the answer keeps the name
  // from the input and takes over nothing but the id, even when that is sent as text.
  Json expected = record_of_person_input(57, 8);
  expected["userMessage"] = "何时有缘？";
  for (const char* data : {R"({"id":57})", R"({"id":"57","personName":"无盘"})"}) {
    // A new harness for each reply keeps the stored replies and requests of one pass out of the
    // next.
    Harness h;
    h.fake.on("POST", kPath, ok_data(data));
    EXPECT_EQ(h.call("save_taohua_record", {{"input", save_input(8)}}), expected.dump()) << data;
  }
}

// The ids travel in the body, so the target is the bare path. They keep the caller's order, 9
// before 3, and the message in the reply does not reach the answer, which is null.
TEST(TaohuaRecordsTest, TheDeleteSendsTheIdsInTheirOrder) {
  Harness h;
  h.fake.on("DELETE", kPath, FakeReply::json(200, R"({"error":0,"message":"ok"})"));
  EXPECT_EQ(h.call("delete_taohua_records", {{"ids", {9, 3}}}), "null");
  const auto sent = h.fake.requests("DELETE", kPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"ids":[9,3]})");
  EXPECT_EQ(sent[0].target, kPath);
}

}  // namespace
}  // namespace zuvo::tools
