// Dream records: the save input check (date before text, UTF-16 units, the
// controls a dream may hold), the projection of server items, and the three
// commands against the loopback fake service.
#include "tools/dream_record.h"

#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo::tools {
namespace {

using namespace test_support;
using test::FakeReply;

constexpr const char* kPath = "/v1/jiemeng";
const std::string kDate = "2024-05-01T10:00:00.000Z";
// One character that takes four UTF-8 bytes and two UTF-16 units, so a length counted in bytes,
// characters or units gives three different results.
const std::string kEmoji = "\xF0\x9F\x8C\x8A";  // U+1F30A

// DreamSaveInput is filled by position, content before date, and both are strings, so swapping
// them would still compile. The answer is written the other way round, with the date in front.
std::string check(const std::string& content, const std::string& date) {
  auto cleaned = normalized_dream_save_input(DreamSaveInput{content, date});
  if (!cleaned) return cleaned.error();
  return cleaned->dream_date + "|" + cleaned->dream_content;
}

// The text must hold 10 to 800 UTF-16 units after trimming. The row with the four-character dream
// and 30 February breaks both rules and reports the date, which shows the order of the checks.
TEST(DreamRecordsTest, TheDateComesFirstThenTheTextInUtf16Units) {
  struct Case {
    std::string content;
    std::string date;
    std::string seen;
  };
  // 799 characters and the emoji make 800 characters but 799 + 2 = 801 units, and are refused.
  // Nine characters with blanks around them are trimmed to nine and fail too. Line breaks inside
  // the text survive, whereas \x07, \x7f and U+0085 are refused in texts that would otherwise
  // reach 10 units. Among the dates, hour 24 and the years 1799 and 2301 are refused.
  const Case cases[] = {
      {repeat("梦", 10), kDate, kDate + "|" + repeat("梦", 10)},
      {repeat("梦", 9), kDate, "INVALID_DREAM_CONTENT"},
      {repeat("梦", 800), kDate, kDate + "|" + repeat("梦", 800)},
      {repeat("梦", 801), kDate, "INVALID_DREAM_CONTENT"},
      {repeat("梦", 9) + kEmoji, kDate, kDate + "|" + repeat("梦", 9) + kEmoji},
      {repeat("梦", 799) + kEmoji, kDate, "INVALID_DREAM_CONTENT"},
      {" \n" + repeat("梦", 9) + "\u3000\r\n", kDate, "INVALID_DREAM_CONTENT"},
      {"\t梦见大海，\n又梦见山。\r\n醒了。 ", kDate, kDate + "|梦见大海，\n又梦见山。\r\n醒了。"},
      {"梦见大海\x07又梦见山了", kDate, "INVALID_DREAM_CONTENT"},
      {"梦见大海\x7f又梦见山了", kDate, "INVALID_DREAM_CONTENT"},
      {"梦见大海\xC2\x85又梦见山了", kDate, "INVALID_DREAM_CONTENT"},
      {"梦见大海", "2024-02-30T10:00:00.000Z", "INVALID_DREAM_DATE"},
      {repeat("梦", 10), "2024-05-01T10:00:00Z", "INVALID_DREAM_DATE"},
      {repeat("梦", 10), "2024-05-01T24:00:00.000Z", "INVALID_DREAM_DATE"},
      {repeat("梦", 10), "1799-12-31T23:59:59.999Z", "INVALID_DREAM_DATE"},
      {repeat("梦", 10), " 2301-01-01T00:00:00.000Z", "INVALID_DREAM_DATE"},
      {repeat("梦", 10), "", "INVALID_DREAM_DATE"},
      {repeat("梦", 10), kDate + " ", kDate + "|" + repeat("梦", 10)},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.content, c.date), c.seen) << c.content << " / " << c.date;
}

