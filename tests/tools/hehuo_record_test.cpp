// Partnership matching records: the count before the persons, the person
// rule with birth place and time zone, duplicates, the partnership type, the
// projection of server items and the three commands against the loopback
// fake service.
#include "tools/hehuo_record.h"

#include "platform/json.h"
#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo::tools {
namespace {

using namespace test_support;
using test::FakeReply;

// The three commands use this path with different methods, so replies and recorded requests are
// looked up by method and path together.
constexpr const char* kPath = "/v1/hehuo";
// Ten different charts, one more than the largest team accepted. This lets the test build a team
// of ten in which no two members share a chart.
const char* const kCharts[] = {"甲子乙丑丙寅丁卯", "戊辰己巳庚午辛未", "壬申癸酉甲戌乙亥", "丙子丁丑戊寅己卯",
                               "庚辰辛巳壬午癸未", "甲申乙酉丙戌丁亥", "戊子己丑庚寅辛卯", "壬辰癸巳甲午乙未",
                               "丙申丁酉戊戌己亥", "庚子辛丑壬寅癸卯"};

// Needs an index from 0 to 9, the bounds of the chart table. Birth time is the same for everyone
// and gender alternates, so members 0 and 2 differ only in chart and nickname. Giving member 2 the
// first chart is therefore enough to make a duplicate.
Json partner(int i) {
  return {{"bazi", kCharts[i]},
          {"birthTime", "1990-05-01T02:30:00.000Z"},
          {"gender", i % 2 ? "female" : "male"},
          {"isSolarTime", false},
          {"mingGong", "甲子"},
          {"nickname", "伙伴" + std::to_string(i)}};
}

// Starts from an explicit array, so a count of zero would still give a list and not null. The
// count must not exceed ten.
Json partners(int n) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i) list.push_back(partner(i));
  return list;
}

// Returns the body that would be sent, or else the error text, so a row can look inside the
// cleaned input. The default type has a leading space and a trailing line feed, which makes
// callers that omit it rely on trimming too.
std::string check(const Json& persons, const std::string& type = " 合伙求财\n") {
  HehuoSaveInput read;
  if (auto error = HehuoSaveInput::read_arg(Json{{"partnershipType", type}, {"persons", persons}}, read)) return *error;
  auto cleaned = normalized_hehuo_save_input(std::move(read));
  return cleaned ? platform::sorted_json_text(hehuo_save_payload(*cleaned)) : cleaned.error();
}

