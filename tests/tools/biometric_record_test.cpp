// Palm and face reading records: the module rule, the status and date
// filters, the projection of server items, and the list and delete commands
// against the loopback fake service.
#include "tools/biometric_record.h"

#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo::tools {
namespace {

using namespace test_support;
using test::FakeReply;

// The tests both register replies and look up requests by these paths, so a request sent to
// another path shows up as an empty list of seen requests.
constexpr const char* kPalm = "/v1/palmistry";
constexpr const char* kFace = "/v1/physiognomy";
// kStart lies a month after kEnd, which lets the list test show that the two dates go out
// unswapped and that their order is not checked.
const std::string kStart = "2024-05-01T10:00:00.000Z";
const std::string kEnd = "2024-04-01T10:00:00.000Z";

// Folds three outcomes into one text for the table: the error code, "(none)" when the filter is
// absent, or the rewritten list. Neither "(none)" nor a code can be mistaken for a list of
// numbers.
std::string status_of(std::optional<std::string> text) {
  auto cleaned = normalized_biometric_status(text);
  if (!cleaned) return cleaned.error();
  return cleaned->value_or("(none)");
}

// A refused item becomes "(dropped)". Its opening parenthesis matters, because the table loop
// below uses it to tell this marker from JSON.
std::string projected(const std::string& item, bool include = false) {
  auto record = public_biometric_record(Json::parse(item), include);
  return record ? Json(*record).dump() : "(dropped)";
}

// The match is on the whole word and is case-sensitive once the blanks are cut, the ideographic
// space U+3000 included. Since "palmistry/../users" is refused, the text cannot bring further path
// segments with it.
TEST(BiometricRecordsTest, TheModuleIsOneOfTwoWordsAfterTrimming) {
  struct Case {
    std::string text;
    std::optional<BiometricModule> module;
  };
  const Case cases[] = {
      {"palmistry", BiometricModule::Palmistry},
      {" physiognomy\n", BiometricModule::Physiognomy},
      {"\u3000palmistry", BiometricModule::Palmistry},
      {"Palmistry", std::nullopt},
      {"palm", std::nullopt},
      {"palmistry/../users", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    auto module = biometric_module(c.text);
    // This must be an ASSERT: if a text were accepted where the row expects none, the test stops
    // here instead of dereferencing the empty c.module two lines below.
    ASSERT_EQ(module.ok(), c.module.has_value()) << c.text;
    if (module.ok()) {
      EXPECT_EQ(*module, *c.module) << c.text;
    } else {
      EXPECT_EQ(module.error(), "INVALID_BIOMETRIC_MODULE");
    }
  }
  // The family ties a module to its path segment and its Chinese labels. The list label reaches
  // the user, as the 404 row further down shows.
  EXPECT_EQ(biometric_family(BiometricModule::Palmistry).path, "palmistry");
  EXPECT_EQ(biometric_family(BiometricModule::Physiognomy).list_label, "面相历史");
  EXPECT_EQ(biometric_family(BiometricModule::Palmistry).delete_label, "手相记录删除");
  EXPECT_EQ(biometric_family(BiometricModule::Physiognomy).save_label, "面相照片上传");
}

// The codes from -2 to 3 are six values, so a list without repeats cannot be longer than six. The
// row of seven therefore has to repeat a code, here 0.
TEST(BiometricRecordsTest, StatusListsHoldUpToSixDistinctCodesOfMinusTwoToThree) {
  struct Case {
    std::optional<std::string> text;
    std::string seen;
  };
  // Blank text counts as no filter, but an empty part between or after commas is an error. Each
  // part is trimmed and written back as a plain number in the given order, so " 2 , 3 " becomes
  // "2,3" and "+1" becomes "1".
  const Case cases[] = {
      {std::nullopt, "(none)"},
      {"", "(none)"},
      {"   ", "(none)"},
      {"3,-2", "3,-2"},
      {" 2 , 3 ", "2,3"},
      {"+1", "1"},
      {"0,1,2,3,-1,-2", "0,1,2,3,-1,-2"},
      {"1,1", "INVALID_BIOMETRIC_STATUS"},
      {"0,1,2,3,-1,-2,0", "INVALID_BIOMETRIC_STATUS"},
      {"4", "INVALID_BIOMETRIC_STATUS"},
      {"-3", "INVALID_BIOMETRIC_STATUS"},
      {"1,,2", "INVALID_BIOMETRIC_STATUS"},
      {"1,", "INVALID_BIOMETRIC_STATUS"},
      {"one", "INVALID_BIOMETRIC_STATUS"},
      {"1.0", "INVALID_BIOMETRIC_STATUS"},
      {"300", "INVALID_BIOMETRIC_STATUS"},
  };
  for (const Case& c : cases) EXPECT_EQ(status_of(c.text), c.seen) << c.text.value_or("(absent)");
}

// Unlike the status filter, a date that is present but blank is refused. The caller passes in the
// error code, which lets the start and the end date share one rule and still report different
// codes.
TEST(BiometricRecordsTest, DatesAreStrictUtcTimestampsAndBlankIsNotAbsent) {
  struct Case {
    std::optional<std::string> text;
    std::string seen;
  };
  // Surrounding blanks are cut, then the exact form with milliseconds and a final Z is required.
  // The row for 30 February has that form and fails because the day does not exist.
  const Case cases[] = {
      {std::nullopt, "(none)"},
      {" " + kStart + "\n", kStart},
      {"", "CODE"},
      {"  ", "CODE"},
      {"2024-05-01T10:00:00Z", "CODE"},
      {"2024-02-30T10:00:00.000Z", "CODE"},
      {"2024-05-01 10:00:00.000Z", "CODE"},
  };
  for (const Case& c : cases) {
    auto date = normalized_biometric_date(c.text, "CODE");
    EXPECT_EQ(date ? date->value_or("(none)") : date.error(), c.seen) << c.text.value_or("(absent)");
  }
}

// A missing, zero or negative id drops the item. Other unusable values fall back to null, 0, false
// or an empty text, and the rest of the record survives.
TEST(BiometricRecordsTest, ServerItemsAreReadLenientlyAndNeverCarryTheImageUrl) {
  struct Case {
    const char* what;
    std::string item;
    std::string seen;
  };
  // This is the whole answer for an item with nothing but an id. Rows compare against the complete
  // text, so a key that is added, lost or renamed fails them too.
  const std::string empty_record =
      R"({"baziId":null,"baziSnapshot":null,"createdAt":"","endTime":null,"estimatedEndTime":null,"hasImage":false,)"
      R"("id":5,"imageDeletedAt":null,"language":null,"startTime":null,"status":0,"updatedAt":null,"userMessage":null})";
  // Swaps the first match of a fragment in the base record. The fragment has to occur there
  // exactly, since otherwise find returns npos and replace throws std::out_of_range.
  auto with = [&](const std::string& replaced, const std::string& by) {
    std::string out = empty_record;
    out.replace(out.find(replaced), replaced.size(), by);
    return out;
  };
  // If the camelCase key is present it decides even when null, and the snake_case twin is not
  // consulted. A snapshot may be an object or JSON text, takes its name from "nickname" as well,
  // and becomes null when it has none of the known keys. hasImage needs a URL of acceptable length
  // and no deletion time: the row with both gives false, the row with the URL alone gives true.
  const Case cases[] = {
      {"no id", R"({"status":1})", "(dropped)"},
      {"id 0", R"({"id":0})", "(dropped)"},
      {"negative id", R"({"id":-4})", "(dropped)"},
      {"only an id", R"({"id":5})", empty_record},
      {"id as text", R"({"id":"5"})", empty_record},
      {"status 7", R"({"id":5,"status":7})", empty_record},
      {"status as text -2", R"({"id":5,"status":"-2"})", with(R"("status":0)", R"("status":-2)")},
      {"snapshot text with a name", R"({"id":5,"bazi_snapshot":"{\"nickname\":\"林\"}"})",
       with(R"("baziSnapshot":null)",
            R"("baziSnapshot":{"bazi":null,"birthTime":null,"birthTimezone":null,"gender":null,"name":"林"})")},
      {"snapshot without its keys", R"({"id":5,"baziSnapshot":{"other":1}})", empty_record},
      {"camelCase snapshot key decides", R"({"id":5,"baziSnapshot":null,"bazi_snapshot":{"name":"林"}})", empty_record},
      {"bazi id 0", R"({"id":5,"bazi_id":0})", empty_record},
      {"bazi id", R"({"id":5,"baziId":"12"})", with(R"("baziId":null)", R"("baziId":12)")},
      {"image and deletion", R"({"id":5,"imageUrl":"https://x/a.png","image_deleted_at":"2024-01-01"})",
       with(R"("imageDeletedAt":null)", R"("imageDeletedAt":"2024-01-01")")},
      {"image only", R"({"id":5,"image_url":"https://x/a.png"})", with(R"("hasImage":false)", R"("hasImage":true)")},
      {"image URL over 4096", R"({"id":5,"imageUrl":")" + repeat("u", 4097) + R"("})", empty_record},
      {"creation time", R"({"id":5,"created_at":" 2024-01-01 "})",
       with(R"("createdAt":"")", R"("createdAt":"2024-01-01")")},
      {"note of 501", R"({"id":5,"userMessage":")" + repeat("注", 501) + R"("})", empty_record},
      {"narrative without the flag", R"({"id":5,"narrativeMarkdown":"# 掌纹"})", empty_record},
  };
  // front() needs a non-empty text, so a dropped item has to be written as "(dropped)" in this
  // table and not as an empty string.
  for (const Case& c : cases) {
    EXPECT_EQ(projected(c.item), c.seen.front() == '(' ? c.seen : json_text(c.seen)) << c.what;
  }

  // With the flag set the narrative is carried as well. The item mixes both spellings on purpose,
  // for example startTime beside end_time, to show that each key is looked up by itself.
  const Json full = Json::parse(projected(
      R"({"id":5,"narrative_markdown":"# 掌纹","language":"en","startTime":"s","end_time":"e","estimatedEndTime":"m","updated_at":"u"})",
      true));
  EXPECT_EQ(full["narrativeMarkdown"], "# 掌纹");
  EXPECT_EQ(full["language"], "en");
  EXPECT_EQ(full["startTime"], "s");
  EXPECT_EQ(full["endTime"], "e");
  EXPECT_EQ(full["estimatedEndTime"], "m");
  EXPECT_EQ(full["updatedAt"], "u");
  // An overlong narrative leaves its key out altogether, where an overlong note above becomes
  // null. The record itself is kept.
  const std::string too_long = R"({"id":5,"narrativeMarkdown":")" + repeat("文", 200'001) + R"("})";
  EXPECT_FALSE(Json::parse(projected(too_long, true)).contains("narrativeMarkdown"));
}

// GoogleTest builds a new fixture for each TEST_F, so the fake service starts without recorded
// requests. The exact request counts below depend on that.
class BiometricListTest : public ::testing::Test {
 protected:
  // Successes and errors both come back as one text, which lets the tests compare either directly.
  // The locale key is left out when none is given, so the command also runs without it.
  std::string list(Json query, std::optional<std::string> locale = {}) {
    Json args{{"query", std::move(query)}};
    if (locale) args["locale"] = *locale;
    return harness_.call("list_biometric_records", std::move(args));
  }
  Harness harness_;
};

TEST_F(BiometricListTest, TheQueryBeginsWithPageOneAndSendsTheFiltersInOrder) {
  harness_.fake.on("GET", kPalm, ok_data(R"({"items":[]})"));
  // The limit 0 is raised to 1, both in the request and in the answer. The cursor 40 goes out, yet
  // the answer's lastId is null because the page holds no item to continue from.
  EXPECT_EQ(list({{"module", " palmistry "},
                  {"lastId", 40},
                  {"limit", 0},
                  {"status", "3, -2"},
                  {"startDate", kStart},
                  {"endDate", kEnd}},
                 "zh-Hant"),
            R"({"hasMore":false,"items":[],"lastId":null,"limit":1,"total":0})");
  auto seen = harness_.fake.requests("GET", kPalm);
  ASSERT_EQ(seen.size(), 1u);
  // A start later than the end goes out as it is.
  EXPECT_EQ(seen[0].target, std::string(kPalm) +
                                "?page=1&limit=1&lastId=40&status=3%2C-2"
                                "&startDate=2024-05-01T10%3A00%3A00.000Z&endDate=2024-04-01T10%3A00%3A00.000Z");
  EXPECT_EQ(seen[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(seen[0].header("x-custom-lang"), "zh-Hant");

  // With no filters and no limit given, the target holds just the page and the default limit of
  // 30. Absent filters must not leave empty parameters behind.
  harness_.fake.on("GET", kFace, ok_data(R"({"items":[]})"));
  list({{"module", "physiognomy"}});
  seen = harness_.fake.requests("GET", kFace);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, std::string(kFace) + "?page=1&limit=30");
}

TEST_F(BiometricListTest, ItemsAreProjectedSortedAndDropped) {
  harness_.fake.on("GET", kPalm,
                   ok_data(R"({"items":[{"id":3,"status":2},{"id":0},{"id":9,"imageUrl":"https://x"}],)"
                           R"("pagination":{"hasMore":true,"total":12}})"));
  // The ids arrive as 3, 0, 9: the 0 is dropped and the rest sorted downwards to 9, 3. lastId is
  // then 3, the id of the last item after sorting, while hasMore and total come from the nested
  // pagination object.
  const Json page = Json::parse(list({{"module", "palmistry"}, {"limit", 3}}));
  ASSERT_EQ(page["items"].size(), 2u);
  EXPECT_EQ(page["items"][0]["id"], 9);
  EXPECT_EQ(page["items"][0]["hasImage"], true);
  EXPECT_FALSE(page["items"][0].contains("imageUrl"));
  EXPECT_EQ(page["items"][1]["status"], 2);
  EXPECT_EQ(page["hasMore"], true);
  EXPECT_EQ(page["lastId"], 3);
  EXPECT_EQ(page["total"], 12);
}

TEST_F(BiometricListTest, BadFiltersFailInTheirOrderBeforeAnythingIsSent) {
  struct Case {
    Json query;
    std::string seen;
  };
  // The first four rows break two rules at once, and the expected code belongs to the earlier one.
  // That fixes the order as module, cursor, status, start date, end date. The second row, for
  // example, has cursor 0 and status 9 and reports the cursor.
  const Case cases[] = {
      {{{"module", "Palmistry"}, {"lastId", 0}}, "INVALID_BIOMETRIC_MODULE"},
      {{{"module", "palmistry"}, {"lastId", 0}, {"status", "9"}}, "INVALID_BIOMETRIC_CURSOR"},
      {{{"module", "palmistry"}, {"status", "1,1"}, {"startDate", ""}}, "INVALID_BIOMETRIC_STATUS"},
      {{{"module", "palmistry"}, {"startDate", " "}, {"endDate", "x"}}, "INVALID_BIOMETRIC_START_DATE"},
      {{{"module", "palmistry"}, {"endDate", "2024-05-01"}}, "INVALID_BIOMETRIC_END_DATE"},
      {{{"status", "1"}}, "missing field `module`"},
  };
  // A substring is enough here because the row without a module checks just the part of the
  // message that names the missing field.
  for (const Case& c : cases) EXPECT_NE(list(c.query).find(c.seen), std::string::npos) << c.query.dump();
  EXPECT_TRUE(harness_.fake.requests().empty());
}

TEST_F(BiometricListTest, RefusalsAndStatusesUseTheModuleLabel) {
  struct Case {
    FakeReply reply;
    std::string seen;
  };
  // A reply with HTTP 200 can still be a refusal through its non-zero error field. Its message is
  // trimmed and shown, and a blank one gives way to the fixed code. The 404 text is built from the
  // module's label and the status, whereas 401 has a code of its own without the label.
  const Case cases[] = {
      {FakeReply::json(200, R"({"error":7,"message":"  稍后再试 "})"), "稍后再试"},
      {FakeReply::json(200, R"({"error":7,"message":" "})"), "BIOMETRIC_RECORDS_LOAD_FAILED"},
      {FakeReply::json(404, "{}"), "手相历史暂不可用（404）"},
      {FakeReply::dropped(), "BIOMETRIC_RECORDS_NETWORK_ERROR"},
      {FakeReply::json(401, "{}"), "AUTH_EXPIRED"},
  };
  for (const Case& c : cases) {
    // Registering the same method and path again gives the next call the new reply, so one harness
    // serves all the rows.
    harness_.fake.on("GET", kPalm, c.reply);
    EXPECT_EQ(list({{"module", "palmistry"}}), c.seen);
  }
  // A second harness is needed because the fixture's own one is signed in.
  Harness signed_out(false);
  EXPECT_EQ(signed_out.call("list_biometric_records", {{"query", {{"module", "palmistry"}}}}), "AUTH_REQUIRED");
}

TEST_F(BiometricListTest, DeleteSendsTheIdsInOrderToTheModulePath) {
  harness_.fake.on("DELETE", kFace, FakeReply::json(200, R"({"error":0})"));
  // The module is trimmed as in the list command, and the ids keep the caller's order: 7, 3 is not
  // sorted. Success has no record to return and answers with JSON null.
  EXPECT_EQ(harness_.call("delete_biometric_records", {{"module", "physiognomy "}, {"ids", {7, 3}}, {"locale", "ko"}}),
            "null");
  auto seen = harness_.fake.requests("DELETE", kFace);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, R"({"ids":[7,3]})");
  EXPECT_EQ(seen[0].header("x-custom-lang"), "ko");

  struct Case {
    Json args;
    std::string seen;
  };
  // The first row is wrong in both module and ids and reports the module, so that check comes
  // first. An empty list, a repeated id and an id of 0 share one code.
  const Case cases[] = {
      {{{"module", "face"}, {"ids", Json::array()}}, "INVALID_BIOMETRIC_MODULE"},
      {{{"module", "palmistry"}, {"ids", Json::array()}}, "INVALID_BIOMETRIC_RECORD_IDS"},
      {{{"module", "palmistry"}, {"ids", {1, 1}}}, "INVALID_BIOMETRIC_RECORD_IDS"},
      {{{"module", "palmistry"}, {"ids", {0}}}, "INVALID_BIOMETRIC_RECORD_IDS"},
  };
  for (const Case& c : cases) EXPECT_EQ(harness_.call("delete_biometric_records", c.args), c.seen) << c.args.dump();
  // This has to stand before the replies below, because the calls from there on do send a DELETE
  // to the palm path.
  EXPECT_TRUE(harness_.fake.requests("DELETE", kPalm).empty());

  // The delete command passes the service's message on with its blanks, unlike the list command,
  // which trims it. Without a message the fixed code is used.
  harness_.fake.on("DELETE", kPalm, FakeReply::json(200, R"({"error":3,"message":" 无法删除 "})"));
  EXPECT_EQ(harness_.call("delete_biometric_records", {{"module", "palmistry"}, {"ids", {1}}}), " 无法删除 ");
  harness_.fake.on("DELETE", kPalm, FakeReply::json(200, R"({"error":3})"));
  EXPECT_EQ(harness_.call("delete_biometric_records", {{"module", "palmistry"}, {"ids", {1}}}),
            "BIOMETRIC_DELETE_FAILED");
  harness_.fake.on("DELETE", kPalm, FakeReply::dropped());
  EXPECT_EQ(harness_.call("delete_biometric_records", {{"module", "palmistry"}, {"ids", {1}}}),
            "BIOMETRIC_DELETE_NETWORK_ERROR");
}

}  // namespace
}  // namespace zuvo::tools
