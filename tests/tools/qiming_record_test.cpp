// Naming records: the save check step by step for the three naming types
// (every rule runs for every type, then each type drops the others' fields),
// the list readers and the projection with its nested fallbacks, and the
// three commands against the loopback fake service with the body of each
// naming type.
#include "tools/qiming_record.h"

#include "platform/json.h"
#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo::tools {
namespace {

using namespace test_support;
using test::FakeReply;

// The three commands share this one path, so the fake service tells them apart by method alone. A
// lookup of requests by this path still finds a list call whose target carries a query string.
constexpr const char* kPath = "/v1/qiming";

// The spaces inside `bazi` and around `nickname` make each personal case exercise cleaning too:
// the expected bodies show the eight characters joined and 宝宝 trimmed. `birthTime` gets no such
// leniency, since one trailing space is refused in the save cases below.
Json qiming_person() {
  return {{"bazi", "甲子 乙丑 丙寅 丁卯"},
          {"birthTime", "2024-05-01T02:30:00.000Z"},
          {"gender", "female"},
          {"nickname", " 宝宝 "}};
}

// Holds fields for all three naming types at once, so changing `namingType` alone gives a complete
// company or product input. That also lets a case show that a field is dropped for one type and
// yet checked for it. A braced list of plain strings becomes a JSON array here, while a list of
// pairs becomes an object.
Json personal() {
  return {{"avoidChars", {"伟"}},          {"brandValues", {"诚信"}},
          {"companyIndustry", "餐饮"},     {"nameType", " double "},
          {"namingType", "personal"},      {"needRecommendation", true},
          {"personInfo", qiming_person()}, {"positioning", {"高端"}},
          {"productCategory", "茶"},       {"surname", " 王 "},
          {"targetAudience", "青年"},      {"userNames", {" 王小明 ", "王明"}}};
}

// The type goes in verbatim, which is how " personal" and "Company" reach the check unaltered. The
// other fields stay, including the person, whatever the type is.
Json of_type(const char* type) {
  Json input = personal();
  input["namingType"] = type;
  return input;
}

// Works on its own copy, so one case cannot affect another. A value replaces the old one whole and
// is not merged, which is why altering one field of the person takes a nested call on
// `qiming_person()`. Passing null leaves the key in place with a null value; it does not remove
// it.
Json changed(Json input, std::initializer_list<std::pair<const char*, Json>> changes) {
  for (const auto& [key, value] : changes) input[key] = value;
  return input;
}

// Runs the save as far as the request body: read the argument, clean it, build the payload.
// Success and failure both come back as one string, so a table needs a single expected column.
// Sorting the keys makes the text independent of the order in which the fields were set.
std::string check(const Json& input) {
  QimingSaveInput read;
  // A missing field stops here with the reader's own message, before the naming rules can answer
  // with one of their codes.
  if (auto error = QimingSaveInput::read_arg(input, read)) return *error;
  auto cleaned = normalized_qiming_save_input(std::move(read));
  return cleaned ? platform::sorted_json_text(qiming_save_payload(*cleaned)) : cleaned.error();
}

// The list rule is strict: one bad entry refuses the whole list, and nothing is skipped or cut
// short. An empty list passes here, so the demand for at least one name belongs to the save check
// and not to this function.
TEST(QimingRecordsTest, TheNamingListsFollowOneRule) {
  struct Case {
    std::vector<std::string> entries;
    std::size_t max_units;
    std::string seen;
  };
  // The limit counts UTF-16 units, not bytes or characters. With a limit of 5, three 伟 and this
  // emoji make 3 + 2 = 5 and pass; four 伟 and the emoji make 6 and fail, though they are five
  // characters. Five 伟 pass although they take 15 bytes.
  const std::string emoji = "\xF0\x9F\x8C\x8A";  // two UTF-16 units
  // Five entries are the most allowed. Duplicates are compared after trimming, so "王明" and " 王明\t"
  // collide. Whitespace at the ends is removed, but a line feed inside an entry refuses the list,
  // and an entry that is blank after trimming does too.
  const Case cases[] = {
      {{}, 40, "[]"},
      {{" 王小明 ", "王明"}, 40, R"(["王小明","王明"])"},
      {{"a", "b", "c", "d", "e"}, 40, R"(["a","b","c","d","e"])"},
      {{"a", "b", "c", "d", "e", "f"}, 40, "CODE"},
      {{"王明", " 王明\t"}, 40, "CODE"},
      {{"王明", " "}, 40, "CODE"},
      {{repeat("名", 40)}, 40, "[\"" + repeat("名", 40) + "\"]"},
      {{repeat("名", 41)}, 40, "CODE"},
      {{"王\n明"}, 40, "CODE"},
      {{"伟伟伟伟伟"}, 5, R"(["伟伟伟伟伟"])"},
      {{"伟伟伟" + emoji}, 5, "[\"伟伟伟" + emoji + "\"]"},
      {{"伟伟伟伟" + emoji}, 5, "CODE"},
  };
  for (const Case& c : cases) {
    auto list = normalized_qiming_list(c.entries, c.max_units, "CODE");
    // The error is the code the caller passed in, which lets names, avoided texts and keywords
    // share one rule and still report different failures.
    EXPECT_EQ(list ? Json(*list).dump() : list.error(), c.seen) << Json(c.entries).dump();
  }
}

// Rows with two faults fix the order of the rules: an unknown type with no names reports the type,
// and a missing person with a blank surname reports the surname. Moving a rule changes which code
// the user sees, even when the same inputs are refused.
TEST(QimingRecordsTest, TheSaveRunsEveryRuleInOrderThenKeepsWhatTheTypeUses) {
  struct Case {
    const char* what;
    Json input;
    std::string seen;
  };
  // Dropping a field does not excuse it. A company with an 11-character surname is refused, while
  // one with 欧阳 passes and sends no surname. Six avoided texts fail even without recommendation,
  // when the list would be sent empty. The person is the exception: a company with a bad gender
  // there still passes. A blank name type is accepted only without recommendation, but "quad" is
  // refused either way. Too long and missing are separate faults: a category of 101 gives the
  // category code, a null one the product code.
  const Case cases[] = {
      {"personal", personal(),
       R"({"avoidChars":["伟"],"nameType":"double","namingType":"personal","needRecommendation":true,)"
       R"("personInfo":{"bazi":"甲子乙丑丙寅丁卯","birthTime":"2024-05-01T02:30:00.000Z","gender":"female",)"
       R"("nickname":"宝宝"},"surname":"王","userNames":["王小明","王明"]})"},
      {"personal with an archive id", changed(personal(), {{"personInfo", changed(qiming_person(), {{"baziId", 31}})}}),
       R"({"avoidChars":["伟"],"nameType":"double","namingType":"personal","needRecommendation":true,)"
       R"("personInfo":{"bazi":"甲子乙丑丙寅丁卯","bazi_id":31,"birthTime":"2024-05-01T02:30:00.000Z",)"
       R"("gender":"female","nickname":"宝宝"},"surname":"王","userNames":["王小明","王明"]})"},
      {"personal without recommendation",
       changed(personal(), {{"needRecommendation", false}, {"avoidChars", {"a", "b", "c", "d", "e"}}}),
       R"({"avoidChars":[],"namingType":"personal","needRecommendation":false,)"
       R"("personInfo":{"bazi":"甲子乙丑丙寅丁卯","birthTime":"2024-05-01T02:30:00.000Z","gender":"female",)"
       R"("nickname":"宝宝"},"surname":"王","userNames":["王小明","王明"]})"},
      {"company", of_type("company"),
       R"({"avoidChars":["伟"],"extraData":{"companyInfo":{"brandValues":["诚信"],"industry":"餐饮"}},)"
       R"("namingType":"company","needRecommendation":true,"userNames":["王小明","王明"]})"},
      {"product", of_type("product"),
       R"({"avoidChars":["伟"],"extraData":{"productInfo":{"category":"茶","positioning":["高端"],)"
       R"("targetAudience":"青年"}},"namingType":"product","needRecommendation":true,"userNames":["王小明","王明"]})"},
      {"type with a space", of_type(" personal"), "INVALID_QIMING_TYPE"},
      {"type capitalised", of_type("Company"), "INVALID_QIMING_TYPE"},
      {"type first of all", changed(of_type("other"), {{"userNames", Json::array()}}), "INVALID_QIMING_TYPE"},
      {"no names", changed(personal(), {{"userNames", Json::array()}}), "INVALID_QIMING_NAMES"},
      {"six names", changed(personal(), {{"userNames", {"a", "b", "c", "d", "e", "f"}}}), "INVALID_QIMING_NAMES"},
      {"a name twice", changed(personal(), {{"userNames", {"王明", " 王明 "}}}), "INVALID_QIMING_NAMES"},
      {"six avoided, no recommendation",
       changed(personal(), {{"needRecommendation", false}, {"avoidChars", {"a", "b", "c", "d", "e", "f"}}}),
       "INVALID_QIMING_AVOID_CHARS"},
      {"an avoided text of 6", changed(personal(), {{"avoidChars", {"伟伟伟伟伟伟"}}}), "INVALID_QIMING_AVOID_CHARS"},
      {"brand values of a person", changed(personal(), {{"brandValues", {" "}}}), "INVALID_QIMING_KEYWORDS"},
      {"positioning of a company", changed(of_type("company"), {{"positioning", {"x", "x"}}}),
       "INVALID_QIMING_KEYWORDS"},
      {"company, surname of 11", changed(of_type("company"), {{"surname", repeat("王", 11)}}),
       "INVALID_QIMING_SURNAME"},
      {"company, surname of 2", changed(of_type("company"), {{"surname", "欧阳"}}),
       R"({"avoidChars":["伟"],"extraData":{"companyInfo":{"brandValues":["诚信"],"industry":"餐饮"}},)"
       R"("namingType":"company","needRecommendation":true,"userNames":["王小明","王明"]})"},
      {"person, industry of 101", changed(personal(), {{"companyIndustry", repeat("业", 101)}}),
       "INVALID_QIMING_INDUSTRY"},
      {"company, blank industry", changed(of_type("company"), {{"companyIndustry", " "}}), "INVALID_QIMING_INDUSTRY"},
      {"product, category of 101", changed(of_type("product"), {{"productCategory", repeat("类", 101)}}),
       "INVALID_QIMING_CATEGORY"},
      {"audience with a line feed", changed(of_type("company"), {{"targetAudience", "青\n年"}}),
       "INVALID_QIMING_AUDIENCE"},
      {"product, blank audience", changed(of_type("product"), {{"targetAudience", "  "}}), "INVALID_QIMING_PRODUCT"},
      {"product, no category", changed(of_type("product"), {{"productCategory", nullptr}}), "INVALID_QIMING_PRODUCT"},
      {"a wrong name type, no recommendation",
       changed(personal(), {{"needRecommendation", false}, {"nameType", "quad"}}), "INVALID_QIMING_NAME_TYPE"},
      {"name type capitalised", changed(of_type("product"), {{"nameType", "Single"}}), "INVALID_QIMING_NAME_TYPE"},
      {"blank name type with recommendation", changed(personal(), {{"nameType", " "}}), "INVALID_QIMING_NAME_TYPE"},
      {"blank name type without recommendation",
       changed(personal(), {{"nameType", " "}, {"needRecommendation", false}}),
       R"({"avoidChars":[],"namingType":"personal","needRecommendation":false,)"
       R"("personInfo":{"bazi":"甲子乙丑丙寅丁卯","birthTime":"2024-05-01T02:30:00.000Z","gender":"female",)"
       R"("nickname":"宝宝"},"surname":"王","userNames":["王小明","王明"]})"},
      {"personal, no surname", changed(personal(), {{"surname", nullptr}}), "INVALID_QIMING_SURNAME"},
      {"personal, no person", changed(personal(), {{"personInfo", nullptr}}), "INVALID_QIMING_PROFILE"},
      {"no person, no surname", changed(personal(), {{"personInfo", nullptr}, {"surname", " "}}),
       "INVALID_QIMING_SURNAME"},
      {"person gender capitalised",
       changed(personal(), {{"personInfo", changed(qiming_person(), {{"gender", "Male"}})}}), "INVALID_QIMING_PROFILE"},
      {"person birth time with a space",
       changed(personal(), {{"personInfo", changed(qiming_person(), {{"birthTime", "2024-05-01T02:30:00.000Z "}})}}),
       "INVALID_QIMING_PROFILE"},
      {"company ignores a bad person",
       changed(of_type("company"), {{"personInfo", changed(qiming_person(), {{"gender", "x"}})}}),
       R"({"avoidChars":["伟"],"extraData":{"companyInfo":{"brandValues":["诚信"],"industry":"餐饮"}},)"
       R"("namingType":"company","needRecommendation":true,"userNames":["王小明","王明"]})"},
      {"names missing",
       [] {
         // The key has to be erased, because `changed` can only assign and would leave `userNames`
         // present with null. The lambda is called on the spot to give the row its value.
         Json input = personal();
         input.erase("userNames");
         return input;
       }(),
       "missing field `userNames`"},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.input), c.seen) << c.what;
}