TEST(HehuoRecordsTest, TheCountComesFirstThenPersonsDuplicatesAndTheType) {
  // Changes one member of a fresh team, and `at` must be below `n`. A null value removes the key
  // here, which is how the row without a gender reaches "missing field `gender`" and not a rule's
  // code.
  auto changed = [](int n, int at, std::initializer_list<std::pair<const char*, Json>> changes) {
    Json list = partners(n);
    for (const auto& [key, value] : changes) {
      if (value.is_null()) {
        list[at].erase(key);
      } else {
        list[at][key] = value;
      }
    }
    return list;
  };
  // One person who is also invalid. The count is checked first, so the wrong gender is never
  // reported.
  Json bad_one = changed(1, 0, {{"gender", "Male"}});
  Json ten_bad = changed(10, 3, {{"bazi", "x"}});
  // Breaks three rules at once. Member 2 takes the first chart and so repeats member 0, member 1
  // gets gender "M" on the next line, and the row adds a wrong type. INVALID_HEHUO_PROFILE must
  // win.
  Json everything = changed(3, 2, {{"bazi", kCharts[0]}, {"gender", "male"}});
  everything[1]["gender"] = "M";
  // The chart has spaces and the nickname differs, yet this is still member 0. Charts are compared
  // after cleaning, and names do not count.
  Json duplicate = changed(3, 2, {{"bazi", "甲子 乙丑 丙寅 丁卯"}, {"gender", "male"}, {"nickname", "别名"}});
  struct Case {
    const char* what;
    Json persons;
    std::string type;
    std::string seen;  // the code, or a part of the body ('{' or '"' first)
  };
  // Two to nine persons are accepted; one and ten are refused. The type must equal the single
  // label 合伙求财 after trimming, so neither a shorter form nor a translation passes. A birth place
  // may have 160 characters, counted as characters and not bytes, because 160 of 地 take 480 bytes
  // in UTF-8. A line feed inside it is refused.
  const Case cases[] = {
      {"one, invalid", bad_one, "合伙求财", "INVALID_HEHUO_PERSON_COUNT"},
      {"ten, one invalid", ten_bad, "合伙求财", "INVALID_HEHUO_PERSON_COUNT"},
      {"two", partners(2), " 合伙求财\n", R"({"partnershipType":"合伙求财","persons":[)"},
      {"nine", partners(9), "合伙求财", R"("nickname":"伙伴8"}]})"},
      {"invalid, duplicate and wrong type", everything, "合伙", "INVALID_HEHUO_PROFILE"},
      {"duplicate and wrong type", duplicate, "合伙", "INVALID_HEHUO_DUPLICATE_PROFILE"},
      {"equal archive ids",
       [&] {
         // The equal ids sit at positions 0 and 2, so comparing only neighbours would miss them.
         // The charts differ, which leaves the id as the sole reason for the refusal.
         Json list = partners(3);
         list[0]["baziId"] = 4;
         list[2]["baziId"] = 4;
         return list;
       }(),
       "合伙求财", "INVALID_HEHUO_DUPLICATE_PROFILE"},
      {"the same chart and time, other gender", changed(2, 1, {{"bazi", kCharts[0]}}), "合伙求财",
       R"({"partnershipType":"合伙求财")"},
      {"another label", partners(2), "合伙经营", "INVALID_HEHUO_PARTNERSHIP_TYPE"},
      {"a translation", partners(2), "Partnership", "INVALID_HEHUO_PARTNERSHIP_TYPE"},
      {"blank type", partners(2), "  ", "INVALID_HEHUO_PARTNERSHIP_TYPE"},
      {"type of 41", partners(2), repeat("合", 41), "INVALID_HEHUO_PARTNERSHIP_TYPE"},
      {"palace empty", changed(2, 1, {{"mingGong", ""}}), "合伙求财", "INVALID_HEHUO_PROFILE"},
      {"birth time with a trailing space", changed(2, 1, {{"birthTime", "1990-05-01T02:30:00.000Z "}}), "合伙求财",
       "INVALID_HEHUO_PROFILE"},
      {"location of 160", changed(2, 1, {{"birthLocation", repeat("地", 160)}}), "合伙求财",
       "\"birthLocation\":\"" + repeat("地", 160) + "\""},
      {"location of 161", changed(2, 1, {{"birthLocation", repeat("地", 161)}}), "合伙求财", "INVALID_HEHUO_PROFILE"},
      {"location with a line feed", changed(2, 1, {{"birthLocation", "北京\n朝阳"}}), "合伙求财",
       "INVALID_HEHUO_PROFILE"},
      {"no gender", changed(2, 1, {{"gender", nullptr}}), "合伙求财", "missing field `gender`"},
  };
  for (const Case& c : cases) {
    const std::string seen = check(c.persons, c.type);
    // Bodies and fragments of them start with a brace or a quote, while codes and reader messages
    // start with a letter. The first kind is searched for within the result and the second must
    // match it exactly. An expected text must not be empty, because front() needs a character.
    if (c.seen.front() == '{' || c.seen.front() == '"') {
      EXPECT_NE(seen.find(c.seen), std::string::npos) << c.what << ": " << seen;
    } else {
      EXPECT_EQ(seen, c.seen) << c.what;
    }
  }
}

TEST(HehuoRecordsTest, ATimeZoneHoldsOnlyNameCharacters) {
  struct Case {
    std::string zone;
    bool accepted;
  };
  // Letters, digits, slash, plus, minus and underscore pass. A colon, an inner space or tab, and
  // Chinese characters do not. Spaces at the ends are trimmed first, so " UTC+8 " is accepted
  // while "Asia/ Shanghai" is not. The length limit is 80.
  const Case cases[] = {
      {"Asia/Shanghai", true}, {"UTC+8", true},          {"Etc/GMT-8", true},       {"America/Port_of_Spain", true},
      {" UTC+8 ", true},       {"UTC+08:00", false},     {"Asia/ Shanghai", false}, {"亚洲/上海", false},
      {repeat("A", 80), true}, {repeat("A", 81), false}, {"UTC\t+8", false},
  };
  for (const Case& c : cases) {
    Json persons = partners(2);
    persons[1]["birthTimezone"] = c.zone;
    const std::string seen = check(persons);
    // Acceptance means that the profile code is absent. The type and the rest of the team are
    // valid, so the zone is the one thing that can cause it.
    EXPECT_EQ(seen != "INVALID_HEHUO_PROFILE", c.accepted) << c.zone << ": " << seen;
  }
  Json blank = partners(2);
  // A tab and an ideographic space both count as blank. Comparing with the body of an untouched
  // team shows that the keys are left out, not sent as empty strings.
  blank[1]["birthTimezone"] = " \t";
  blank[1]["birthLocation"] = "\u3000";
  EXPECT_EQ(check(blank), check(partners(2))) << "a blank zone or place is absent";
}

