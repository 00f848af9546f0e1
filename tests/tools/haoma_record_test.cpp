// Lucky-number records: the number rule and the save check in their order,
// the projection of server items (numbers as a list, JSON text or a text
// split at its commas; the person nested or on the item), and the three
// commands against the loopback fake service.
#include "tools/haoma_record.h"

#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo::tools {
namespace {

using namespace test_support;
using test::FakeReply;

constexpr const char* kPath = "/v1/haoma";

// Returns the cleaned number or the error code in one text. A code starts with a letter, which no
// accepted number may contain, so the two cannot be confused.
std::string number(const std::string& text) {
  auto cleaned = normalized_haoma_number(text);
  return cleaned ? *cleaned : cleaned.error();
}

// The rule is 7 to 15 digits in at most 40 characters after trimming. "+86 (010) 1234-5678" has 2
// + 3 + 8 = 13 digits, and its plus sign, brackets, hyphen and spaces are kept as typed.
TEST(HaomaRecordsTest, ANumberKeepsItsMarksAndCountsOnlyItsDigits) {
  struct Case {
    std::string given;
    std::string seen;
  };
  // Two literals are split because a hex escape takes in all the hex digits that follow: without
  // the split, \x90 would swallow the 0013800 behind it. Tabs and ideographic spaces are cut at
  // the ends, but a tab inside is refused. So are dots, letters, full-width digits and broken
  // UTF-8.
  const Case cases[] = {
      {" \u3000+86 (010) 1234-5678\t", "+86 (010) 1234-5678"},
      {"1234567", "1234567"},
      {"123456", "INVALID_HAOMA_NUMBER"},
      {"123456789012345", "123456789012345"},
      {"1234567890123456", "INVALID_HAOMA_NUMBER"},
      // 15 digits spread over 41 characters, then over 40.
      {repeat("1  ", 13) + "11", "INVALID_HAOMA_NUMBER"},
      {repeat("1  ", 12) + "1 11", repeat("1  ", 12) + "1 11"},
      {"138\xEF\xBC\x90"
       "0013800",
       "INVALID_HAOMA_NUMBER"},  // a full-width digit
      {"138.0013.8000", "INVALID_HAOMA_NUMBER"},
      {"138x0013800", "INVALID_HAOMA_NUMBER"},
      {"138\t0013800", "INVALID_HAOMA_NUMBER"},
      {"1380 0138 000", "1380 0138 000"},
      {"", "INVALID_HAOMA_NUMBER"},
      {"   ", "INVALID_HAOMA_NUMBER"},
      {"\xFF"
       "13800138000",
       "INVALID_HAOMA_NUMBER"},
  };
  for (const Case& c : cases) EXPECT_EQ(number(c.given), c.seen) << c.given;
}

// A valid person with blanks to clean: the chart's inner spaces go, leaving eight characters, and
// the name is trimmed. Each call returns a new object, so a row can change its copy without
// touching the others.
Json person() {
  return {{"bazi", " 甲子 乙丑 丙寅 丁卯 "},
          {"birthTime", "1990-05-01T02:30:00.000Z"},
          {"gender", "male"},
          {"nickname", "  王小明  "}};
}

// Two stages can fail. read_arg reports a wrong shape, such as a missing field, before any rule on
// the values runs. The payload is dumped on success, so the rows see exactly what would be sent.
std::string check(const Json& input) {
  HaomaSaveInput read;
  if (auto error = HaomaSaveInput::read_arg(input, read)) return *error;
  auto cleaned = normalized_haoma_save_input(std::move(read));
  return cleaned ? haoma_save_payload(*cleaned).dump() : cleaned.error();
}

TEST(HaomaRecordsTest, TheSaveChecksTheNumbersInOrderThenThePerson) {
  // A null change erases the key instead of storing null. The "no birth time" row therefore tests
  // an absent field, which is caught while reading and not by the profile rule.
  auto with = [](std::initializer_list<std::pair<const char*, Json>> changes) {
    Json p = person();
    for (const auto& [key, value] : changes) {
      if (value.is_null()) {
        p.erase(key);
      } else {
        p[key] = value;
      }
    }
    return p;
  };
  struct Case {
    const char* what;
    Json input;
    std::string seen;
  };
  // INVALID_HAOMA_NUMBERS concerns the list, with none, four or a repeat, and INVALID_HAOMA_NUMBER
  // a single entry. Repeats are compared as trimmed text, not by digits, so "13800138000" and "138
  // 0013 8000" may stand together. A bad entry is reported ahead of a later repeat, and any number
  // ahead of the person. An absent or null person is sent as an empty object, and baziId goes out
  // as bazi_id.
  const Case cases[] = {
      {"no person", {{"phoneNumbers", {" 13800138000 "}}}, R"({"personInfo":{},"phoneNumbers":["13800138000"]})"},
      {"person null",
       {{"phoneNumbers", {"13800138000"}}, {"personInfo", nullptr}},
       R"({"personInfo":{},"phoneNumbers":["13800138000"]})"},
      {"three numbers",
       {{"phoneNumbers", {"1380013800", "1380013801", "1380013802"}}},
       R"({"personInfo":{},"phoneNumbers":["1380013800","1380013801","1380013802"]})"},
      {"four numbers",
       {{"phoneNumbers", {"1380013800", "1380013801", "1380013802", "1380013803"}}},
       "INVALID_HAOMA_NUMBERS"},
      {"no number", {{"phoneNumbers", Json::array()}}, "INVALID_HAOMA_NUMBERS"},
      {"the same twice after trimming", {{"phoneNumbers", {"13800138000", " 13800138000"}}}, "INVALID_HAOMA_NUMBERS"},
      {"the same digits, spaced differently",
       {{"phoneNumbers", {"13800138000", "138 0013 8000"}}},
       R"({"personInfo":{},"phoneNumbers":["13800138000","138 0013 8000"]})"},
      {"an invalid number ahead of a duplicate",
       {{"phoneNumbers", {"1", "13800138000", "13800138000"}}},
       "INVALID_HAOMA_NUMBER"},
      {"a bad number before a bad person",
       {{"phoneNumbers", {"12"}}, {"personInfo", with({{"gender", "Male"}})}},
       "INVALID_HAOMA_NUMBER"},
      {"a person, spaced chart",
       {{"phoneNumbers", {"13800138000"}}, {"personInfo", with({{"baziId", 8}})}},
       R"({"personInfo":{"bazi":"甲子乙丑丙寅丁卯","bazi_id":8,"birthTime":"1990-05-01T02:30:00.000Z",)"
       R"("gender":"male","nickname":"王小明"},"phoneNumbers":["13800138000"]})"},
      {"archive id 0",
       {{"phoneNumbers", {"13800138000"}}, {"personInfo", with({{"baziId", 0}})}},
       "INVALID_HAOMA_PROFILE"},
      {"gender capitalised",
       {{"phoneNumbers", {"13800138000"}}, {"personInfo", with({{"gender", "Male"}})}},
       "INVALID_HAOMA_PROFILE"},
      {"birth time without milliseconds",
       {{"phoneNumbers", {"13800138000"}}, {"personInfo", with({{"birthTime", "1990-05-01T02:30:00Z"}})}},
       "INVALID_HAOMA_PROFILE"},
      {"chart of seven",
       {{"phoneNumbers", {"13800138000"}}, {"personInfo", with({{"bazi", "甲子乙丑丙寅丁"}})}},
       "INVALID_HAOMA_PROFILE"},
      {"blank name",
       {{"phoneNumbers", {"13800138000"}}, {"personInfo", with({{"nickname", " \t "}})}},
       "INVALID_HAOMA_PROFILE"},
      {"no birth time",
       {{"phoneNumbers", {"13800138000"}}, {"personInfo", with({{"birthTime", nullptr}})}},
       "missing field `birthTime`"},
      {"numbers missing", {{"personInfo", person()}}, "missing field `phoneNumbers`"},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.input), c.seen) << c.what;
}