// A complete item that the rows below alter one point at a time. It carries both `report` and
// `answerContent` with different texts, so the later check can tell which of them wins; it has no
// `extraData`, which the rows about nested fields add themselves.
const Json kItem = Json::parse(R"({"id":12,"namingType":"personal","status":2,"surname":"王","nameType":"double",
  "selectedNames":["王小明","王明"],"avoidChars":["伟"],"recommendEnabled":true,"baziId":31,"baziInfo":"甲子乙丑丙寅丁卯",
  "birthTime":"2024-05-01","gender":"female","nickname":"宝宝","createdAt":"2024-05-01","updatedAt":"2024-05-02",
  "report":"报告","answerContent":"回答","analysisResult":{"score":90}})");

// What stops a fallback differs by field. An empty `selectedNames` is final and hides `userNames`,
// but an empty `brandValues` gives way to the company data. A gender of "F" or an archive id of 0
// also ends the search with null, although the nested person holds a usable value.
TEST(QimingRecordsTest, ServerItemsFillTheirFieldsFromWhereverTheyStand) {
  // This is a JSON string that contains JSON, and its `productInfo` is text once more. Reading the
  // category 茶 therefore takes two rounds of parsing, while the industry takes one.
  const Json company_text = Json(
      R"({"companyInfo":{"brandValues":["诚信"," 创新 "],"industry":"餐饮"},"productInfo":"{\"category\":\"茶\"}"})");
  // A row gives the changes to `kItem`, a JSON pointer into the result and the value expected
  // there; an empty pointer with null means the item is dropped. Unlike the save, reading is
  // lenient: twelve names are cut to ten, blank, numeric or overlong entries are skipped, and
  // duplicates stay. A recommendation flag that cannot be read, such as the text "false", counts
  // as true, and an unknown status becomes 0.
  const ProjectionCase cases[] = {
      {"id 0", {{"id", 0}}, "", nullptr},
      {"no id", {{"id", nullptr}}, "", nullptr},
      {"type capitalised", {{"namingType", "Company"}}, "/namingType", "personal"},
      {"type in snake case", {{"namingType", nullptr}, {"naming_type", "product"}}, "/namingType", "product"},
      {"status 3", {{"status", 3}}, "/status", 0},
      {"no recommendation key", {{"recommendEnabled", nullptr}}, "/recommendEnabled", true},
      {"recommendation 0", {{"recommendEnabled", nullptr}, {"recommend_enabled", 0}}, "/recommendEnabled", false},
      {"recommendation as text",
       {{"recommendEnabled", nullptr}, {"needRecommendation", "false"}},
       "/recommendEnabled",
       true},
      {"recommendation -1", {{"recommendEnabled", -1}}, "/recommendEnabled", true},
      {"names only in snake case",
       {{"selectedNames", nullptr}, {"user_names", R"([" 甲 "])"}},
       "/selectedNames",
       {"甲"}},
      {"names empty decide",
       {{"selectedNames", Json::array()}, {"userNames", {"王明"}}},
       "/selectedNames",
       Json::array()},
      {"twelve names, ten kept",
       {{"selectedNames", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}}},
       "/selectedNames",
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
      {"blank, number and name",
       {{"selectedNames", Json::array({" ", 5, "明", "明"})}},
       "/selectedNames",
       {"明", "明"}},
      {"avoided over 5 units", {{"avoidChars", {"伟伟伟伟伟伟", "伟"}}}, "/avoidChars", {"伟"}},
      {"brand values from company text",
       {{"brandValues", Json::array()}, {"extraData", company_text}},
       "/brandValues",
       {"诚信", "创新"}},
      {"industry from company text", {{"extraData", company_text}}, "/industry", "餐饮"},
      {"category from product text", {{"extra_data", company_text}}, "/category", "茶"},
      {"item industry first", {{"industry", "科技"}, {"extraData", company_text}}, "/industry", "科技"},
      {"extra data not an object", {{"extraData", "[1]"}}, "/industry", nullptr},
      {"positioning from product",
       {{"extraData", {{"productInfo", {{"positioning", {"高端"}}}}}}},
       "/positioning",
       {"高端"}},
      {"audience from product",
       {{"extraData", {{"product_info", {{"target_audience", "青年"}}}}}},
       "/targetAudience",
       "青年"},
      {"gender odd, no fallback", {{"gender", "F"}, {"personInfo", {{"gender", "female"}}}}, "/gender", nullptr},
      {"person as text",
       {{"nickname", nullptr},
        {"birthTime", nullptr},
        {"baziInfo", nullptr},
        {"person_info", R"({"nickname":"小红","birth_time":"2020","bazi":"甲子"})"}},
       "/nickname",
       "小红"},
      {"person chart unchecked", {{"baziInfo", nullptr}, {"personInfo", {{"bazi", "甲子"}}}}, "/baziInfo", "甲子"},
      {"archive id 0 decides", {{"baziId", 0}, {"personInfo", {{"baziId", 5}}}}, "/baziId", nullptr},
      {"archive id from the person", {{"baziId", nullptr}, {"personInfo", {{"bazi_id", 5}}}}, "/baziId", 5},
      {"name type odd", {{"nameType", "Double"}}, "/nameType", nullptr},
      {"surname over 10", {{"surname", repeat("王", 11)}}, "/surname", nullptr},
  };
  expect_projections(kItem, cases, [](const Json& item) { return public_qiming_record(item, false); });
  // Without content the key is absent altogether, not present with null.
  EXPECT_FALSE(Json(*public_qiming_record(kItem, false)).contains("answerContent"));
  const Json with_content = Json(*public_qiming_record(kItem, true));
  EXPECT_EQ(with_content["answerContent"], "报告") << "the report before the answer";
  EXPECT_EQ(with_content["analysisResult"], Json({{"score", 90}}));
}

