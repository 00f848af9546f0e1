// Life K-line records: the peach-blossom projection without the question and
// with the report folded into `answerContent`, the comma-list status, and
// the three commands against the loopback fake service.
#include "tools/kline_record.h"

#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo::tools {
namespace {

using namespace test_support;
using test::FakeReply;

// Used for both registering replies and looking up requests, so the two cannot drift apart.
constexpr const char* kPath = "/v1/kline";

// A complete item in the service's underscore spelling. Its status is the text "1", its chart is a
// list of four pairs, and its user_message must not reach the record.
const Json kItem = Json::parse(R"({"id":21,"person_name":"李四","person_bazi":["甲子","乙丑","丙寅","丁卯"],
  "person_gender":"male","person_birth_time":"1988-02-03T04:05:06.000Z","person_ming_gong":"丙寅","status":"1",
  "created_at":"2024-06-01","estimated_end_time":"2024-06-01 10:05","user_message":"不该出现"})");

TEST(KlineRecordsTest, TheRecordIsThePeachBlossomRecordWithoutItsQuestion) {
  auto record = public_kline_record(kItem, false);
  ASSERT_TRUE(record.has_value());
  // The four pairs are split into eight single characters and the status becomes a number. The
  // missing decades give an empty list, whereas the missing archive id and update time give null.
  EXPECT_EQ(Json(*record).dump(),
            json_text(R"({"baziId":null,"createdAt":"2024-06-01","dayunList":[],)"
                      R"("estimatedEndTime":"2024-06-01 10:05","id":21,)"
                      R"("personBazi":["甲","子","乙","丑","丙","寅","丁","卯"],)"
                      R"("personBirthTime":"1988-02-03T04:05:06.000Z","personGender":"male","personMingGong":"丙寅",)"
                      R"("personName":"李四","status":1,"updatedAt":null})"));
  Json no_chart = kItem;
  // The chart is required. Without it there is no record, even when content is requested.
  no_chart.erase("person_bazi");
  EXPECT_FALSE(public_kline_record(no_chart, true).has_value());
}

TEST(KlineRecordsTest, TheReportIsTheAnswerElseTheAnalysisAndOnlyWithContent) {
  struct Case {
    const char* what;
    Json patch;
    bool include;
    // Empty means that the key is absent from the record, which an expected JSON null could not
    // express.
    std::optional<Json> answer;
  };
  // The answer wins over the analysis when both are present. A null answer does not block the
  // search, so the analysis is used in its place. The analysis may be an object and is then passed
  // on without being turned into text. With content off, the report is dropped whatever it holds.
  const Case cases[] = {
      {"analysis only", {{"analysisResult", {{"candles", Json::array()}}}}, true, Json{{"candles", Json::array()}}},
      {"analysis only, no content", {{"analysisResult", "分析"}}, false, std::nullopt},
      {"answer and analysis", {{"analysis_result", "分析"}, {"answer_content", "回答"}}, true, Json("回答")},
      {"answer null, analysis", {{"answerContent", nullptr}, {"analysisResult", "分析"}}, true, Json("分析")},
      {"result", {{"result", "结果"}}, true, Json("结果")},
      {"nothing", Json::object(), true, std::nullopt},
  };
  for (const Case& c : cases) {
    Json item = kItem;
    // Replaces or adds top-level keys on a copy, so a null in the patch stays in the item as null.
    // The row with the null answer depends on that.
    for (const auto& [key, value] : c.patch.items()) item[key] = value;
    auto record = public_kline_record(item, c.include);
    // Has to stop the test here, because the lines below dereference the record.
    ASSERT_TRUE(record.has_value()) << c.what;
    EXPECT_EQ(record->answer_content, c.answer) << c.what;
    const Json seen = *record;
    EXPECT_FALSE(seen.contains("analysisResult")) << c.what;
    EXPECT_FALSE(seen.contains("userMessage")) << c.what;
    // Keys are written in alphabetical order, so answerContent comes first when it is present and
    // baziId otherwise. The first key thus shows whether the report was left out entirely.
    EXPECT_EQ(seen.begin().key(), c.answer ? "answerContent" : "baziId") << c.what;
  }
}