TEST(HehuoRecordsTest, ServerPersonsAreReadFromTheFirstKeyPresent) {
  // Each person is spelled in another way. Sex 1 means female and the text "0" means male. A solar
  // flag of 1 is read as true, but the text "true" is not and gives false. The third has no name
  // and is called "#3" after its place counted from one, and its one-character palace becomes
  // empty.
  const Json three = Json::parse(R"([{"name":"甲","bazi":"甲子乙丑丙寅丁卯","sex":1,"birth_time":"1990",
    "bazi_id":"5","location":"北京","birth_timezone":"Asia/Shanghai","is_solar_time":1,"ming_gong":"甲子"},
    {"nickname":"乙","baziInfo":["戊辰","己巳","庚午","辛未"],"gender":"0","birthTime":"1991"},
    {"bazi_info":"壬申 癸酉 甲戌 乙亥","gender":"female","birthTime":"1992","isSolarTime":"true","mingGong":"甲"}])");
  // Each row is a complete item. The first key found for the list decides: with `persons` null the
  // item is refused, although `partner_infos` beside it is good. A type that is too long falls
  // back to 合伙求财, but a short unknown one such as "合伙" is kept, so old or foreign labels are shown
  // as the service sent them.
  const ProjectionCase cases[] = {
      {"partner_infos as JSON text",
       {{"id", 3}, {"partner_infos", three.dump()}},
       "/persons",
       Json::parse(
           R"([{"bazi":"甲子乙丑丙寅丁卯","baziId":5,"birthLocation":"北京","birthTime":"1990",)"
           R"("birthTimezone":"Asia/Shanghai","gender":"female","isSolarTime":true,"mingGong":"甲子",)"
           R"("nickname":"甲"},{"bazi":"戊辰己巳庚午辛未","baziId":null,"birthLocation":null,"birthTime":"1991",)"
           R"("birthTimezone":null,"gender":"male","isSolarTime":false,"mingGong":"","nickname":"乙"},)"
           R"({"bazi":"壬申癸酉甲戌乙亥","baziId":null,"birthLocation":null,"birthTime":"1992",)"
           R"("birthTimezone":null,"gender":"female","isSolarTime":false,"mingGong":"","nickname":"#3"}])")},
      {"persons null decides", {{"id", 3}, {"persons", nullptr}, {"partner_infos", three}}, "", nullptr},
      {"partners as a list", {{"id", 3}, {"partners", three}}, "/persons/2/nickname", "#3"},
      {"one person", {{"id", 3}, {"persons", Json::array({three[0]})}}, "", nullptr},
      {"ten persons",
       [&] {
         Json list = Json::array();
         // Ten valid entries, so the refusal comes from the size of the list and not from a bad
         // field.
         for (int i = 0; i < 10; ++i) list.push_back(three[0]);
         return Json{{"id", 3}, {"persons", list}};
       }(),
       "", nullptr},
      {"a gender M",
       [&] {
         Json list = three;
         // One unreadable member refuses the whole item. Dropping just that member would show a
         // team of two that was never matched.
         list[1]["gender"] = "M";
         return Json{{"id", 3}, {"persons", list}};
       }(),
       "", nullptr},
      {"a person without birth time",
       [&] {
         Json list = three;
         // Birth time is required for each person, unlike the name, which has the numbered
         // replacement.
         list[2].erase("birthTime");
         return Json{{"id", 3}, {"persons", list}};
       }(),
       "", nullptr},
      {"a person not an object", {{"id", 3}, {"persons", Json::array({three[0], "乙"})}}, "", nullptr},
      {"no persons key", {{"id", 3}}, "", nullptr},
      {"id 0", {{"id", 0}, {"persons", three}}, "", nullptr},
      {"score 100", {{"id", 3}, {"persons", three}, {"matchScore", 100}}, "/matchScore", 100.0},
      {"score 100.5", {{"id", 3}, {"persons", three}, {"match_score", 100.5}}, "/matchScore", nullptr},
      {"score -1", {{"id", 3}, {"persons", three}, {"matchScore", -1}}, "/matchScore", nullptr},
      {"type over 40",
       {{"id", 3}, {"persons", three}, {"partnershipType", repeat("合", 41)}},
       "/partnershipType",
       "合伙求财"},
      {"type given", {{"id", 3}, {"persons", three}, {"partnership_type", " 合伙 "}}, "/partnershipType", "合伙"},
      {"status 3", {{"id", 3}, {"persons", three}, {"status", 3}}, "/status", 0},
      {"message", {{"id", 3}, {"persons", three}, {"user_message", " 想合伙 "}}, "/userMessage", "想合伙"},
  };
  // The base is null because the rows bring their own id and persons.
  expect_projections(Json(), cases, [](const Json& item) { return public_hehuo_record(item, false); });
  const Json reported{{"id", 3}, {"persons", three}, {"answerJson", {{"a", 1}}}, {"result", "报告"}};
  // With content off, an item with a report must give the same text as one without, so the list
  // does not carry reports along.
  EXPECT_EQ(Json(*public_hehuo_record(reported, false)).dump(),
            Json(*public_hehuo_record(Json{{"id", 3}, {"persons", three}}, false)).dump());
  const Json with_content = Json(*public_hehuo_record(reported, true));
  // An answerJson that is already an object is used as it is, with no parsing, and `result`
  // supplies the answer text.
  EXPECT_EQ(with_content["analysisResult"], Json({{"a", 1}}));
  EXPECT_EQ(with_content["answerContent"], "报告");
}

TEST(HehuoRecordsTest, TheCommandsSendTheCleanedTeamAndAnswerTheRecord) {
  Harness h;
  // The data is a bare list without an `items` wrapper. Item 5 has no usable persons and is
  // skipped, and that must not make the rest of the page fail.
  h.fake.on("GET", kPath,
            ok_data(R"([{"id":5,"persons":null},{"id":6,"persons":)" + partners(2).dump() + R"(,"createdAt":"x"}])"));
  const Json page =
      Json::parse(h.call("list_hehuo_records", {{"query", {{"status", "0,2"}, {"endDate", "2024-05-31"}}}}));
  // No limit was given, so 30 is sent. The query has no startDate and no cursor, and both are left
  // out of the address.
  EXPECT_EQ(h.fake.requests("GET", kPath).at(0).target, "/v1/hehuo?limit=30&status=0%2C2&endDate=2024-05-31");
  ASSERT_EQ(page["items"].size(), 1u);
  EXPECT_EQ(page["items"][0]["persons"][1]["gender"], "female");

  Json persons = partners(2);
  // The spaces around the place must be gone from both the body and the answer.
  persons[0]["birthLocation"] = " 北京 ";
  persons[0]["birthTimezone"] = "Asia/Shanghai";
  persons[1]["baziId"] = 41;
  // The reply has a valid id but an unusable persons value, so the record is built from the
  // cleaned input under id 9.
  h.fake.on("POST", kPath, ok_data(R"({"id":9,"persons":"not a list"})"));
  EXPECT_EQ(
      h.call("save_hehuo_record", {{"input", {{"partnershipType", "合伙求财"}, {"persons", persons}}}}),
      json_text(R"({"createdAt":"","estimatedEndTime":null,"id":9,"matchScore":null,"partnershipType":"合伙求财",)"
                R"("persons":[{"bazi":"甲子乙丑丙寅丁卯","baziId":null,"birthLocation":"北京",)"
                R"("birthTime":"1990-05-01T02:30:00.000Z","birthTimezone":"Asia/Shanghai","gender":"male",)"
                R"("isSolarTime":false,"mingGong":"甲子","nickname":"伙伴0"},{"bazi":"戊辰己巳庚午辛未",)"
                R"("baziId":41,"birthLocation":null,"birthTime":"1990-05-01T02:30:00.000Z","birthTimezone":null,)"
                R"("gender":"female","isSolarTime":false,"mingGong":"甲子","nickname":"伙伴1"}],"status":0,)"
                R"("updatedAt":null,"userMessage":null})"));
  // Values that were not given are left out of the body, while the answer above lists the same
  // ones as null. The archive id is again sent as `bazi_id`.
  EXPECT_EQ(h.fake.requests("POST", kPath).at(0).body,
            R"({"partnershipType":"合伙求财","persons":[{"bazi":"甲子乙丑丙寅丁卯","birthLocation":"北京",)"
            R"("birthTime":"1990-05-01T02:30:00.000Z","birthTimezone":"Asia/Shanghai","gender":"male",)"
            R"("isSolarTime":false,"mingGong":"甲子","nickname":"伙伴0"},{"bazi":"戊辰己巳庚午辛未","bazi_id":41,)"
            R"("birthTime":"1990-05-01T02:30:00.000Z","gender":"female","isSolarTime":false,"mingGong":"甲子",)"
            R"("nickname":"伙伴1"}]})");

  h.fake.on("DELETE", kPath, FakeReply::json(200, R"({"error":0})"));
  EXPECT_EQ(h.call("delete_hehuo_records", {{"ids", {9, 6}}}), "null");
  // The ids are sent in the order given, 9 before 6, without sorting.
  EXPECT_EQ(h.fake.requests("DELETE", kPath).at(0).body, R"({"ids":[9,6]})");
}

}  // namespace
}  // namespace zuvo::tools