// Here an unreadable flag means false, the opposite of the default for `recommendEnabled` in the
// projection.
TEST(QimingRecordsTest, TheFlagReaderTakesBooleansAndSignedIntegers) {
  struct Case {
    Json item;
    bool seen;
  };
  // The first key decides whenever it is present, even as null, so a true under the second key is
  // not consulted then. Integers must fit a signed 64-bit value: 9223372036854775807 is the
  // largest that does and reads as true, while 18446744073709551615 does not and reads as false.
  // The float 1.0 and the text "1" are not flags, and an item that is not an object gives false
  // without an error.
  const Case cases[] = {
      {{{"isSolarTime", true}}, true},
      {{{"isSolarTime", 0}, {"is_solar_time", true}}, false},
      {{{"is_solar_time", -3}}, true},
      {{{"isSolarTime", 18446744073709551615u}}, false},
      {{{"isSolarTime", 9223372036854775807u}}, true},
      {{{"isSolarTime", 1.0}}, false},
      {{{"isSolarTime", "1"}}, false},
      {{{"isSolarTime", nullptr}, {"is_solar_time", true}}, false},
      {Json::object(), false},
      {Json::array({true}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(qiming_bool(c.item, "isSolarTime", "is_solar_time"), c.seen) << c.item;
}

TEST(QimingRecordsTest, TheCommandsSendEachTypeAndAnswerTheRecord) {
  Harness h;
  // The first item has nothing but an id, and the second has an id that cannot be read. `hasMore`
  // is sent as text to show that it is not taken for a true.
  h.fake.on("GET", kPath, ok_data(R"({"items":[{"id":4},{"id":"x"}],"hasMore":"yes"})"));
  const Json page = Json::parse(
      h.call("list_qiming_records", {{"query", {{"namingType", " personal "}, {"status", -1}, {"lastId", 9}}}}));
  // The parameters follow a fixed order, with the limit of 30 filled in and the type trimmed.
  // Status -1 is a real filter value and is sent. The fake keeps its requests for the whole test,
  // so the index counts the calls made so far with that method.
  EXPECT_EQ(h.fake.requests("GET", kPath).at(0).target, "/v1/qiming?limit=30&lastId=9&status=-1&namingType=personal");
  EXPECT_EQ(page["items"][0]["namingType"], "personal");
  EXPECT_EQ(page["hasMore"], false);
  h.call("list_qiming_records", {{"query", {{"namingType", "  "}}}});
  EXPECT_EQ(h.fake.requests("GET", kPath).at(1).target, "/v1/qiming?limit=30") << "a blank type is no filter";

  // An empty candidate list makes the reply unusable as an answer even though its id is good. The
  // record is then built from the cleaned input under id 57: the company fields are filled in,
  // while surname and name type are null because a company does not keep them.
  h.fake.on("POST", kPath, ok_data(R"({"id":57,"selectedNames":[]})"));
  EXPECT_EQ(h.call("save_qiming_record", {{"input", of_type("company")}}),
            json_text(R"({"avoidChars":["伟"],"baziId":null,"baziInfo":null,"birthTime":null,"brandValues":["诚信"],)"
                      R"("category":null,"createdAt":"","estimatedEndTime":null,"gender":null,"id":57,)"
                      R"("industry":"餐饮","nameType":null,"namingType":"company","nickname":null,"positioning":[],)"
                      R"("recommendEnabled":true,"selectedNames":["王小明","王明"],"status":0,"surname":null,)"
                      R"("targetAudience":null,"updatedAt":null})"))
      << "a reply without candidate names is answered from the input";
  // The same text as the company row of the save table, so the command sends exactly what the
  // cleaning steps yield.
  EXPECT_EQ(h.fake.requests("POST", kPath).at(0).body,
            R"({"avoidChars":["伟"],"extraData":{"companyInfo":{"brandValues":["诚信"],"industry":"餐饮"}},)"
            R"("namingType":"company","needRecommendation":true,"userNames":["王小明","王明"]})");

  // Setting the reply again replaces the earlier one for later calls. This reply names a
  // candidate, so it is projected by itself and not completed from the input: the surname 王 was
  // sent, yet the answer has null.
  h.fake.on("POST", kPath, ok_data(R"({"id":58,"userNames":["王明"]})"));
  const Json saved = Json::parse(h.call("save_qiming_record", {{"input", personal()}}));
  EXPECT_EQ(saved["id"], 58);
  EXPECT_EQ(saved["selectedNames"], Json({"王明"}));
  EXPECT_EQ(saved["namingType"], "personal") << "as projected, the type read as personal";
  EXPECT_EQ(saved["surname"], nullptr);

  // Building the record from the input still needs an id from the server. With 0 there is none, so
  // the command fails instead of answering a record that could not be found again.
  h.fake.on("POST", kPath, ok_data(R"({"id":0,"selectedNames":[]})"));
  EXPECT_EQ(h.call("save_qiming_record", {{"input", personal()}}), "QIMING_SAVE_INVALID_RESPONSE");

  // A delete needs no `data` in the reply and answers null. The ids go out in the order given, 58
  // before 57, without sorting.
  h.fake.on("DELETE", kPath, FakeReply::json(200, R"({"error":0})"));
  EXPECT_EQ(h.call("delete_qiming_records", {{"ids", {58, 57}}}), "null");
  EXPECT_EQ(h.fake.requests("DELETE", kPath).at(0).body, R"({"ids":[58,57]})");
}

}  // namespace
}  // namespace zuvo::tools
