// Marriage matching records: the person rule and the same-person rule, the
// chart reader, the projection of server items (persons nested, as JSON text
// or as flat numbered keys), and the three commands against the loopback
// fake service, the list keeping only the "archive" matches.
#include "tools/hehun_record.h"

#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo::tools {
namespace {

using namespace test_support;
using test::FakeReply;

// List, save and delete share this one path, and the fake service tells them apart by method. A
// reply registered for POST therefore does not answer a GET.
constexpr const char* kPath = "/v1/heyuan";

// A valid person in untidy form: the chart has spaces between its pairs, and the palace and
// nickname have spaces around them. The save test relies on this, because its expected body holds
// "甲子乙丑丙寅丁卯", "甲子" and "王小明" with the spaces gone. There is no baziId, so leaving it out must be
// accepted.
Json first_person() {
  return {{"bazi", "甲子 乙丑 丙寅 丁卯"},
          {"birthTime", "1990-05-01T02:30:00.000Z"},
          {"gender", "male"},
          {"isSolarTime", true},
          {"mingGong", " 甲子 "},
          {"nickname", " 王小明 "}};
}

// Differs from the first person in chart, birth time and gender, so the pair passes the
// same-person rule. The rows below change one value at a time from this accepted pair.
Json second_person() {
  return {{"bazi", "戊辰己巳庚午辛未"}, {"birthTime", "1992-08-01T10:00:00.000Z"},
          {"gender", "female"},         {"isSolarTime", false},
          {"mingGong", "乙丑"},         {"nickname", "李小红"}};
}

// Takes the person by value, so the constants the rows share stay unchanged. A key is overwritten
// or added, never removed: a null value would be stored as null. A row that needs a missing key
// has to erase it itself.
Json with(Json person, std::initializer_list<std::pair<const char*, Json>> changes) {
  for (const auto& [key, value] : changes) person[key] = value;
  return person;
}

// Runs both stages of a save without sending anything. Reading the argument gives a message about
// its shape, and the normalizer gives a rule's code. Success is reduced to "ok", so one string
// column covers all three outcomes.
std::string check(const Json& one, const Json& two) {
  HehunSaveInput read;
  // The reader returns an error text or fills `read`, so a missing field is answered here and the
  // person rules never see a half-filled input.
  if (auto error = HehunSaveInput::read_arg(Json{{"person1", one}, {"person2", two}}, read)) return *error;
  auto cleaned = normalized_hehun_save_input(std::move(read));
  return cleaned ? "ok" : cleaned.error();
}

// The order matters when both rules are broken. Two copies of a person with gender "Male" are also
// the same person, yet the answer must be INVALID_HEHUN_PROFILE.
TEST(HehunRecordsTest, EachPersonIsCheckedThenNobodyIsMatchedWithThemself) {
  const Json one = first_person();
  const Json two = second_person();
  struct Case {
    const char* what;
    Json first;
    Json second;
    std::string seen;
  };
  // Two persons count as one when their archive ids are equal, or when chart, birth time and
  // gender all agree. Ids 7 and 7 with different charts are refused by the first test. Ids 8 and 9
  // with one chart are refused by the second, since different ids do not prove different people.
  // Name, palace and solar flag play no part. A birth time one millisecond later, .001Z against
  // .000Z, is enough to make two people.
  const Case cases[] = {
      {"two people", one, two, "ok"},
      {"equal archive ids, other charts", with(one, {{"baziId", 7}}), with(two, {{"baziId", 7}}),
       "INVALID_HEHUN_SAME_PROFILE"},
      {"one archive id, the same chart, time and gender", with(one, {{"baziId", 7}}), one,
       "INVALID_HEHUN_SAME_PROFILE"},
      {"the same person under other ids, names, palaces and flags", with(one, {{"baziId", 8}}),
       with(one, {{"baziId", 9}, {"nickname", "别名"}, {"mingGong", "乙丑"}, {"isSolarTime", false}}),
       "INVALID_HEHUN_SAME_PROFILE"},
      {"the same chart written without spaces", one, with(one, {{"bazi", "甲子乙丑丙寅丁卯"}}),
       "INVALID_HEHUN_SAME_PROFILE"},
      {"the same chart and time, other gender", one, with(one, {{"gender", "female"}}), "ok"},
      {"the same chart and gender, other time", one, with(one, {{"birthTime", "1990-05-01T02:30:00.001Z"}}), "ok"},
      {"the first invalid, the second the same", with(one, {{"gender", "Male"}}), with(one, {{"gender", "Male"}}),
       "INVALID_HEHUN_PROFILE"},
      {"archive id 0", one, with(two, {{"baziId", 0}}), "INVALID_HEHUN_PROFILE"},
      {"palace of three", one, with(two, {{"mingGong", "甲子丑"}}), "INVALID_HEHUN_PROFILE"},
      {"palace blank", one, with(two, {{"mingGong", " "}}), "INVALID_HEHUN_PROFILE"},
      {"gender capitalised", one, with(two, {{"gender", "Female"}}), "INVALID_HEHUN_PROFILE"},
      {"birth time with a trailing space", one, with(two, {{"birthTime", "1992-08-01T10:00:00.000Z "}}),
       "INVALID_HEHUN_PROFILE"},
      {"name of 81", one, with(two, {{"nickname", repeat("名", 81)}}), "INVALID_HEHUN_PROFILE"},
      {"palace missing", one,
       [&] {
         // The key has to be absent here, not null or blank, to get the reader's own message. A
         // blank palace is a different row and ends in INVALID_HEHUN_PROFILE.
         Json p = two;
         p.erase("mingGong");
         return p;
       }(),
       "missing field `mingGong`"},
  };
  // The row's description is printed on failure, because the codes repeat across rows and would
  // not identify the one that broke.
  for (const Case& c : cases) EXPECT_EQ(check(c.first, c.second), c.seen) << c.what;
}

// The reader returns the eight characters joined together, or nothing. It never returns part of a
// chart, so a caller can treat any value it gets as complete.
TEST(HehunRecordsTest, AChartIsReadFromTextJsonTextOrPieces) {
  struct Case {
    const char* what;
    Json value;
    std::optional<std::string> seen;
  };
  // Whitespace between the pairs is dropped, including the ideographic space U+3000, but commas in
  // plain text make the chart unreadable. Text that is itself JSON is unpacked first, which is why
  // the quoted list with commas is accepted. In a list, a number adds nothing: "甲子", 1 and
  // "乙丑丙寅丁卯" give 2 + 6 = 8 characters. Eight characters are not enough alone, as "子甲…" has its
  // first pair reversed and is refused.
  const Case cases[] = {
      {"plain", "甲子乙丑丙寅丁卯", "甲子乙丑丙寅丁卯"},
      {"pairs with spaces", " 甲子 乙丑\u3000丙寅 丁卯 ", "甲子乙丑丙寅丁卯"},
      {"pairs with commas", "甲子,乙丑,丙寅,丁卯", std::nullopt},
      {"JSON text of the pairs", R"(["甲子","乙丑","丙寅","丁卯"])", "甲子乙丑丙寅丁卯"},
      {"JSON text of a text", R"("甲子乙丑丙寅丁卯")", "甲子乙丑丙寅丁卯"},
      {"eight characters", {"甲", "子", "乙", "丑", "丙", "寅", "丁", "卯"}, "甲子乙丑丙寅丁卯"},
      {"pieces with a number", Json::array({"甲子", 1, "乙丑丙寅丁卯"}), "甲子乙丑丙寅丁卯"},
      {"out of order", "子甲乙丑丙寅丁卯", std::nullopt},
      {"a number", 12345678, std::nullopt},
      {"null", nullptr, std::nullopt},
      {"an object", {{"bazi", "甲子乙丑丙寅丁卯"}}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(hehun_bazi_string(&c.value), c.seen) << c.what;
  // A null pointer is a different input from the JSON null in the table: there is no value to look
  // at. It must give the same empty answer without being dereferenced.
  EXPECT_EQ(hehun_bazi_string(nullptr), std::nullopt);
}

// The base item for the projection, analysis, list and save tests, so each copies or patches it.
// Its persons are spelled differently: the second uses name, baziInfo, sex, birth_time and
// ming_gong. The values also need converting: isSolarTime 1 becomes true, sex "1" becomes female,
// and the one-character palace "乙" becomes an empty string.
const Json kItem = Json::parse(R"({"id":12,"matchType":"archive","status":2,"compatibilityType":"八字合婚",
  "matchLevel":"上等","matchScore":88.5,"scoreAlgoVersion":3,"createdAt":"2024-05-01","updatedAt":"2024-05-02",
  "person1":{"nickname":"王小明","bazi":"甲子乙丑丙寅丁卯","gender":"male","birthTime":"1990-05-01 02:30",
    "baziId":8,"isSolarTime":1,"mingGong":"甲子"},
  "person2":{"name":"李小红","baziInfo":["戊辰","己巳","庚午","辛未"],"sex":"1","birth_time":"1992-08-01",
    "ming_gong":"乙"},
  "answerJson":"{\"score\":88}","analysisResult":{"ignored":true},"report":"合"})");

TEST(HehunRecordsTest, ServerPersonsComeNestedAsTextOrFlat) {
  // These values differ from the nested second person wherever the source has to be recognised.
  // Sex 0 gives male where the nested "1" gives female, the palace is "乙丑" where the nested one
  // ends up empty, and the id text "31" becomes the number 31.
  const Json flat_second = Json::parse(R"({"person2Name":"李小红","person2Bazi":"戊辰己巳庚午辛未","person2Sex":0,
    "person2Birthday":"1992-08-01","person2_bazi_id":"31","person2IsSolarTime":true,"person2_ming_gong":"乙丑"})");
  // A row holds a patch for the base item, a JSON pointer into the record and the value expected
  // there. An empty pointer with null means the whole item is refused. Patches reach inside a
  // person, so {"bazi":"戊辰"} leaves the name and birth time in place. Fallback differs by field: a
  // bad nested chart yields to the flat one, but a wrong nested gender refuses the item even
  // beside a good flat gender. A nested id of 0 settles on null, while the unreadable id "x" lets
  // the flat 5 through.
  const ProjectionCase cases[] = {
      {"as sent", Json::object(), "/person2",
       Json::parse(R"({"bazi":"戊辰己巳庚午辛未","baziId":null,"birthTime":"1992-08-01","gender":"female",)"
                   R"("isSolarTime":false,"mingGong":"","nickname":"李小红"})")},
      {"first nested as text under person_1",
       {{"person1", nullptr}, {"person_1", kItem["person1"].dump()}},
       "/person1",
       Json::parse(R"({"bazi":"甲子乙丑丙寅丁卯","baziId":8,"birthTime":"1990-05-01 02:30","gender":"male",)"
                   R"("isSolarTime":true,"mingGong":"甲子","nickname":"王小明"})")},
      {"second only as flat keys",
       [&] {
         Json patch = flat_second;
         // Hides the nested person. Otherwise its own name, chart and gender would be used and the
         // flat keys would go untested.
         patch["person2"] = nullptr;
         return patch;
       }(),
       "/person2",
       Json::parse(R"({"bazi":"戊辰己巳庚午辛未","baziId":31,"birthTime":"1992-08-01","gender":"male",)"
                   R"("isSolarTime":true,"mingGong":"乙丑","nickname":"李小红"})")},
      {"nested unusable: flat keys fill it",
       [&] {
         Json patch = flat_second;
         // Text that does not parse as JSON counts as no nested person at all, so the name has to
         // come from person2Name.
         patch["person2"] = "not json";
         return patch;
       }(),
       "/person2/nickname", "李小红"},
      {"nested list: no fields, no flat flag",
       [&] {
         Json patch = flat_second;
         // An empty list supplies no fields, so the record still needs the flat name, chart and
         // gender. Yet it counts as a nested value for the solar flag: the flat key says true and
         // the record says false.
         patch["person2"] = Json::array();
         return patch;
       }(),
       "/person2/isSolarTime", false},
      {"flat fills a nested gap",
       {{"person2", {{"name", nullptr}}}, {"person2Name", "小红"}},
       "/person2/nickname",
       "小红"},
      {"nested bad chart, flat good",
       {{"person2", {{"bazi", "戊辰"}}}, {"person2_bazi", "庚午辛未壬申癸酉"}},
       "/person2/bazi",
       "庚午辛未壬申癸酉"},
      {"nested gender wrong, flat not tried", {{"person2", {{"sex", "F"}}}, {"person2Gender", "female"}}, "", nullptr},
      {"gender 2", {{"person2", {{"sex", 2}}}}, "", nullptr},
      {"no birth time", {{"person2", {{"birth_time", nullptr}}}}, "", nullptr},
      {"no name", {{"person2", {{"name", " "}}}}, "", nullptr},
      {"no chart", {{"person2", {{"baziInfo", "戊辰,己巳,庚午,辛未"}}}}, "", nullptr},
      {"nested id 0 decides", {{"person1", {{"baziId", 0}}}, {"person1BaziId", 5}}, "/person1/baziId", nullptr},
      {"nested id unreadable, flat read", {{"person1", {{"baziId", "x"}}}, {"person1BaziId", 5}}, "/person1/baziId", 5},
      {"id 0", {{"id", 0}}, "", nullptr},
      {"pool kept by the projection", {{"matchType", "pool"}}, "/matchType", "pool"},
      {"type capitalised", {{"matchType", "Pool"}}, "/matchType", "archive"},
      {"no type", {{"matchType", nullptr}}, "/matchType", "archive"},
      {"score 100", {{"matchScore", 100}}, "/matchScore", 100.0},
      {"score 100.5", {{"matchScore", 100.5}}, "/matchScore", nullptr},
      {"score -1", {{"matchScore", -1}}, "/matchScore", nullptr},
      {"score as text", {{"matchScore", "66"}}, "/matchScore", 66.0},
      {"version 20", {{"scoreAlgoVersion", 20}}, "/scoreAlgoVersion", 20},
      {"version 21", {{"scoreAlgoVersion", 21}}, "/scoreAlgoVersion", nullptr},
      {"version 0", {{"scoreAlgoVersion", 0}}, "/scoreAlgoVersion", nullptr},
      {"level over 50", {{"matchLevel", repeat("上", 51)}}, "/matchLevel", nullptr},
      {"status 3", {{"status", 3}}, "/status", 0},
  };
  // Content is switched off because these rows check only persons and plain fields. Out-of-range
  // values are not fatal here: a score outside 0 to 100, a version outside 1 to 20 or a level of
  // 51 characters becomes null, and status 3 becomes 0. An id of 0, by contrast, refuses the item.
  expect_projections(kItem, cases, [](const Json& item) { return public_hehun_record(item, false); });
}

TEST(HehunRecordsTest, TheAnalysisIsParsedFromTextOnlyWithContent) {
  // Comparing the whole text also proves what is absent: without content, neither analysisResult
  // nor answerContent appears as a key, not even with null.
  EXPECT_EQ(Json(*public_hehun_record(kItem, false)).dump(),
            json_text(R"({"compatibilityType":"八字合婚","createdAt":"2024-05-01","estimatedEndTime":null,"id":12,)"
                      R"("matchLevel":"上等","matchScore":88.5,"matchType":"archive",)"
                      R"("person1":{"bazi":"甲子乙丑丙寅丁卯","baziId":8,"birthTime":"1990-05-01 02:30",)"
                      R"("gender":"male","isSolarTime":true,"mingGong":"甲子","nickname":"王小明"},)"
                      R"("person2":{"bazi":"戊辰己巳庚午辛未","baziId":null,"birthTime":"1992-08-01",)"
                      R"("gender":"female","isSolarTime":false,"mingGong":"","nickname":"李小红"},)"
                      R"("scoreAlgoVersion":3,"status":2,"updatedAt":"2024-05-02"})"));
  // The same item with content switched on. The item has no answerContent key, so its `report`
  // value "合" supplies that field.
  const Json with_content = Json(*public_hehun_record(kItem, true));
  EXPECT_EQ(with_content["analysisResult"], Json({{"score", 88}})) << "answerJson first, parsed";
  EXPECT_EQ(with_content["answerContent"], "合");
  Json plain = kItem;
  // Text that is not JSON is passed on as a string, so an analysis written as prose is not lost to
  // a parse failure.
  plain["answerJson"] = "不是 JSON";
  EXPECT_EQ(Json(*public_hehun_record(plain, true))["analysisResult"], "不是 JSON");
  // A key that is present but null still decides. The analysis stays null and the object under
  // analysisResult is not used, unlike the next step, where the key is removed.
  plain["answerJson"] = nullptr;
  EXPECT_EQ(Json(*public_hehun_record(plain, true))["analysisResult"], nullptr) << "kept as it is";
  plain.erase("answerJson");
  EXPECT_EQ(Json(*public_hehun_record(plain, true))["analysisResult"], Json({{"ignored", true}}));
}

// Filtering happens after the reply arrives, so the number of records kept and the number sent can
// differ. Paging has to follow the number sent, or a page thinned by the filter would look like
// the last one.
TEST(HehunRecordsTest, TheListKeepsOnlyArchiveMatchesButPagesOnWhatWasSent) {
  Harness h;
  Json pool = kItem;
  pool["id"] = 20;
  pool["matchType"] = "pool";
  // The trailing space is trimmed before the type is compared, so item 15 is recognised as another
  // type and dropped.
  Json flat = Json::parse(R"({"id":15,"match_type":"celebrity "})");
  flat["person_1"] = kItem["person1"].dump();
  flat.update(Json::parse(R"({"person2Name":"李小红","person2Bazi":"戊辰己巳庚午辛未","person2Sex":"1",
    "person2Birthday":"1992-08-01"})"));
  // Item 16 is the same apart from its capital letter. "Celebrity" is not a recognised type, so it
  // is projected as "archive" and stays in the list.
  Json mixed = flat;
  mixed["id"] = 16;
  mixed["match_type"] = "Celebrity";
  // The items go out in the order 20, 15, 16, 12. The first two are dropped and the answer keeps
  // the order of the rest.
  h.fake.on(
      "GET", kPath,
      ok_data(R"({"items":[)" + pool.dump() + "," + flat.dump() + "," + mixed.dump() + "," + kItem.dump() + "]}"));
  const Json page =
      Json::parse(h.call("list_hehun_records", {{"query", {{"limit", 4}, {"status", " 2 , +1"}, {"lastId", 99}}}}));
  // The status " 2 , +1" is cleaned to "2,1" before sending, and its comma is escaped as %2C. The
  // archive filter goes out as well, but the fake ignores it, which leaves the local filter to do
  // the work.
  EXPECT_EQ(h.fake.requests("GET", kPath).at(0).target, "/v1/heyuan?limit=4&matchType=archive&lastId=99&status=2%2C1");
  // Stops the test if the count is wrong, since the lines below index the list and reading past
  // its end would be undefined.
  ASSERT_EQ(page["items"].size(), 2u);
  EXPECT_EQ(page["items"][0]["id"], 16);
  EXPECT_EQ(page["items"][0]["person2"]["gender"], "female");
  EXPECT_EQ(page["items"][0]["person1"]["nickname"], "王小明");
  EXPECT_EQ(page["items"][1]["id"], 12);
  // The total counts the records kept, 2, and not the 4 items received.
  EXPECT_EQ(page["total"], 2);
  EXPECT_EQ(page["hasMore"], true) << "four sent for a page of four, two of another type";
  EXPECT_EQ(page["lastId"], 12);
}

TEST(HehunRecordsTest, TheSaveSendsBothPersonsAndAnswersTheRecord) {
  Harness h;
  // The reply holds nothing but an id, so the rest of the answer has to come from the cleaned
  // input. Fields the input cannot supply get defaults: an empty createdAt, status 0 and null for
  // the score.
  h.fake.on("POST", kPath, ok_data(R"({"id":7})"));
  // One person has an archive id and the other has none, so a single call shows how the body and
  // the answer treat both cases.
  const Json input{{"person1", with(first_person(), {{"baziId", 8}})}, {"person2", second_person()}};
  EXPECT_EQ(h.call("save_hehun_record", {{"input", input}}),
            json_text(R"({"compatibilityType":"八字合婚","createdAt":"","estimatedEndTime":null,"id":7,)"
                      R"("matchLevel":null,"matchScore":null,"matchType":"archive",)"
                      R"("person1":{"bazi":"甲子乙丑丙寅丁卯","baziId":8,"birthTime":"1990-05-01T02:30:00.000Z",)"
                      R"("gender":"male","isSolarTime":true,"mingGong":"甲子","nickname":"王小明"},)"
                      R"("person2":{"bazi":"戊辰己巳庚午辛未","baziId":null,"birthTime":"1992-08-01T10:00:00.000Z",)"
                      R"("gender":"female","isSolarTime":false,"mingGong":"乙丑","nickname":"李小红"},)"
                      R"("scoreAlgoVersion":null,"status":0,"updatedAt":null})"));
  // The body and the answer differ over the id. The service is sent `bazi_id`, and the key is left
  // out for the second person, where the answer shows `baziId` as null.
  EXPECT_EQ(h.fake.requests("POST", kPath).at(0).body,
            R"({"person1":{"bazi":"甲子乙丑丙寅丁卯","bazi_id":8,"birthTime":"1990-05-01T02:30:00.000Z",)"
            R"("gender":"male","isSolarTime":true,"mingGong":"甲子","nickname":"王小明"},)"
            R"("person2":{"bazi":"戊辰己巳庚午辛未","birthTime":"1992-08-01T10:00:00.000Z","gender":"female",)"
            R"("isSolarTime":false,"mingGong":"乙丑","nickname":"李小红"}})");

  Json pool = kItem;
  pool["matchType"] = "pool";
  // This reply is a full record, so it is projected instead of the input. The list's type filter
  // must not apply here, or a saved record would be reported as a failure.
  h.fake.on("POST", kPath, ok_data(pool.dump()));
  EXPECT_EQ(Json::parse(h.call("save_hehun_record", {{"input", input}}))["matchType"], "pool")
      << "a save answers what the service saved, whatever its type";

  // The reply has no data, and a delete has nothing to return, so the command answers the JSON
  // text null.
  h.fake.on("DELETE", kPath, FakeReply::json(200, R"({"error":0})"));
  EXPECT_EQ(h.call("delete_hehun_records", {{"ids", {7}}}), "null");
  EXPECT_EQ(h.fake.requests("DELETE", kPath).at(0).body, R"({"ids":[7]})");
}

}  // namespace
}  // namespace zuvo::tools