TEST(KlineRecordsTest, TheListSendsTheCommaListAndNoDates) {
  Harness h;
  // The items come under `list` here, and the command must find them there.
  h.fake.on("GET", kPath, ok_data(R"({"list":[)" + kItem.dump() + "]}"));
  const std::string answer =
      h.call("list_kline_records",
             {{"query", {{"lastId", 5}, {"limit", 51}, {"status", " 1 , 2 "}, {"startDate", "not a date"}}}});
  auto sent = h.fake.requests("GET", kPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/v1/kline?limit=50&lastId=5&status=1%2C2");
  // The target shows the order and escaping on the wire; this shows the decoded pairs sorted by
  // name, with %2C read back as a comma.
  const std::vector<std::pair<std::string, std::string>> query{{"lastId", "5"}, {"limit", "50"}, {"status", "1,2"}};
  EXPECT_EQ(sent[0].query, query) << "as the service reads it";
  EXPECT_EQ(Json::parse(answer)["items"][0]["id"], 21);

  // A blank status means no filter, so the parameter disappears and the default limit of 30 is all
  // that remains. The harness keeps earlier requests, hence the look at the last one.
  h.call("list_kline_records", {{"query", {{"status", "   "}}}});
  EXPECT_EQ(h.fake.requests("GET", kPath).back().target, "/v1/kline?limit=30");
}

// The id is added only when given, so passing nullopt tests a person without the key. The
// userMessage is extra and must not turn up in the body.
Json save_input(std::optional<std::int64_t> bazi_id) {
  Json person = person_input();
  if (bazi_id) person["baziId"] = *bazi_id;
  return {{"personInfo", person}, {"dayunList", ten_decades()}, {"userMessage", "ignored"}};
}

TEST(KlineRecordsTest, TheSaveSendsThePersonAndDecadesAndFallsBackToTheInput) {
  Harness h;
  // The reply has an id and a name but no chart, so it cannot be projected. The answer is then
  // built wholly from the input with id 77, and the name in the reply is not mixed in.
  h.fake.on("POST", kPath, ok_data(R"({"id":77,"person_name":"无盘之人"})"));
  const std::string answer = h.call("save_kline_record", {{"input", save_input(12)}});
  EXPECT_EQ(answer, record_of_person_input(77, 12).dump());
  EXPECT_EQ(h.fake.requests("POST", kPath)[0].body,
            R"({"dayunList":)" + ten_decades().dump() +
                R"(,"personInfo":{"bazi":"甲子乙丑丙寅丁卯","bazi_id":12,"birthTime":"1990-05-01T02:30:00.000Z",)"
                R"("gender":"female","isSolarTime":false,"mingGong":"甲子","nickname":"王小明"}})");

  // A complete reply takes the other path: the answer is the service's record and nothing of the
  // input appears in it.
  h.fake.on("POST", kPath, ok_data(kItem.dump()));
  EXPECT_EQ(h.call("save_kline_record", {{"input", save_input(std::nullopt)}}),
            Json(*public_kline_record(kItem, false)).dump());
  // Without an archive id the key is absent from the body, not null.
  EXPECT_FALSE(Json::parse(h.fake.requests("POST", kPath).back().body)["personInfo"].contains("bazi_id"));
}

TEST(KlineRecordsTest, TheDeleteIsTheFramesDelete) {
  Harness h;
  h.fake.on("DELETE", kPath, FakeReply::json(200, R"({"error":0})"));
  EXPECT_EQ(h.call("delete_kline_records", {{"ids", {3, 2, 1}}}), "null");
  EXPECT_EQ(h.fake.requests("DELETE", kPath).at(0).body, R"({"ids":[3,2,1]})");
  // The ids run from 1 to 101, all positive and different, so their number is the one rule they
  // break.
  std::vector<std::int64_t> many(101);
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<std::int64_t>(i) + 1;
  EXPECT_EQ(h.call("delete_kline_records", {{"ids", many}}), "INVALID_KLINE_RECORD_IDS");
  // The count is still the 1 from the first delete, which proves that the refused call sent
  // nothing.
  EXPECT_EQ(h.fake.requests("DELETE", kPath).size(), 1u);
}

}  // namespace
}  // namespace zuvo::tools