// Has a usable value in every field, so each row below can change a little of it and look at one
// result. It is parsed while the program starts, before any test runs, so malformed text here
// would stop all the tests in this binary.
const Json kItem = Json::parse(R"({"id":12,"phoneNumbers":["13800138000","+86 139 0013 9000"],"status":2,
  "baziId":8,"baziInfo":"甲子乙丑丙寅丁卯","birthTime":"1990-05-01T02:30:00.000Z","gender":"male","nickname":"王小明",
  "createdAt":"2024-05-01 10:00:00","updatedAt":"2024-05-02 10:00:00","estimatedEndTime":"10:05",
  "analysisResult":{"score":80},"answerContent":"吉"})");

TEST(HaomaRecordsTest, ServerItemsProjectLenientlyAndDropWithoutIdOrNumber) {
  // Each row names its changes to kItem, a JSON pointer and the value expected there; an empty
  // pointer with null stands for a dropped item. A text is split at ASCII, full-width and
  // ideographic commas, and the short "12" is skipped, which leaves three numbers. A real list
  // skips entries that are not text, but JSON text with such an entry drops the item. Five numbers
  // are cut to three, where the save would refuse them.
  const ProjectionCase cases[] = {
      {"as sent", Json::object(), "/phoneNumbers", {"13800138000", "+86 139 0013 9000"}},
      {"numbers in one text",
       {{"phoneNumbers", "13800138000，139-0013-9000、12,  13700137000 "}},
       "/phoneNumbers",
       {"13800138000", "139-0013-9000", "13700137000"}},
      {"numbers as JSON text",
       {{"phoneNumbers", R"(["13800138000"," 13900139000 "])"}},
       "/phoneNumbers",
       {"13800138000", "13900139000"}},
      {"JSON text with a number inside", {{"phoneNumbers", R"(["13800138000",13900139000])"}}, "", nullptr},
      {"five numbers, three kept",
       {{"phoneNumbers", {"1380013800", "1380013801", "1380013802", "1380013803", "1380013804"}}},
       "/phoneNumbers",
       {"1380013800", "1380013801", "1380013802"}},
      {"non-texts skipped",
       {{"phoneNumbers", Json::array({1, nullptr, "13800138000"})}},
       "/phoneNumbers",
       {"13800138000"}},
      {"snake case", {{"phoneNumbers", nullptr}, {"phone_numbers", "13800138000"}}, "/phoneNumbers", {"13800138000"}},
      {"camel null decides", {{"phoneNumbers", nullptr}}, "", nullptr},
      {"no valid number", {{"phoneNumbers", "12，34"}}, "", nullptr},
      {"numbers an object", {{"phoneNumbers", {{"a", "13800138000"}}}}, "", nullptr},
      {"id 0", {{"id", 0}}, "", nullptr},
      {"id as text", {{"id", "7"}}, "/id", 7},
      {"status 7", {{"status", 7}}, "/status", 0},
      {"gender capitalised", {{"gender", "Male"}}, "/gender", nullptr},
      {"archive id -5 decides", {{"baziId", -5}, {"personInfo", {{"bazi_id", 9}}}}, "/baziId", nullptr},
      {"archive id from the person", {{"baziId", nullptr}, {"personInfo", {{"bazi_id", "9"}}}}, "/baziId", 9},
      {"chart from the person", {{"baziInfo", nullptr}, {"person_info", R"({"bazi":"乙丑"})"}}, "/baziInfo", "乙丑"},
      {"chart over 32", {{"baziInfo", repeat("甲", 33)}}, "/baziInfo", nullptr},
      {"name from the person", {{"nickname", " "}, {"personInfo", {{"nickname", "小红"}}}}, "/nickname", "小红"},
      {"no creation time", {{"createdAt", nullptr}}, "/createdAt", ""},
  };
  // The fallbacks to the person differ by field: an archive id of -5 on the item gives null and
  // blocks the person's 9, while a blank nickname lets the person's name through. The chart "乙丑"
  // also shows that the eight-character rule of the save does not hold for server items.
  expect_projections(kItem, cases, [](const Json& item) { return public_haoma_record(item, false); });
}

