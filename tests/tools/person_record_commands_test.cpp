// The lucky-number, marriage, partnership and naming commands through the
// application's registry: every refused input answered in the order of its
// rules before the session is read, with nothing sent; well-formed calls
// reaching the session; the families' words in the frame's codes.
#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo::tools {
namespace {

using namespace test_support;
using test::FakeReply;

// Has the fields that marriage and partnership input require. Birth time and nickname are fixed,
// so two calls with one chart and one gender give the same person.
Json person(const char* bazi, const char* gender = "male") {
  return {{"bazi", bazi},       {"birthTime", "1990-05-01T02:30:00.000Z"},
          {"gender", gender},   {"isSolarTime", false},
          {"mingGong", "甲子"}, {"nickname", "王小明"}};
}

// The lucky-number form of a person, without palace and solar flag. The one row that uses it adds
// a bad archive id, so the profile code it expects comes from that id.
Json chart_person() {
  return {{"bazi", "甲子乙丑丙寅丁卯"},
          {"birthTime", "1990-05-01T02:30:00.000Z"},
          {"gender", "male"},
          {"nickname", "王小明"}};
}

// Holds the fields common to the naming types and none of those a particular type needs. A
// personal, product or company request therefore fails at its own first requirement: surname,
// product or industry.
Json naming(const char* type) {
  return {{"avoidChars", Json::array()}, {"brandValues", Json::array()}, {"namingType", type},
          {"needRecommendation", false}, {"positioning", Json::array()}, {"userNames", {"王明"}}};
}

// Many rows break more than one rule, and the expected code shows which is checked first. When a
// rule is added or moved, these rows show whether the answer for such input changes.
TEST(PersonRecordCommandsTest, BadInputIsAnsweredInOrderBeforeTheSession) {
  const Json a = person("甲子乙丑丙寅丁卯");
  const Json b = person("戊辰己巳庚午辛未", "female");
  Json bad = a;
  // Used twice in one marriage request, this person breaks both the profile rule and the
  // same-person rule, and the profile code must come first.
  bad["gender"] = "Male";
  Json naming_person = naming("personal");
  // With the surname present, the personal request gets past that rule and stops at the next one,
  // the missing person, with INVALID_QIMING_PROFILE.
  naming_person["surname"] = "王";
  // For lists the cursor is checked before the status, and the status before the dates; for
  // naming, the type comes between status and dates. For phone numbers, each number is checked
  // before duplicates: "1" beside a repeated number gives INVALID_HAOMA_NUMBER, and the repeated
  // number alone gives INVALID_HAOMA_NUMBERS. For a partnership the order is count, persons,
  // duplicates, type, which the four rows with type "x" walk through one by one.
  const CommandCase cases[] = {
      {"list_haoma_records", {{"query", {{"lastId", 0}, {"status", 3}}}}, "INVALID_HAOMA_CURSOR"},
      {"list_haoma_records", {{"query", {{"status", 3}, {"startDate", "x"}}}}, "INVALID_HAOMA_STATUS"},
      {"list_haoma_records", {{"query", {{"endDate", "2024-13-01"}}}}, "INVALID_HAOMA_FILTER_DATE"},
      {"list_hehun_records", {{"query", {{"status", "1,1"}, {"startDate", "x"}}}}, "INVALID_HEHUN_STATUS"},
      {"list_hehun_records",
       {{"query", {{"startDate", "2024-05-02"}, {"endDate", "2024-05-01"}}}},
       "INVALID_HEHUN_FILTER_RANGE"},
      {"list_hehuo_records", {{"query", {{"lastId", -4}, {"status", "9"}}}}, "INVALID_HEHUO_CURSOR"},
      {"list_hehuo_records", {{"query", {{"status", "0,1,2,-1,0"}}}}, "INVALID_HEHUO_STATUS"},
      {"list_qiming_records", {{"query", {{"status", 5}, {"namingType", "x"}}}}, "INVALID_QIMING_STATUS"},
      {"list_qiming_records", {{"query", {{"namingType", "Personal"}, {"startDate", "x"}}}}, "INVALID_QIMING_TYPE"},
      {"list_qiming_records", {{"query", {{"startDate", "1899-12-31"}}}}, "INVALID_QIMING_FILTER_DATE"},
      {"save_haoma_record",
       {{"input", {{"phoneNumbers", {"1", "13800138000", "13800138000"}}}}},
       "INVALID_HAOMA_NUMBER"},
      {"save_haoma_record", {{"input", {{"phoneNumbers", {"13800138000", "13800138000"}}}}}, "INVALID_HAOMA_NUMBERS"},
      {"save_haoma_record",
       {{"input",
         {{"phoneNumbers", {"13800138000"}},
          {"personInfo",
           [] {
             Json p = chart_person();
             // An archive id may be left out, but 0 is not accepted as another way of saying so.
             p["baziId"] = 0;
             return p;
           }()}}}},
       "INVALID_HAOMA_PROFILE"},
      {"save_hehun_record", {{"input", {{"person1", bad}, {"person2", bad}}}}, "INVALID_HEHUN_PROFILE"},
      {"save_hehun_record", {{"input", {{"person1", a}, {"person2", a}}}}, "INVALID_HEHUN_SAME_PROFILE"},
      {"save_hehuo_record", {{"input", {{"partnershipType", "x"}, {"persons", {bad}}}}}, "INVALID_HEHUO_PERSON_COUNT"},
      {"save_hehuo_record", {{"input", {{"partnershipType", "x"}, {"persons", {a, bad, a}}}}}, "INVALID_HEHUO_PROFILE"},
      {"save_hehuo_record",
       {{"input", {{"partnershipType", "x"}, {"persons", {a, b, a}}}}},
       "INVALID_HEHUO_DUPLICATE_PROFILE"},
      {"save_hehuo_record",
       {{"input", {{"partnershipType", "x"}, {"persons", {a, b}}}}},
       "INVALID_HEHUO_PARTNERSHIP_TYPE"},
      {"save_qiming_record", {{"input", naming(" personal")}}, "INVALID_QIMING_TYPE"},
      {"save_qiming_record", {{"input", naming("personal")}}, "INVALID_QIMING_SURNAME"},
      {"save_qiming_record", {{"input", naming_person}}, "INVALID_QIMING_PROFILE"},
      {"save_qiming_record", {{"input", naming("product")}}, "INVALID_QIMING_PRODUCT"},
      {"save_qiming_record", {{"input", naming("company")}}, "INVALID_QIMING_INDUSTRY"},
      {"delete_haoma_records", {{"ids", {5, 5}}}, "INVALID_HAOMA_RECORD_IDS"},
      {"delete_hehun_records", {{"ids", Json::array()}}, "INVALID_HEHUN_RECORD_IDS"},
      {"delete_hehuo_records", {{"ids", {0}}}, "INVALID_HEHUO_RECORD_IDS"},
      {"delete_qiming_records",
       {{"ids",
         [] {
           Json ids = Json::array();
           // Counts from 1 so that the ids are positive and different. Starting at 0 would break a
           // second rule and hide which one answered.
           for (int id = 1; id <= 101; ++id) ids.push_back(id);
           return ids;
         }()}},
       "INVALID_QIMING_RECORD_IDS"},
      // Well-formed calls reach the session.
      {"list_hehun_records", {{"query", {{"status", " "}}}}, "AUTH_REQUIRED"},
      {"save_haoma_record", {{"input", {{"phoneNumbers", {"13800138000"}}}}}, "AUTH_REQUIRED"},
      {"save_hehuo_record", {{"input", {{"partnershipType", "合伙求财"}, {"persons", {a, b}}}}}, "AUTH_REQUIRED"},
      {"delete_qiming_records", {{"ids", {1}}}, "AUTH_REQUIRED"},
      // The shell's argument reading comes first of all.
      {"list_hehun_records",
       {{"query", {{"status", 2}}}},
       "invalid args `query` for command `list_hehun_records`: invalid type: integer `2`, expected a string"},
      {"save_hehun_record",
       {{"input", {{"person1", a}}}},
       "invalid args `input` for command `save_hehun_record`: missing field `person2`"},
  };
  // Nobody is signed in for these calls. AUTH_REQUIRED therefore means that the input passed its
  // checks, while any other answer shows that a check came before the session.
  expect_answers_before_the_session(cases);
}

// The commands share one frame for failures, and each family supplies its own code or wording.
// Every input here is valid, so the answers come from the service's replies.
TEST(PersonRecordCommandsTest, TheFrameSpeaksWithEachFamilysWord) {
  struct Case {
    const char* command;
    Json args;
    const char* method;
    const char* path;
    FakeReply reply;
    std::string answer;
  };
  // An error text without a message gives the family's load code, and a dropped connection gives
  // its network code. A save that returns id 0 counts as an invalid response, even though the
  // service reported no error. A message from the service is passed on exactly, spaces included,
  // as " 额度不足 " shows. Status 500 appears in the family's sentence, but 401 gives AUTH_EXPIRED,
  // which has no family word because it concerns the session.
  const Case cases[] = {
      {"list_hehun_records",
       {{"query", Json::object()}},
       "GET",
       "/v1/heyuan",
       FakeReply::json(200, R"({"error":"boom","data":[]})"),
       "HEHUN_RECORDS_LOAD_FAILED"},
      {"list_qiming_records",
       {{"query", Json::object()}},
       "GET",
       "/v1/qiming",
       FakeReply::dropped(),
       "QIMING_RECORDS_NETWORK_ERROR"},
      {"list_hehuo_records",
       {{"query", Json::object()}},
       "GET",
       "/v1/hehuo",
       FakeReply::json(200, "{oops"),
       "合伙求财历史返回了无法识别的结果"},
      {"save_haoma_record",
       {{"input", {{"phoneNumbers", {"13800138000"}}}}},
       "POST",
       "/v1/haoma",
       FakeReply::json(200, R"({"error":0,"data":{"id":0}})"),
       "HAOMA_SAVE_INVALID_RESPONSE"},
      {"save_hehun_record",
       {{"input", {{"person1", person("甲子乙丑丙寅丁卯")}, {"person2", person("戊辰己巳庚午辛未")}}}},
       "POST",
       "/v1/heyuan",
       FakeReply::json(500, "x"),
       "合婚保存暂不可用（500）"},
      {"save_hehuo_record",
       {{"input",
         {{"partnershipType", "合伙求财"}, {"persons", {person("甲子乙丑丙寅丁卯"), person("戊辰己巳庚午辛未")}}}}},
       "POST",
       "/v1/hehuo",
       FakeReply::json(200, R"({"error":3,"message":" 额度不足 "})"),
       " 额度不足 "},
      {"delete_qiming_records",
       {{"ids", {3}}},
       "DELETE",
       "/v1/qiming",
       FakeReply::json(200, R"({"error":1})"),
       "QIMING_DELETE_FAILED"},
      {"delete_hehuo_records",
       {{"ids", {3}}},
       "DELETE",
       "/v1/hehuo",
       FakeReply::dropped(),
       "HEHUO_DELETE_NETWORK_ERROR"},
      {"delete_haoma_records", {{"ids", {3}}}, "DELETE", "/v1/haoma", FakeReply::json(401, "{}"), "AUTH_EXPIRED"},
  };
  for (const Case& c : cases) {
    // A new harness for each row keeps replies and recorded requests apart. Several rows share a
    // path, and one row's request could otherwise satisfy the check for another.
    Harness h;
    h.fake.on(c.method, c.path, c.reply);
    EXPECT_EQ(h.call(c.command, c.args), c.answer) << c.command;
    // Proves that the command reached the service. Without this, an answer produced before sending
    // could pass for the handling of the reply.
    EXPECT_FALSE(h.fake.requests(c.method, c.path).empty()) << c.command;
  }
}

}  // namespace
}  // namespace zuvo::tools