// An item without a positive id or a usable text is dropped as a whole. A bad status falls back to
// 0, and here -2 is bad although the palm and face records accept it.
TEST(DreamRecordsTest, ServerItemsNeedAnIdAndADreamText) {
  struct Case {
    const char* what;
    std::string item;
    bool include;
    std::string seen;  // empty: dropped
  };
  // The first key present decides, usable or not: a blank dreamContent hides a good content, and a
  // null report hides answerContent, so the answer key is missing. The creation time falls back to
  // the dream date. The answer may be text or an object and appears just when the flag is set.
  const Case cases[] = {
      {"plain", R"({"id":3,"dreamContent":"梦见大海","status":2,"createdAt":"2024-05-01","updatedAt":"2024-05-02"})",
       false,
       R"({"createdAt":"2024-05-01","dreamContent":"梦见大海","estimatedEndTime":null,"id":3,"status":2,)"
       R"("updatedAt":"2024-05-02"})"},
      {"content key, trimmed", R"({"id":"4","content":" 梦见大海 "})", false,
       R"({"createdAt":"","dreamContent":"梦见大海","estimatedEndTime":null,"id":4,"status":0,"updatedAt":null})"},
      {"blank text hides content", R"({"id":4,"dreamContent":"  ","content":"梦见大海"})", false, ""},
      {"no text", R"({"id":4})", false, ""},
      {"text of 801", R"({"id":4,"dreamContent":")" + repeat("梦", 801) + "\"}", false, ""},
      {"no id", R"({"dreamContent":"梦见大海"})", false, ""},
      {"id -1", R"({"id":-1,"dreamContent":"梦见大海"})", false, ""},
      {"dream date as creation", R"({"id":5,"dream_content":"梦","dream_date":"2024-05-01T10:00:00.000Z"})", false,
       R"({"createdAt":"2024-05-01T10:00:00.000Z","dreamContent":"梦","estimatedEndTime":null,"id":5,"status":0,)"
       R"("updatedAt":null})"},
      {"status as text", R"({"id":5,"dreamContent":"梦","status":"2","estimated_end_time":"10:05"})", false,
       R"({"createdAt":"","dreamContent":"梦","estimatedEndTime":"10:05","id":5,"status":2,"updatedAt":null})"},
      {"status 5", R"({"id":5,"dreamContent":"梦","status":5})", false,
       R"({"createdAt":"","dreamContent":"梦","estimatedEndTime":null,"id":5,"status":0,"updatedAt":null})"},
      {"status -2", R"({"id":5,"dreamContent":"梦","status":-2})", false,
       R"({"createdAt":"","dreamContent":"梦","estimatedEndTime":null,"id":5,"status":0,"updatedAt":null})"},
      {"report first", R"({"id":5,"dreamContent":"梦","answerContent":"答","report":"报告"})", true,
       R"({"answerContent":"报告","createdAt":"","dreamContent":"梦","estimatedEndTime":null,"id":5,"status":0,)"
       R"("updatedAt":null})"},
      {"report null decides", R"({"id":5,"dreamContent":"梦","report":null,"answerContent":"答"})", true,
       R"({"createdAt":"","dreamContent":"梦","estimatedEndTime":null,"id":5,"status":0,"updatedAt":null})"},
      {"report without content", R"({"id":5,"dreamContent":"梦","report":"报告"})", false,
       R"({"createdAt":"","dreamContent":"梦","estimatedEndTime":null,"id":5,"status":0,"updatedAt":null})"},
      {"structured answer", R"({"id":5,"dreamContent":"梦","answer_content":{"symbols":["海"]}})", true,
       R"({"answerContent":{"symbols":["海"]},"createdAt":"","dreamContent":"梦","estimatedEndTime":null,"id":5,)"
       R"("status":0,"updatedAt":null})"},
  };
  for (const Case& c : cases) {
    auto record = public_dream_record(Json::parse(c.item), c.include);
    // A dropped item gives an empty text on both sides. json_text is kept for rows that do expect
    // a record.
    EXPECT_EQ(record ? Json(*record).dump() : "", c.seen.empty() ? "" : json_text(c.seen)) << c.what;
  }
}

TEST(DreamRecordsTest, TheCommandsSendTheCleanedDreamAndAnswerTheRecord) {
  Harness h;
  // The reply carries no total, and the answer below gives 1 for the one item it holds.
  h.fake.on("GET", kPath, ok_data(R"({"items":[{"id":8,"dreamContent":"梦见大海"}],"hasMore":true})"));
  // These date filters are plain days, not the full timestamps of the palm and face list. Status 0
  // must reach the query, so it may not be treated as an absent filter.
  const std::string page =
      h.call("list_dream_records",
             {{"query", {{"startDate", "2024-05-01"}, {"endDate", "2024-05-01"}, {"status", 0}, {"lastId", 9}}}});
  EXPECT_EQ(page, json_text(R"({"hasMore":true,"items":[{"createdAt":"","dreamContent":"梦见大海",)"
                            R"("estimatedEndTime":null,"id":8,"status":0,"updatedAt":null}],"lastId":8,"limit":30,)"
                            R"("total":1})"));
  EXPECT_EQ(h.fake.requests("GET", kPath).at(0).target,
            "/v1/jiemeng?limit=30&lastId=9&status=0&startDate=2024-05-01&endDate=2024-05-01");

  const Json input{{"dreamContent", "  梦见自己在海边散步，潮水很慢。\n"}, {"dreamDate", kDate + " "}};
  // A reply with an id alone cannot be projected, as it has no dream text. The answer is then
  // built from the cleaned input: the id text "57" becomes 57 and the dream date serves as
  // createdAt.
  h.fake.on("POST", kPath, ok_data(R"({"id":"57"})"));
  EXPECT_EQ(h.call("save_dream_record", {{"input", input}}),
            json_text(R"({"createdAt":"2024-05-01T10:00:00.000Z","dreamContent":"梦见自己在海边散步，潮水很慢。",)"
                      R"("estimatedEndTime":null,"id":57,"status":0,"updatedAt":null})"));
  EXPECT_EQ(h.fake.requests("POST", kPath).at(0).body,
            R"({"dreamContent":"梦见自己在海边散步，潮水很慢。","dreamDate":"2024-05-01T10:00:00.000Z"})");

  // This reply has a text and can be projected, so the server's values replace the input
  // altogether. createdAt is empty because the reply has none; the input's date is not mixed in.
  // The report is left out of the answer.
  h.fake.on("POST", kPath, ok_data(R"({"id":58,"content":"服务端的梦","status":1,"report":"不带"})"));
  EXPECT_EQ(h.call("save_dream_record", {{"input", input}}),
            json_text(R"({"createdAt":"","dreamContent":"服务端的梦","estimatedEndTime":null,"id":58,"status":1,)"
                      R"("updatedAt":null})"));

  h.fake.on("DELETE", kPath, FakeReply::json(200, R"({"error":0})"));
  // The ids go out in the order given, 58 before 57, without sorting.
  EXPECT_EQ(h.call("delete_dream_records", {{"ids", {58, 57}}}), "null");
  EXPECT_EQ(h.fake.requests("DELETE", kPath).at(0).body, R"({"ids":[58,57]})");
}

}  // namespace
}  // namespace zuvo::tools