TEST(HaomaRecordsTest, TheReportValuesComeOnlyWithContent) {
  // The opening brace is left out so that the second check can put the report keys in front. That
  // works because the dump sorts its keys, and analysisResult and answerContent come before
  // baziId.
  const std::string without =
      R"("baziId":8,"baziInfo":"甲子乙丑丙寅丁卯","birthTime":"1990-05-01T02:30:00.000Z",)"
      R"("createdAt":"2024-05-01 10:00:00","estimatedEndTime":"10:05","gender":"male","id":12,"nickname":"王小明",)"
      R"("phoneNumbers":["13800138000","+86 139 0013 9000"],"status":2,"updatedAt":"2024-05-02 10:00:00"})";
  // The result is dereferenced without a test, so kItem must stay an item that projects, with an
  // id and at least one valid number.
  EXPECT_EQ(Json(*public_haoma_record(kItem, false)).dump(), "{" + without);
  EXPECT_EQ(Json(*public_haoma_record(kItem, true)).dump(),
            R"({"analysisResult":{"score":80},"answerContent":"吉",)" + without);
}

TEST(HaomaRecordsTest, TheCommandsSendTheCleanedInputAndAnswerTheRecord) {
  Harness h;
  // Here the items stand under "list" and the total beside them, not in a pagination object. The
  // item with id 4 has no valid number and will be dropped, so three are sent and two are kept.
  h.fake.on("GET", kPath,
            ok_data(R"({"list":[{"id":3,"phone_numbers":"13800138000、13900139000"},{"id":4,"phoneNumbers":"12"},)" +
                    kItem.dump() + R"(],"total":9})"));
  const Json page = Json::parse(
      h.call("list_haoma_records",
             {{"query", {{"status", 2}, {"startDate", "2024-05-01"}, {"endDate", " 2024-05-31"}, {"limit", 3}}}}));
  EXPECT_EQ(h.fake.requests("GET", kPath).at(0).target,
            "/v1/haoma?limit=3&status=2&startDate=2024-05-01&endDate=2024-05-31");
  ASSERT_EQ(page["items"].size(), 2u);
  // kItem was sent last but has the highest id, 12, and sorting puts it first.
  EXPECT_EQ(page["items"][0]["id"], 12);
  EXPECT_FALSE(page["items"][0].contains("answerContent")) << "lists carry no report";
  EXPECT_EQ(page["items"][1]["phoneNumbers"], Json({"13800138000", "13900139000"}));
  EXPECT_EQ(page["lastId"], 3);
  EXPECT_EQ(page["total"], 9);
  // hasMore is worked out from the items sent, not from those kept. Counting the two that were
  // kept against the limit of 3 would end the paging too early.
  EXPECT_EQ(page["hasMore"], true) << "three sent for a page of three";

  // The id alone cannot be projected, so the two saves below answer from their cleaned input.
  // createdAt stays empty, as the input has no date to fill it, unlike a dream.
  h.fake.on("POST", kPath, ok_data(R"({"id":"57"})"));
  Json input{{"phoneNumbers", {" 13800138000 ", "139 0013 9000"}}};
  EXPECT_EQ(h.call("save_haoma_record", {{"input", input}}),
            json_text(R"({"baziId":null,"baziInfo":null,"birthTime":null,"createdAt":"","estimatedEndTime":null,)"
                      R"("gender":null,"id":57,"nickname":null,"phoneNumbers":["13800138000","139 0013 9000"],)"
                      R"("status":0,"updatedAt":null})"));
  EXPECT_EQ(h.fake.requests("POST", kPath).at(0).body,
            R"({"personInfo":{},"phoneNumbers":["13800138000","139 0013 9000"]})");

  input["personInfo"] = person();
  // The same reply is still in force for this second save. The person's chart now comes back under
  // baziInfo, with its spaces removed.
  EXPECT_EQ(h.call("save_haoma_record", {{"input", input}}),
            json_text(R"({"baziId":null,"baziInfo":"甲子乙丑丙寅丁卯","birthTime":"1990-05-01T02:30:00.000Z",)"
                      R"("createdAt":"","estimatedEndTime":null,"gender":"male","id":57,"nickname":"王小明",)"
                      R"("phoneNumbers":["13800138000","139 0013 9000"],"status":0,"updatedAt":null})"));
  // The harness keeps the earlier requests, so index 1 is the second POST and index 0 still the
  // one without a person.
  EXPECT_EQ(h.fake.requests("POST", kPath).at(1).body,
            R"({"personInfo":{"bazi":"甲子乙丑丙寅丁卯","birthTime":"1990-05-01T02:30:00.000Z","gender":"male",)"
            R"("nickname":"王小明"},"phoneNumbers":["13800138000","139 0013 9000"]})");

  // This reply is a complete item, so the answer takes the server's id 12 and its numbers, not
  // those in the input.
  h.fake.on("POST", kPath, ok_data(kItem.dump()));
  EXPECT_EQ(h.call("save_haoma_record", {{"input", input}}), Json(*public_haoma_record(kItem, false)).dump())
      << "a projecting reply is the answer, without its report";

  h.fake.on("DELETE", kPath, FakeReply::json(200, R"({"error":0})"));
  // The ids are sent as given, 12 before 3, and success answers with JSON null.
  EXPECT_EQ(h.call("delete_haoma_records", {{"ids", {12, 3}}}), "null");
  EXPECT_EQ(h.fake.requests("DELETE", kPath).at(0).body, R"({"ids":[12,3]})");
}

}  // namespace
}  // namespace zuvo::tools
